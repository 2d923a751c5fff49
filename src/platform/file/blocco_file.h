// The guard of a database file that a copy of the program has open, so that another copy (or
// another program state in this one) does not delete, compact, repair or replace it meanwhile.
//
// The guard is the system's own lock on a small file beside the database, its path followed by
// ".lock": every copy that has the file open holds it shared, a command that deletes or replaces
// the file holds it alone. A shared holder does not hold it alone to learn about the others nor
// to let go, where the system allows (see the .cpp): a copy opening the job at that instant
// would find it held alone, as if a delete were running. The system drops
// the lock with the process, however the process ends, so a copy that crashed leaves no guard
// behind: the lock file it leaves is taken over by the next holder, and the last holder to let
// go removes it. The lock belongs to the open file, not to the process, so two holders in one
// process see each other too.
//
// A file system that takes no locks at all (a network share without its lock service) gives no
// guard: the outcome says so, and the caller works without one.
#pragma once

#include <QString>
#include <chrono>

namespace gravo {

class BloccoFile {
public:
    enum class Modo { Condiviso, Esclusivo };
    enum class Esito {
        Preso,          // the guard is held
        Occupato,       // another holder's guard excludes this one
        NonDisponibile, // no lock file can be made beside the database (a read-only folder)
        SenzaBlocchi    // the file system refuses every lock: there is no guard here
    };

    // Holds nothing.
    BloccoFile() = default;
    // Takes the guard of the database at `percorso`. A guard held elsewhere that excludes this
    // one is waited for up to `attesa`; then the outcome is Occupato.
    BloccoFile(const QString& percorso, Modo modo, std::chrono::milliseconds attesa = {});
    ~BloccoFile();
    BloccoFile(BloccoFile&& altro) noexcept;
    BloccoFile& operator=(BloccoFile&& altro) noexcept;
    BloccoFile(const BloccoFile&) = delete;
    BloccoFile& operator=(const BloccoFile&) = delete;

    Esito esito() const { return esito_; }
    // The lock file this guard is for (PercorsoBlocco of its database).
    const QString& Percorso() const { return blocco_; }
    bool Preso() const { return esito_ == Esito::Preso; }
    // Whether another holder holds the file now; false for a guard not held or held alone.
    bool AltriUtenti();
    // A shared guard held alone from here on, for a command that replaces the file. False, with
    // the guard shared as it was, when another holder has it; true when there is no guard here
    // to hold (no locks, no lock file) and nothing can be excluded.
    [[nodiscard]] bool Escludi();
    // A guard held alone becomes shared again, without a moment in which it is not held.
    void Condividi();
    // Lets the guard go, removing the lock file when no one else holds it.
    void Rilascia();

    // The lock file of a database.
    static QString PercorsoBlocco(const QString& percorsoDatabase);
    // Whether anyone holds the guard of a database now, shared or alone.
    static bool Tenuto(const QString& percorsoDatabase);

    // For tests: while one lives, every lock call of this process fails with `codice` (an
    // errno value; a system error code on Windows) instead of asking the system, as a file
    // system without locks or a guard held elsewhere would answer.
    class GuastoSimulato {
    public:
        explicit GuastoSimulato(int codice);
        ~GuastoSimulato();
        GuastoSimulato(const GuastoSimulato&) = delete;
        GuastoSimulato& operator=(const GuastoSimulato&) = delete;
    };

private:
    Esito Prova();

    QString blocco_;
    Esito esito_ = Esito::NonDisponibile;
    bool esclusivo_ = false;
#ifdef Q_OS_WIN
    void* handle_ = nullptr;
#else
    int fd_ = -1;
#endif
};

} // namespace gravo
