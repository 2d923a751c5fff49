// Copying a job's files safely. A companion file (a drawing, a listing) is written under a
// temporary name beside its target and renamed over it only once it is whole, so that a failure
// leaves the target as it was. A job's database that exists is never replaced by a rename:
// another program may keep it open between its transactions, and would go on with the old file
// and take the new file's journal for its own; its new content is written into its own file by
// the engine (riscrittura_lavoro.h).
//
// The job's folder may be shared with other accounts: a companion of the source is read only
// where it is a regular file, through a link only where the link is this account's own, and
// never beyond the size it had when it was opened; the copies are written through descriptors of
// the program's own files, never by opening a name again.
#pragma once

#include "platform/file/file_nuovo.h"

#include <QFile>
#include <QString>
#include <QStringList>

namespace gravo {

namespace db {
class EsclusivaLavoro;
}

// What a copy of a job left undone, for the user to hear.
struct EsitoCopia {
    // The source's companions not copied, each in words that say what stands at its name
    // (another account's link, a FIFO...).
    QStringList nonCopiati;
    // Files at the destination's names that were not among those to replace (they came after
    // the question), kept as they are: the copy's companion of that name was not put there.
    QStringList rimasti;
};

// Copies a job's database (every transaction committed before the copy began) and companion
// files to the job `destinazione`, each with the access rights of the file it replaces or,
// where none, of its source: rights taken over only from a file of this account's own, never
// a set-id bit (DaiDiritti). Every companion is copied first under a temporary name; then the
// database is written, and only once it is whole do the files of the replaced job that the source
// lacks (`esistenti`, listed before) go, and the copies take their names: a failure before that
// leaves every file of the destination as it was. A copy whose name holds a file that is not in
// `esistenti` leaves that file and is dropped. The database of a replaced job, held by
// `esclusiva`, is written in its own file (it keeps its name, file, rights and owner); a new
// job's is made under a temporary name and takes its name only where nothing has taken it
// meanwhile.
EsitoCopia CopiaFileLavoro(const QString& sorgente, const QString& destinazione,
                           const QStringList& esistenti, const db::EsclusivaLavoro& esclusiva);

} // namespace gravo
