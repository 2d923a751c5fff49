// The engine's own exclusive lock on a job, held by a command that reads the job whole and then
// writes it anew or removes its file: a compaction, a repair, a delete, a duplicate over the
// job, the conversions.
//
// The program's guard (BloccoFile) speaks only for the copies of this program that take it; the
// engine's lock speaks for every program that opens the job through the engine (another tool,
// a copy that could not take the guard). While it is held nobody else reads or writes the job,
// so no writer can start between the command's read and its write of the job
// (riscrittura_lavoro.h), which goes through this lock's own connection.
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

// The engine takes a lock call that the system failed (ENOLCK: a network share's lock service)
// for a lock that someone holds, and says "busy". From AzzeraBloccoFallito on, the engine's lock
// calls on this thread are watched: BloccoFallito gives the error number of the last one that
// failed for another reason than a conflict, or 0.
void AzzeraBloccoFallito();
int BloccoFallito();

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
    // The connection of the Database that CediDatabase gave, which holds the lock.
    static Connessione& ConnessioneCeduta(const Database& lavoro);
    // Lets the lock go; done by the destructor too.
    void Rilascia();

private:
    QString percorso_;
    std::shared_ptr<Connessione> connessione_;
    Esito esito_ = Esito::Assente;
    int errore_ = 0;
};

// The temporary files that a command killed while it made a file beside the job left there:
// the program's own temporary names ("<job>.000000.tmp", NomeTemporaneo), with the journal a
// database left beside one, that no living process holds. A user's file beside the job is never
// one of them, whatever its name, and the job itself under such a name is not even opened.
QStringList TemporaneiAbbandonati(const QString& percorso);
// Removes those of them this account may remove.
void RimuoviTemporaneiAbbandonati(const QString& percorso);

} // namespace gravo::db
