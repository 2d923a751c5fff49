// The rollback journal of a job or of the archive, as the program sees it.
//
// A database at rest is one file. A copy that writes it makes "<file>-journal" for the length
// of a write and removes it at the commit; a copy that only reads makes no file at all. A copy
// killed in the middle of a write leaves its journal, and the next copy that opens the database
// plays it back (the killed write is undone whole) and removes it: for that it must write the
// journal and remove it from the folder. So a new journal is made in the database's group (the
// engine gives it the database's rights), and every account that may write the database may
// play it back. A journal that this account may read but not write can be taken over by a copy
// that holds the job alone (RiprendiGiornale). Where a journal cannot be played back or removed
// here, the refusal names it and its owner.
//
// Databases kept by earlier versions in the write-ahead log are converted at an opening by a
// copy that may write them and is their only holder; one that only reads never opens such a
// file, which would make the log files beside it, and names who can convert it.
#pragma once

#include "platform/db/errore_db.h"

#include <QString>

#include <optional>

namespace gravo::db {

// The database's path as the engine opens it: on Unix every symbolic link resolved (also in the
// folders above it). The engine makes and looks for the files of the database beside that path,
// whatever name the program was given.
QString PercorsoDelMotore(const QString& percorso);
// The journal's path: the database's as the engine opens it, followed by "-journal".
QString FileGiornale(const QString& percorso);

// Puts the rule "a new journal takes its database's group" over the engine's opening of files,
// as it stands when first called; the first call does it.
void InstallaGruppoGiornale();

// Whether the database is kept in the write-ahead log, as its header says. Read from the file:
// asked only while no connection of this process has it open.
bool InGiornaleWal(const QString& percorso);

// A file beside the database (its journal, or an earlier version's log) and its owner's
// account name.
struct FileAltrui {
    QString file;
    QString proprietario;
};

// The journal beside the database when this account may not write it or may not remove it
// from its folder (another account's in a folder where only a file's owner may remove it, a
// folder it may not write): a write here could neither play it back nor end.
std::optional<FileAltrui> GiornaleDiIntralcio(const QString& percorso);

// Whether the journal of an interrupted write is one this account may read but not write, and
// may replace by one of its own, with the database writable here.
bool GiornaleDaRiprendere(const QString& percorso);
// Copies that journal whole into one of this account's, in the database's group and with its
// rights, and puts it in the journal's place, so that the engine plays it back. For a caller
// that holds the job alone: nobody plays it back meanwhile. False when it could not.
bool RiprendiGiornale(const QString& percorso);

// The refusal to open a database for a file beside it, in words that name the file, its owner
// and what to do.
class ErroreGiornale : public ErroreDb {
public:
    explicit ErroreGiornale(const QString& descrizione)
        : ErroreDb(FileNonApribile, descrizione, QString(), GiaDescritto{}) {}
};

// The database cannot be opened: the journal of an interrupted write is in the way.
QString TestoGiornaleBloccante(const QString& percorso, const FileAltrui& giornale);
// The database kept in the write-ahead log, which this account may only read.
QString TestoConversioneAltrui(const QString& percorso, const QString& proprietario);
// The conversion refused by an earlier version's log file that this account may not remove.
QString TestoLogAltrui(const QString& percorso, const FileAltrui& log);
// The journal in the way of every write to a database that opened all the same.
QString TestoGiornaleAltrui(const QString& percorso, const FileAltrui& giornale);

// Whether a write to the database, which this account may write, cannot be done here: a
// journal is in the way (GiornaleDiIntralcio), or the folder takes no journal from this account.
bool ScritturaImpedita(const QString& percorso);

// The refusal of a write to `percorso`: said of the journal that is to blame where one is, of
// the folder where this account may write the file but may make no journal beside it,
// otherwise of the file (3027, naming it).
ErroreDb RifiutoSolaLettura(const QString& percorso, const QString& testoSqlite = {});

} // namespace gravo::db
