// A new empty file that appears at its path only whole, with its final rights: nobody who opens
// the path ever meets it under the mask of the process that made it. For files that copies of
// the program under other accounts open beside a job (the lock file, the job's log files).
// POSIX only: on Windows a file takes the rights of its folder as it is made.
//
// Where the system makes no nameless file, the file is made under a provisional name of its
// own (the first free of the derived names "<file>.000000"...: NomiDerivati; beyond them a
// random "<file>.XXXXXX.provvisorio") and linked to its name. A maker killed before it removed
// that name leaves the provisional file behind, empty: a maker holds a lock on it from its
// making to its removal, as the writers hold their temporary files (temporanei_file.h), so that
// RimuoviProvvisoriAbbandonati tells a dead maker's file from a living one's, and finds it by
// the derived names in a folder that it may write but not list. Only those names are ever
// taken for a provisional file: a user's "<file>.backup" is not one.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace gravo {

// Makes the file `nome` in the folder `cartella`, hands its descriptor to `daiPermessi` while no
// path leads to it yet, then links it into place. Returns the descriptor, open for reading and
// writing; -1 with errno EEXIST when another maker's file took the path first, or with the
// system's errno of the last way tried (ENOSPC or EDQUOT for a disk, a quota or a table of
// files full). A file system with neither nameless files nor links (a FAT disk) keeps no rights
// either: there the file is made at its path directly.
int PosaFileNuovo(const QByteArray& nome, const QByteArray& cartella,
                  const std::function<void(int)>& daiPermessi);

// Removes the provisional files of the file at `percorso` that no living maker holds: what a
// maker killed between the making and the linking left, an empty regular file at one of the
// program's provisional names. A link, anything but a file, or a file with content at such a
// name is left. Best effort: one that cannot be removed stays for the next call.
void RimuoviProvvisoriAbbandonati(const QString& percorso);

namespace prova {

// Makes PosaFileNuovo skip the nameless file, as on a system that makes none (no O_TMPFILE),
// while `soloNomeProprio` holds: the new file goes through a provisional name of its own.
void SimulaSenzaFileSenzaNome(bool soloNomeProprio);
// Calls `osserva` while a file made under a provisional name is held, given its rights, and
// not yet linked to its name: for the tests that stop or kill a maker there. An empty function
// ends it.
void OsservaNomeProvvisorio(std::function<void()> osserva);

} // namespace prova

} // namespace gravo
