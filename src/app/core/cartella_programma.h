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

namespace testi_cartella {
// %1 the folder; %2 its owner.
inline constexpr auto CartellaAltrui =
    "La cartella del programma \"%1\" \u00E8 dell'utente \"%2\" e non \u00E8 ancora stata "
    "preparata: questo utente non la prepara, perch\u00E9 ci\u00F2 che vi trovasse (le "
    "impostazioni GRAVO.INI, l'archivio GRAVO.MDB, i file dei caratteri) potrebbe essere stato "
    "messo dall'utente \"%2\" e diventerebbe suo senza che nessuno lo sappia. La prepari "
    "l'utente \"%2\" avviando il programma, oppure si indichi in GRAVO_HOME una cartella di "
    "questo utente.";
// %1 what stands at the archive's name (VoceNonApribile's words).
inline constexpr auto ArchivioNonFile = "L'archivio del programma non \u00E8 stato aperto. %1";
} // namespace testi_cartella

// Fills the folder, in place, with the shipped files it lacks when it does not exist yet, exists
// empty (the user made it for the program) or still holds the mark of a filling cut short; the
// mark is made first and removed last. Any other folder is complete and left exactly as it is,
// and so is every file found in a folder being filled.
// Returns false when the folder, or the mark in it, cannot be made or the mark removed. A file
// that cannot be copied (a full disk) throws the copy's Errore and leaves the mark.
// `installa`, when given, completes the folder (given its path) before the mark goes, as the
// archive is created on a first start; it must keep what it finds whole and remake what it
// finds missing. What it throws leaves the mark and reaches the caller.
// Throws Errore 75 (testi_cartella::CartellaAltrui) when a folder to be filled is another
// account's, before anything is made in it. The system administrator's (root's) folder is no
// other account's here: an empty one made for the office is filled as one's own. What stands
// at the archive's name is checked where the archive is opened (ApriArchivio).
bool PreparaCartellaProgramma(const QString& cartella, const QString& cartellaDati,
                              const std::function<void(const QString&)>& installa = {});

// The database engine opens the archive by its name and goes through any link there, so that
// every opening of the archive asks this first (ApriArchivio): throws
// Errore 75 (testi_cartella::ArchivioNonFile) when what stands at the archive's name in
// `cartella` is not a regular file or a link of this account's own that leads to one (another
// account's link, perhaps to a job of this user's, a FIFO...). Nothing there passes: the
// opening says the archive is missing.
void VerificaArchivioProgramma(const QString& cartella);

// Where the shipped files are: data/ beside the program (the build copies it there).
QString CartellaDatiInstallati(const QString& cartellaEseguibile);

} // namespace gravo
