// The engine's own exclusive lock on a job, held by a command that reads the job whole and then
// replaces or removes its file: a compaction, a repair, a delete, a duplicate over the job, the
// conversions.
//
// The program's guard (BloccoFile) speaks only for the copies of this program that take it; the
// engine's lock speaks for every program that opens the job through the engine (another tool,
// a copy that could not take the guard). While it is held nobody else reads or writes the job,
// so no writer can start between the command's read and the file's replacement: a writer that
// waited meanwhile finds, once it is let go, that its file was moved ("attempt to write a
// readonly database"), and its commit never lands in a file that is no longer the job.
//
// The lock is taken by a connection of this process's that plays back the journal of a killed
// writer first (the engine does it under the same lock), then holds the job alone until it
// closes: nothing beside the job is then any writer's, and no order of removal can leave a
// database without the journal it needs. A job that this account may only read (its own,
// deleted) cannot be locked for writing: it is held for reading, which no writer can commit
// past, and refused while a writer holds it.
//
// Nothing here waits long: a lock held elsewhere is waited for as the engine waits for a
// commit, then the command is refused. A lock call that fails for any other reason than a
// conflict (a network share whose lock service fails) refuses the command too, with the
// system's error: only a file system that takes no locks at all is a disk without locks.
#pragma once

#include "platform/db/database.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace gravo::db {

class Connessione;

// A command refused because another program, or another copy of this one, reads or writes the
// job; `azione` is what it would have done to it: "compattato", "eliminato"...
QString TestoLavoroInUsoAltroProgramma(const QString& percorso, const QString& azione);
// A command refused because the system failed a lock call on `file` (the job or its guard's
// lock file) with the error number `errore`.
QString TestoBloccoNonRiuscito(const QString& percorso, const QString& azione, const QString& file,
                               int errore);

class EsclusivaLavoro {
public:
    enum class Esito {
        Presa,    // held
        Occupata, // another process holds a lock of the engine on the job
        Guasto,   // a lock call failed (errore() says why)
        Assente,  // there is no job at the path: nothing to hold
    };

    // Holds nothing.
    EsclusivaLavoro() = default;
    // Takes the lock on the job at `percorso`. A journal that this account cannot play back, or
    // any other failure of the opening, is thrown as the opening throws it.
    explicit EsclusivaLavoro(const QString& percorso);
    ~EsclusivaLavoro();
    EsclusivaLavoro(EsclusivaLavoro&&) noexcept;
    EsclusivaLavoro& operator=(EsclusivaLavoro&&) noexcept;
    EsclusivaLavoro(const EsclusivaLavoro&) = delete;
    EsclusivaLavoro& operator=(const EsclusivaLavoro&) = delete;

    Esito esito() const { return esito_; }
    bool Presa() const { return esito_ == Esito::Presa; }
    // For Guasto: the system's error number.
    int errore() const { return errore_; }
    // The refusal's words for an outcome Occupata or Guasto.
    QString TestoRifiuto(const QString& azione) const;

    // The connection that holds the lock: the command reads the job through it, and nothing
    // else of this process opens the file meanwhile (closing any descriptor of it would drop
    // the lock).
    Connessione& connessione() const;
    // The job as a Database that holds the lock until it is closed; this object holds nothing
    // afterwards.
    Database CediDatabase();
    // Lets the lock go; done by the destructor too.
    void Rilascia();

private:
    QString percorso_;
    std::shared_ptr<Connessione> connessione_;
    Esito esito_ = Esito::Assente;
    int errore_ = 0;
};

// The files that a compaction, a repair or a duplicate killed while making the job's new file
// left beside it: "<job>.XXXXXX", "<job>.XXXXXX.XXXXXX" (the engine's copy inside it) and their
// journals, each a database, empty or a journal, and private to its maker where its name has
// one part only. Every command that makes them beside a job holds the job's engine lock from
// their making to their rename or removal (a duplicate to a new name has no job to hold, and
// renames the job into place last), so a caller that holds that lock sees none of a living
// command's.
QStringList TemporaneiAbbandonati(const QString& percorso);
// Removes those of them this account may remove; for a caller that holds the job alone
// (EsclusivaLavoro and the guard).
void RimuoviTemporaneiAbbandonati(const QString& percorso);

} // namespace gravo::db
