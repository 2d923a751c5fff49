// The removal of one file by the program: a file it made and no longer needs (a page of a
// print kept aside, a job it could not finish, a sheet it replaces), or a file the user asked
// it to remove.
//
// Only a regular file goes, and only its name at the path given: a symbolic link there is not
// followed to remove what it leads to, nor removed itself (a link is another account's, or the
// user's own way to a file elsewhere); a folder, a FIFO, a device are left as they are.
#pragma once

#include <QString>

namespace gravo {

// Removes the regular file at `percorso`, looked at and removed through a descriptor of its
// folder, so that the entry judged is the entry removed even where the folder's path changes
// meanwhile. True when it was removed; false, with errno, when nothing is there (ENOENT), when
// what is there is no regular file (ErroreNonFileNormale, file_blocco.h) or when the system
// refuses.
bool EliminaFileNormale(const QString& percorso);

// Removes the entry at `percorso` itself, a regular file or a symbolic link (never what the link
// leads to, never a folder), through a descriptor of its folder: for a file of the program's
// whose name the user's question named, where a link of the user's own may stand. True when it
// was removed; false, with errno, otherwise (ENOENT when nothing is there).
bool EliminaVoce(const QString& percorso);

} // namespace gravo
