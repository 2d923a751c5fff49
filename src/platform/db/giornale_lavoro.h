// The rollback journal of a job or of the archive, as the program sees it.
//
// A database at rest is one file. A copy that writes it makes "<file>-journal" for the length
// of a write and removes it at the commit; a copy that only reads makes no file at all. A copy
// killed in the middle of a write leaves its journal, and the next copy that opens the database
// plays it back (the killed write is undone whole) and removes it: for that it must write the
// journal. So a new journal is made in the database's group (the engine gives it the database's
// rights), and every account that may write the database may play it back. Where the journal
// may be written but not removed (another account's in a folder where only a file's owner may
// remove it), it is emptied in its place: an empty journal holds nothing to undo and stops no
// one, and its owner removes it at its next opening. A journal that this account may read but
// not write is taken over (copied into one of its own, which takes its place) where the engine
// opens it to play it back, under the engine's exclusive lock on the job: no other process, of
// this program or any other, reads or writes the job or its journal meanwhile, and no copy of
// this program's guard is asked. Where a journal cannot be played back here, the refusal names
// it, its owner and what stops it.
//
// Nothing but the engine judges whether a journal is still some writer's: a writer outside the
// program (another tool, a copy that could not take the guard) keeps a live journal beside the
// job, and holds the engine's write lock meanwhile (ScrittoreAttivo). Such a journal is no
// interrupted write: the job is read beside it as beside any writer. A journal is removed by the
// program only while the engine grants this process the job's write lock (EliminaGiornaleInerte),
// and taken over only while the engine holds the job alone.
//
// Databases kept by earlier versions in the write-ahead log are converted at an opening by a
// copy that may write them and is their only holder; one that only reads never opens such a
// file, which would make the log files beside it, and names who can convert it.
#pragma once

#include "platform/db/errore_db.h"
#include "platform/file/apertura_file.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace gravo::db {

// The database's path as the engine opens it: on Unix every symbolic link resolved (also in the
// folders above it). The engine makes and looks for the files of the database beside that path,
// whatever name the program was given.
QString PercorsoDelMotore(const QString& percorso);
// The journal's path: the database's as the engine opens it, followed by "-journal".
QString FileGiornale(const QString& percorso);
// The path of the log an earlier version kept in the write-ahead log: the same, "-wal".
QString FileLog(const QString& percorso);

// What stands at the name of a database's journal, or of the log an earlier version kept beside
// it ("-wal"). A journal is written by a process that may write the database: a file there
// whose owner could not write the database, or that is another file's second name, is none of
// its journals, whatever it holds; nor is anything but a regular file.
enum class VoceGiornale {
    Assente,      // nothing
    DelLavoro,    // a regular file of one name whose owner may write the database
    NonDelLavoro, // a regular file whose owner could not write the database, or with more names
    NonFile,      // a link (whatever it leads to), a FIFO, a socket, a folder, a device
};

// Looks at `file`, beside the database `database`, through a descriptor that follows no link
// and opens nothing (a FIFO is not waited on): its kind, its names and its owner. That owner may
// write the database as the system lets it: the database's owner by the owner's write right, a
// member of its group by the group's, anyone else by the others'; the administrator always. A
// member is one the system's list of accounts shows, or one the file shows: a file in the
// database's group, or one made in a folder where only its owner and that group make files.
VoceGiornale EsaminaGiornale(const QString& file, const QString& database);

// Whether the name of the journal beside the database holds something that is no journal of it
// (EsaminaGiornale). The engine never sees it there: it is never played back, taken over,
// emptied or removed, and the database opens for reading only, since every write needs that
// name for its own journal. A log's name beside a database kept in the rollback journal is
// looked at the same way, and what is there is hidden from the engine as well; it stops no
// write. For any database the program opens: a job, the archive, a scratch copy of a command.
bool GiornaleEstraneo(const QString& percorso);
// The words for what stands at either name when it is no journal of the database: the entry,
// its kind and owner, that nothing was changed, and who can remove it; empty when nothing is.
QString TestoGiornaleEstraneo(const QString& percorso);

// Puts the program's rules for journals over the engine's look at, opening and removal of files,
// as they stand when first called; the first call does it. What stands at a journal's or a log's
// name and is no journal of its database (EsaminaGiornale) is not there for the engine: never
// played back, opened, emptied or removed; every journal is opened without waiting and without
// following a link, and judged again through its descriptor. A new journal takes its database's
// group; another account's journal that the kernel will not open with O_CREAT in a sticky
// folder (its protected_regular rule) is opened without it; a journal that may be written but not
// removed is emptied and synced in place of its removal, where this account may write the database;
// a journal that the engine opens to play back, which this account may read but not write, is taken
// over there (GiornaleDaRiprendere) and opened again.
void InstallaGruppoGiornale();

// The file that the engine has open in this process at the database's name, as the system tells
// it apart; nullopt where it has none open there, or where its openings at that name reached
// different files (the name was given to another file between them).
std::optional<IdentitaFile> FileApertoDalMotore(const QString& percorso);

// Whether the database is kept in the write-ahead log, as its header says. Read from the file:
// asked only while no connection of this process has it open.
bool InGiornaleWal(const QString& percorso);

// What stops this account from playing a journal back or writing over it.
enum class OstacoloGiornale {
    NonLeggibile,  // it may neither read nor write it: nobody here can tell what it holds
    NonScrivibile, // it may read it but not write it (not yet put a copy of its own in its place)
    NonScrivibileTrattenuto, // nor remove or replace it: only its owner may, in a sticky folder
    NonScrivibileCartella,   // nor remove or replace it: the folder takes no change from it
    LavoroNonScrivibile,     // it holds a write to undo, and this account may only read the job
};

// A file beside the database (its journal, or an earlier version's log) and its owner's
// account name; for a journal, what stops this account, and the job's owner.
struct FileAltrui {
    FileAltrui(QString nomeFile, QString account,
               OstacoloGiornale perche = OstacoloGiornale::NonScrivibile,
               QString accountLavoro = {})
        : file(std::move(nomeFile)), proprietario(std::move(account)), ostacolo(perche),
          proprietarioLavoro(std::move(accountLavoro)) {}

    QString file;
    QString proprietario;
    OstacoloGiornale ostacolo;
    QString proprietarioLavoro;
};

// The journal beside the database when this account cannot play it back or write over it: one
// it may not write and could not take over (GiornaleDaRiprendere), or one that holds a write to
// undo beside a job this account may only read. A live writer's journal (ScrittoreAttivo) is
// neither.
std::optional<FileAltrui> GiornaleDiIntralcio(const QString& percorso);

// Whether the journal beside the database holds a write to undo, as the engine judges it when
// no writer holds the job: a file that is not empty and whose header has not been cleared, or
// one this account cannot read.
bool GiornaleDaAnnullare(const QString& percorso);

// Removes the journal beside the database while the engine grants this process the job's write
// lock (a BEGIN IMMEDIATE that does not wait): no writer, of this program or any other, is then
// using it, and a journal that the engine did not play back holds nothing to undo. Where the
// folder keeps it, it is emptied instead. Nothing is done while another process writes the job.
// True when no journal holding anything stays.
bool EliminaGiornaleInerte(const QString& percorso);

// Empties the journal beside the database to nothing and puts that on the disk, where it is a
// journal of it (EsaminaGiornale: no link is followed, another file's second name is not
// emptied) that this account may write. For a journal that holds nothing to undo and that its
// folder keeps from this account. False where it was not emptied.
bool SvuotaGiornale(const QString& percorso);

// Whether the journal of an interrupted write is one this account may read but not write, and
// may replace by one of its own, with the database writable here. Such a journal is copied
// whole into one of this account's, in the database's group and with its rights, and put in the
// journal's place (RiprendiFile) by the rules of InstallaGruppoGiornale, where the engine opens
// it to play it back: only there does the engine hold the job alone, so that nobody plays it
// back or adds to it between the copy and its rename.
bool GiornaleDaRiprendere(const QString& percorso);

// Whether the journal beside the database is another account's that this one may not write but
// that the opening puts in order all the same: a write to undo that it takes over
// (GiornaleDaRiprendere), or a journal holding nothing that it may remove, the database being
// writable here. A command that holds the job through the engine (EsclusivaLavoro) does the same,
// so such a journal stops none.
bool GiornaleRiordinabile(const QString& percorso);

// Removes the journal beside the database that this account may not write, while this process
// holds the engine's exclusive lock on the job (EsclusivaLavoro): the journal then holds nothing
// (a write to undo was played back at the lock's taking) and is no writer's, and the command's
// own write needs its name. One that this account may not remove stays.
void TogliGiornaleNonScrivibile(const QString& percorso);

// Whether another process, or another connection of this one, holds the engine's write lock on
// the database (its reserved byte): a journal beside it is then that writer's, under way, and no
// interrupted write. Asked through the engine, so also while connections of this process have
// the database open.
bool ScrittoreAttivo(const QString& percorso);

// The refusal to open a database for a file beside it, in words that name the file, its owner
// and what to do.
class ErroreGiornale : public ErroreDb {
public:
    explicit ErroreGiornale(const QString& descrizione)
        : ErroreDb(FileNonApribile, descrizione, QString(), GiaDescritto{}) {}
};

// The database cannot be opened: a journal that may hold an interrupted write is in the way.
QString TestoGiornaleBloccante(const QString& percorso, const FileAltrui& giornale);
// The database kept in the write-ahead log, which this account may only read.
QString TestoConversioneAltrui(const QString& percorso, const QString& proprietario);
// The conversion refused by an earlier version's log file that this account may not remove.
QString TestoLogAltrui(const QString& percorso, const FileAltrui& log);
// The journal in the way of every write to a database that opened all the same.
QString TestoGiornaleAltrui(const QString& percorso, const FileAltrui& giornale);
// A database that this account may write in a folder that takes no journal from it: it opened,
// and every write will be refused.
QString TestoCartellaSenzaGiornale(const QString& percorso);
// Whether that is so.
bool CartellaSenzaGiornale(const QString& percorso);

// A commit that reached the database whose journal could not be removed (gone already, or
// kept by its folder, emptied): the work landed, and the file that stays is named.
QString TestoSalvataggioConGiornale(const QString& percorso);

// That commit's failure: the command's work is in the database, as the description says, and
// only what it left beside it failed.
class SalvataggioConGiornale : public ErroreDb {
public:
    SalvataggioConGiornale(const QString& descrizione, const QString& testoSqlite)
        : ErroreDb(ErroreDisco, descrizione, testoSqlite, GiaDescritto{}, true) {}
};

// Whether a write to the database, which this account may write, cannot be done here: a
// journal is in the way (GiornaleDiIntralcio), or the folder takes no journal from this account.
bool ScritturaImpedita(const QString& percorso);

// The refusal of any read or write of the database, open already, where a journal beside it holds
// a write to undo that this account cannot undo (GiornaleDiIntralcio): in the words and with the
// number of the opening's refusal of the same job, naming whose interrupted save it is and who
// can undo it. Nothing where no such journal is there.
std::optional<ErroreDb> RifiutoSalvataggioInterrotto(const QString& percorso);

// The refusal of a write to `percorso`: said of its second name where it has one (piu_nomi.h),
// of what stands at its journal's name and is none of its journals, of the journal that is to
// blame where one is (as the opening says it, where it holds a write to undo), of
// the folder where this account may write the file but may make no journal beside it,
// otherwise of the file (3027, naming it).
ErroreDb RifiutoSolaLettura(const QString& percorso, const QString& testoSqlite = {});

} // namespace gravo::db
