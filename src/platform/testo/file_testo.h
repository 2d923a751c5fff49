// Text files as the program reads and writes them: Windows-1252, written with CR LF; read with
// CR LF, LF or a lone CR as line end, since some instruments end their lines with CR alone.
#pragma once

#include "platform/file/apertura_file.h"

#include "platform/file/scrittura_file.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <limits>
#include <vector>

namespace gravo {

// Descriptions of the errors that reading and writing throw; the path follows.
inline constexpr auto TestoFileNonTrovato = "File non trovato: ";         // number 53
inline constexpr auto TestoPercorsoNonTrovato = "Percorso non trovato: "; // number 76
inline constexpr auto TestoAccessoFile = "Errore di accesso al file: ";   // number 75
// %1 the file's path; %2 the most lines a file of its kind holds.
inline constexpr auto TestoTroppeRighe =
    "Il file \"%1\" ha pi\u00F9 di %2 righe e non pu\u00F2 essere un file di questo tipo: non "
    "\u00E8 stato letto.";

// The most a text file of one kind may hold: its bytes and its lines. A file that passes either
// is no file of that kind (a sparse file of gigabytes, an endless one still growing), and its
// reading stops there rather than hold the program.
struct LimitiTesto {
    qint64 byte = std::numeric_limits<qint64>::max();
    qsizetype righe = std::numeric_limits<qsizetype>::max();
};

// One line of a file read: its number from 1 and its text without the line end.
struct RigaTesto {
    int numero = 0;
    QString testo;

    bool operator==(const RigaTesto&) const = default;
};

// Cuts a text into lines at CR LF, LF or a lone CR. A text that ends with a line end gives no
// empty line after it; the last line is kept when it has none; an empty text gives no line.
QStringList DividiRighe(const QString& testo);
// The same lines as views into `testo`, for a reader that only looks at them.
std::vector<QStringView> VisteRighe(QStringView testo);

// All the lines of a file. Throws Errore 53 when the file does not exist, 75 when it cannot
// be opened or read, or is no regular file (a FIFO, a device: never waited on nor read, and
// the words say what stands there). `collegamento`: the links it goes through (a file the user
// chose: any; a file of the job's, which another account may have put there: only this
// account's own). A file larger than `limiti` allow, or of more lines, is refused (75, in words
// that name it: testi_apertura::TroppoGrande, TestoTroppeRighe), its size judged through the
// descriptor before any line is read.
std::vector<RigaTesto> LeggiFileTesto(const QString& percorso,
                                      Collegamento collegamento = Collegamento::Segui,
                                      const LimitiTesto& limiti = {});

// The lines of a file handed one at a time to `riga`, none kept after its call: the way
// through a large download. The errors of LeggiFileTesto: 53 and 75 before the first line,
// 75 too when reading fails partway.
void PerOgniRigaTesto(const QString& percorso, const std::function<void(const RigaTesto&)>& riga);
// The same for a reader that has no use for a line longer than `massimo` characters: such a
// line comes cut to its first `massimo`, with its whole length in `lunghezza`, and is never
// held whole, so that a file of one line of megabytes costs no more memory than a block.
// `limiti` as for LeggiFileTesto.
void PerOgniRigaTesto(const QString& percorso, qsizetype massimo,
                      const std::function<void(const RigaTesto&, qsizetype lunghezza)>& riga,
                      Collegamento collegamento = Collegamento::Segui,
                      const LimitiTesto& limiti = {});

// Writes a file line by line through ScritturaFile: conferma() puts it in place, so a failure
// (or a scrittura dropped without conferma) leaves the old file as it was and never a
// truncated one. Throws Errore 76 when the folder does not exist, 61 when the disk is full,
// 75 when the file cannot be written.
class ScritturaTesto {
public:
    explicit ScritturaTesto(const QString& percorso);
    // A text kept in memory: a part of a file made apart, written into the file's text in its
    // place by accoda().
    ScritturaTesto() = default;
    ScritturaTesto(const ScritturaTesto&) = delete;
    ScritturaTesto& operator=(const ScritturaTesto&) = delete;

    // Writes the line followed by CR LF.
    void scriviRiga(const QString& riga);
    // The lines of a text kept in memory, after those written so far.
    void accoda(const ScritturaTesto& parte) { file_.accoda(parte.file_); }
    // Puts the file in place; nothing may be written after it.
    void conferma() { file_.conferma(); }
    // The file underneath, for putting several in place together (ConfermaInsieme).
    ScritturaFile& file() { return file_; }

private:
    ScritturaFile file_;
};

// The whole file at once, each line followed by CR LF; the errors of ScritturaTesto.
void ScriviFileTesto(const QString& percorso, const QStringList& righe);

} // namespace gravo
