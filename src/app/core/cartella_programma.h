// The program folder: GRAVO_HOME when set, else the per-user data folder. A first start finds
// no folder, or an empty one, and fills it as an installer would, with the files the program
// ships in data/.
#pragma once

#include <QString>
#include <functional>

namespace gravo {

QString RisolviCartellaProgramma();

// The hidden file that marks a program folder whose filling has begun and not ended.
inline constexpr auto FileInstallazioneInCorso = ".installazione in corso";
QString SegnoInstallazione(const QString& cartella);

// Fills the folder, in place, with the shipped files it lacks when it does not exist yet, exists
// empty (the user made it for the program) or still holds the mark of a filling cut short; the
// mark is made first and removed last. Any other folder is complete and left exactly as it is,
// and so is every file found in a folder being filled.
// Returns false when the folder, or the mark in it, cannot be made or the mark removed. A file
// that cannot be copied (a full disk) throws the copy's Errore and leaves the mark.
// `installa`, when given, completes the folder (given its path) before the mark goes, as the
// archive is created on a first start; it must keep what it finds whole and remake what it
// finds missing. What it throws leaves the mark and reaches the caller.
bool PreparaCartellaProgramma(const QString& cartella, const QString& cartellaDati,
                              const std::function<void(const QString&)>& installa = {});

// Where the shipped files are: data/ beside the program (the build copies it there).
QString CartellaDatiInstallati(const QString& cartellaEseguibile);

} // namespace gravo
