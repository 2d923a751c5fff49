// The log files of a job that this account may only read.
//
// SQLite gives a database kept in the WAL journal two log files ("-wal", "-shm"), made by the
// first connection that opens it and kept until the last one that may write it closes. It
// makes them under the database's own rights and in the group of the process that makes them,
// and gives the database's rights again to an empty one that it opens. Made by an account that
// may only read the job, they would be that account's files that the job's owner may only read:
// the owner could then no longer write its own job, while the reader has it open or ever after.
//
// So a reading account makes the missing log files first, whole and with rights that let every
// account that may write the job write them too, and gives its own log files those rights again
// once the engine has opened them. Where no such rights can be given (the job's owner is in no
// group this account may give the files, and the folder is not open to all), or where the
// folder does not let this account make files at all, the job is not opened: the refusal says
// why. Files of other accounts are left as they are. On Windows a file takes its folder's
// rights and none of this is needed.
#pragma once

#include "platform/db/errore_db.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace gravo::db {

// What the rights of a log file made by a reading account depend on.
struct QuadroGiornali {
    unsigned proprietarioLavoro = 0; // uid
    unsigned utenteEffettivo = 0;    // this process's uid: the new files' owner
    unsigned gruppoLavoro = 0;
    unsigned modoLavoro = 0; // permission bits
    unsigned gruppoCartella = 0;
    unsigned modoCartella = 0;
    unsigned gruppoEffettivo = 0;             // this process's group, a new file's own
    std::vector<unsigned> gruppiPropri;       // the groups this process may give a file
    std::vector<unsigned> gruppiProprietario; // the job owner's groups, as the system lists them
};

struct DirittiGiornali {
    unsigned gruppo = 0;
    unsigned modo = 0;
    friend bool operator==(const DirittiGiornali&, const DirittiGiornali&) = default;
};

// The group and rights of a log file that a reading account makes: readable by those who may
// read the job, writable by every account that may write the job (its owner, its group, all
// when it is open to all) and by those of its readers whom the folder lets write (who may
// replace the job anyway). The job's group is preferred, then the folder's, then this
// process's own. None when the job's writers cannot all be given the writing.
std::optional<DirittiGiornali> ScegliDirittiGiornali(const QuadroGiornali& quadro);

// The refusal to open a job whose log files this account would have to make and cannot make
// as they must be: the folder takes no new file from it, or the job's owner could not write
// them. Its description names the job, the file and the folder, and says what to do.
class ErroreGiornali : public ErroreDb {
public:
    explicit ErroreGiornali(const QString& descrizione)
        : ErroreDb(FileNonApribile, descrizione, QString(), GiaDescritto{}) {}
};

// The refusals' descriptions: the folder takes no new file from this account (`codice`, the
// system's errno: a read-only disk is said as such), or the job's owner could not write the
// log files that this account would make.
QString TestoCartellaSenzaGiornali(const QString& lavoro, const QString& giornale,
                                   const QString& cartella, int codice);
QString TestoGiornaliEsclusiAlProprietario(const QString& lavoro, const QString& giornale,
                                           const QString& proprietario);

class GiornaliSolaLettura {
public:
    // Looks at the job before the engine opens it, and makes its missing log files when this
    // account may only read it; throws ErroreGiornali when they cannot be made as they must.
    explicit GiornaliSolaLettura(const QString& percorso);
    // Once the engine has opened the log files: those of this account get their rights back.
    void DopoApertura() const;

private:
    void DaiPermessi(int fd) const;

    bool soloLettura_ = false;
    QByteArray nome_;
    DirittiGiornali diritti_;
};

// A log file beside a job that this account may write but not that file (another account's,
// made by an earlier version): the engine then opens the job for reading only. The file's path
// and its owner's account name.
struct GiornaleAltrui {
    QString file;
    QString proprietario;
};
std::optional<GiornaleAltrui> GiornaleNonScrivibile(const QString& percorso);

// The refusal of a write to `percorso`, which the engine opened for reading only: said of the
// log file that is to blame where one is, otherwise of the job (3027, naming it).
ErroreDb RifiutoSolaLettura(const QString& percorso, const QString& testoSqlite = {});

} // namespace gravo::db
