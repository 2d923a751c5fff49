// Files that only their owner may replace. In a folder with the sticky bit (a shared folder
// such as /tmp, or a shared job folder set up that way) anybody may add files, but a file may be
// renamed over or removed only by its owner, the folder's owner or the administrator. A file of
// another account there stops every writer of the program at the same point (the rename that
// puts the new file in place), after it has done its work: the writers ask here first, so that
// the user hears why, and what to do, before anything is written or asked.
#pragma once

#include <QString>
#include <optional>

namespace gravo {

inline constexpr auto TestoFileDiAltroUtente =
    "Il file %1 appartiene all'utente %2, e in questa cartella solo il proprietario di un file "
    "pu\u00F2 sostituirlo o eliminarlo: il file non \u00E8 stato scritto. Scegliere un altro "
    "nome, o chiedere all'utente %2 di eliminare il file.";

// The account name of the owner of the file at `percorso` when this process may neither
// replace nor remove it because of its folder's sticky bit; nullopt when it may, or when no
// file is there. A user without a name is given by number.
std::optional<QString> ProprietarioCheTrattiene(const QString& percorso);

// The account name of the owner of the file at `percorso` when a file that this process made
// beside it would be one that owner could neither replace nor remove: the folder has the
// sticky bit and lets accounts other than its owner add files, and neither the file nor the
// folder is this account's. The administrator is no exception: what it makes there is held
// from the owner as anybody's is. nullopt otherwise, and where no file is there.
std::optional<QString> ProprietarioCheSarebbeTrattenuto(const QString& percorso);

// Whether a second name (a hard link) of the file at `origine`, made in the folder `cartella`,
// would be held there as the file itself is: it belongs to the file's owner, so this process
// could not remove it again.
bool SecondoNomeTrattenuto(const QString& origine, const QString& cartella);

// Whether this account may write the file at `percorso` (its rights, a read-only disk).
bool FileScrivibile(const QString& percorso);
// Whether this account may make and remove files in the folder `cartella`.
bool CartellaScrivibile(const QString& cartella);
// The account name of the owner of the file at `file` when it is not this account's; empty for
// one of its own, or where there is no file.
QString AltroProprietario(const QString& file);

// The name of an account; its number where the system knows no name for it.
QString NomeAccount(unsigned utente);
// The account name of a file's owner; empty where there is no file.
QString ProprietarioFile(const QString& file);

// Why this account may not remove a file from its folder, asked before a command that must
// remove several files removes any: a folder it may not write, or a file that only its owner
// may remove there (see ProprietarioCheTrattiene).
struct FileNonRimovibile {
    QString proprietario; // the file's owner, by account name
    QString motivo;       // why, to follow a sentence
};
// Nothing when the file may be removed here (or does not exist).
std::optional<FileNonRimovibile> OstacoloRimozione(const QString& file);

// The error's text for the file at `percorso` held by `utente`.
QString TestoTrattenuto(const QString& percorso, const QString& utente);

// Throws Errore 75 with TestoFileDiAltroUtente when the file at `percorso` is one this process
// may not replace (see ProprietarioCheTrattiene).
void VerificaSostituibile(const QString& percorso);

} // namespace gravo
