// A file made beside a target under a temporary name of the program's own, written whole, then
// given the target's name: a companion of a job copied by Duplica, which replaces its target
// only once it is complete, so that a failure leaves the target as it was.
#pragma once

#include "platform/file/temporanei_file.h"

#include <QFile>
#include <QString>

namespace gravo {

// A file still being made beside a target, under a temporary name of the program's own
// (NomeTemporaneo), held and open for writing while it lives. The file is removed at the end
// unless it was renamed into place; one that a killed maker left goes at the next file made
// beside the same target, but never a name that leads to `intoccabile` (the job held by the
// engine's lock, which the closing of any other descriptor of it would drop).
class FileNuovo {
public:
    explicit FileNuovo(const QString& accanto, const QString& intoccabile = {});
    ~FileNuovo();
    FileNuovo(const FileNuovo&) = delete;
    FileNuovo& operator=(const FileNuovo&) = delete;

    const QString& percorso() const { return percorso_; }
    // The new file, open for writing from its making.
    QFile& file() { return file_; }
    void consegnato() { consegnato_ = true; }

private:
    FileTrattenuto trattenuto_;
    QString percorso_;
    QFile file_;
    bool consegnato_ = false;
};

// Copies the bytes that the open file `origine` (the file at `nome`) held at its opening into the
// new file and forces them to disk. Throws Errore on failure (61 for a full disk, naming
// `finale`; 75 naming `nome` for a failed read).
void CopiaContenuto(QFile& origine, const QString& nome, FileNuovo& copia, const QString& finale);
// Renames the new file to `finale`, replacing a file of that name in one step; the new file
// takes the access rights of the regular file it replaces where that is this account's own,
// and this account's defaults where it is another's (DaiDiritti).
void RinominaSostituendo(FileNuovo& file, const QString& finale);

} // namespace gravo
