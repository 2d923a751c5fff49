// Replacing files safely: a new file is written under a free temporary name beside its target
// and renamed over it only once it is whole, so that a failure leaves the target as it was.
#pragma once

#include <QString>
#include <QStringList>

namespace gravo {

// A free name beside a target, for a file still being made. The file (and any journal a
// database left beside it) is removed at the end unless it was renamed into place.
class FileNuovo {
public:
    explicit FileNuovo(const QString& accanto);
    ~FileNuovo();
    FileNuovo(const FileNuovo&) = delete;
    FileNuovo& operator=(const FileNuovo&) = delete;

    const QString& percorso() const { return percorso_; }
    void consegnato() { consegnato_ = true; }

private:
    QString percorso_;
    bool consegnato_ = false;
};

// Copies a file's content into the new file. Throws Errore on failure.
void CopiaContenuto(const QString& origine, FileNuovo& copia);
// Copies a database into the new file through the engine, in one read: every write committed
// before it, whoever writes it meanwhile. Throws ErroreDb on failure.
void CopiaDatabase(const QString& origine, FileNuovo& copia);
// Renames the new file to `finale`, replacing a file of that name in one step; the new file
// takes the access rights of the one it replaces.
void RinominaSostituendo(FileNuovo& file, const QString& finale);
// Puts the new file in the database's place, with the database's access rights; the database
// becomes the backup `riserva` (replacing an earlier one). Should the last step fail the
// database goes back in its place.
void SostituisciConRiserva(const QString& percorso, FileNuovo& nuovo, const QString& riserva);

// Copies a job's database (every transaction committed before the copy began) and companion
// files to the job `destinazione`, each with the access
// rights of the file it replaces or, where none, of its source. Every copy is made first under
// a temporary name; only when all are whole do the files of the replaced job that the source
// lacks (`esistenti`, listed before) go, and the copies take their names, the database last.
void CopiaFileLavoro(const QString& sorgente, const QString& destinazione,
                     const QStringList& esistenti);

} // namespace gravo
