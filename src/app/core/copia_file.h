// Copying a job's files safely. A companion file (a drawing, a listing) is written under a
// temporary name beside its target and renamed over it only once it is whole, so that a failure
// leaves the target as it was. A job's database that exists is never replaced by a rename:
// another program may keep it open between its transactions, and would go on with the old file
// and take the new file's journal for its own; its new content is written into its own file by
// the engine (riscrittura_lavoro.h).
#pragma once

#include "platform/file/temporanei_file.h"

#include <QString>
#include <QStringList>

namespace gravo {

namespace db {
class EsclusivaLavoro;
}

// A file still being made beside a target, under a temporary name of the program's own
// (NomeTemporaneo), held while it lives. The file (and any journal a database left beside it)
// is removed at the end unless it was renamed into place; one that a killed maker left goes at
// the next file made beside the same target.
class FileNuovo {
public:
    explicit FileNuovo(const QString& accanto);
    ~FileNuovo();
    FileNuovo(const FileNuovo&) = delete;
    FileNuovo& operator=(const FileNuovo&) = delete;

    const QString& percorso() const { return percorso_; }
    void consegnato() { consegnato_ = true; }

private:
    FileTrattenuto trattenuto_;
    QString percorso_;
    bool consegnato_ = false;
};

// Copies a file's content into the new file. Throws Errore on failure.
void CopiaContenuto(const QString& origine, FileNuovo& copia);
// Renames the new file to `finale`, replacing a file of that name in one step; the new file
// takes the access rights of the one it replaces.
void RinominaSostituendo(FileNuovo& file, const QString& finale);

// Copies a job's database (every transaction committed before the copy began) and companion
// files to the job `destinazione`, each with the access rights of the file it replaces or,
// where none, of its source. Every companion is copied first under a temporary name; only when
// all are whole do the files of the replaced job that the source lacks (`esistenti`, listed
// before) go, and the copies take their names, the database last. The database of a replaced
// job, held by `esclusiva`, is written in its own file (it keeps its name, file, rights and
// owner); a new job's is made under a temporary name and takes its name only where nothing
// has taken it meanwhile.
void CopiaFileLavoro(const QString& sorgente, const QString& destinazione,
                     const QStringList& esistenti, const db::EsclusivaLavoro& esclusiva);

} // namespace gravo
