// The settings file GRAVO.INI in the program folder: sections of "key=value" lines, Windows-1252
// with CR LF. Every setting of the program is read and written through these calls; each call
// reads or writes the file itself, there is no cache.
#pragma once

#include <QString>
#include <QStringView>
#include <optional>
#include <vector>

namespace gravo {

// The longest value that a read gives; a longer one is cut to its first characters.
inline constexpr qsizetype LunghezzaMassimaIni = 254;

// The value of the key in the section, or absent for a missing or empty key, a missing section
// and a missing or unreadable file. Section and key compare without regard to case; blanks
// around the value and a pair of enclosing quotes are removed. What stands at the file's name
// and is no regular file (a FIFO, a device, a link that is not this account's own), or holds
// more than 4 MB, is unreadable: never waited on, nor read whole.
std::optional<QString> LeggiIni(const QString& sezione, const QString& chiave, const QString& file);

// The file read once for several look-ups, each answered as LeggiIni answers it: for the
// places that read many settings together. A change to the file after the reading is not seen.
class LetturaIni {
public:
    explicit LetturaIni(const QString& file);
    LetturaIni(const LetturaIni&) = delete; // the lines are views into the text read
    LetturaIni& operator=(const LetturaIni&) = delete;

    std::optional<QString> Valore(const QString& sezione, const QString& chiave) const;

private:
    std::optional<QString> testo_;
    std::vector<QStringView> righe_;
};

// Writes the value under the key at once, creating the file or the section when missing and
// keeping every other line of the file, and the spelling of the section and key already there.
// An empty value leaves the key with an empty value, which reads as absent. A write that fails
// (a read-only folder, a value holding a line end) changes nothing and is not reported: the
// settings are a convenience and the program goes on with its defaults.
void ScriviIni(const QString& sezione, const QString& chiave, const QString& file,
               const QString& valore);

} // namespace gravo
