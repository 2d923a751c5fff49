// The log files of a job that this account may only read.
//
// SQLite gives a database kept in the WAL journal two log files ("-wal", "-shm"), made by the
// first connection that opens it and kept until the last one that may write it closes. It
// makes them under the database's own rights, and gives those rights again to an empty one that
// it opens. Made by an account that may only read the job, they would be that account's files
// that the job's owner may only read: the owner could then no longer write its own job, while
// the reader has it open or ever after. So a reading account makes the missing log files first,
// whole and writable by those who may read the job and write its folder (the accounts that may
// delete or replace the job anyway), and gives its own log files those rights again once the
// engine has opened them. Files of other accounts are left as they are. On Windows a file takes
// its folder's rights and none of this is needed.
#pragma once

#include <QByteArray>
#include <QString>

namespace gravo::db {

class GiornaliSolaLettura {
public:
    // Looks at the job before the engine opens it, and makes its missing log files when this
    // account may only read it.
    explicit GiornaliSolaLettura(const QString& percorso);
    // Once the engine has opened the log files: those of this account get their rights back.
    void DopoApertura() const;

private:
    void DaiPermessi(int fd) const;

    bool soloLettura_ = false;
    QByteArray nome_;
    QByteArray cartella_;
    unsigned lettura_ = 0; // the job's read rights
    unsigned gruppoLavoro_ = 0;
    unsigned scritturaCartella_ = 0; // the folder's write rights
    unsigned gruppoCartella_ = 0;
};

} // namespace gravo::db
