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
// Every account that may write the database's folder shares its guard: a lock file appears at
// its path only whole and with its folder's rights, so that every such account may write it.
// One that this account may only read (an earlier version's, or beside a job in a folder this
// account may not write) is opened for reading, which is enough to hold the guard shared and to
// ask about the others, but never to hold it alone (see the .cpp). One that it may only write
// (an earlier version's 0622 in a folder 0733) is held alone through a writing opening, and is
// refused for a shared hold, which takes a reading one. Anything at the lock file's name that is
// not a regular file is refused at once (NonDisponibile, errore() ErroreNonFileNormale), never
// waited on nor removed (file_blocco.h); so is a symbolic link there (errore() ELOOP), wherever
// it leads: a file another account links there is nobody's guard, and a link that leads nowhere
// is no missing right.
//
// A file system that takes no locks at all (one that says that locks are not supported) gives
// no guard: the outcome says so, and the caller works without one. A lock call that fails for
// any other reason (a lock service that fails for a moment: ENOLCK, EIO...) guards nothing and
// says nothing of the others: the outcome is NonDisponibile, with the error (erroreBlocco). A lock
// file that cannot be made keeps the system's reason with the outcome, so that a full disk is said
// as such.
//
// Where the system makes no nameless file, a lock file is made under a provisional name of its
// own (posa_file.h); every guard taken removes the provisional files that makers killed
// meanwhile left beside the database, and never a living maker's.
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
        NonDisponibile, // no lock file can be made or opened beside the database (a read-only
                        // folder, another account's file), or, for a holder alone, the one
                        // there is one that this account may only read and nobody holds; or a
                        // lock call failed (erroreBlocco)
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
    bool Preso() const { return esito_ == Esito::Preso; }
    // For an outcome NonDisponibile, why: the system's error number of the lock file's making
    // or opening (EACCES where the lock file is one this account may only read; a system error
    // code on Windows); 0 otherwise.
    int errore() const { return errore_; }
    // The error number of a lock call that failed for another reason than a conflict, and not
    // because the file system takes no locks (a lock service failing for a moment, a failing
    // disk): the outcome, or Escludi's, is then NonDisponibile. 0 otherwise.
    int erroreBlocco() const { return guasto_ ? errore_ : 0; }
    // Whether the outcome is NonDisponibile because no lock file could be made for want of room:
    // the disk, this account's quota or the file system's table of files is full.
    bool DiscoPieno() const;
    // Whether another holder holds the file now; false for a guard not held or held alone, and
    // for a question that the system failed, whose error number erroreDomanda() then gives.
    bool AltriUtenti();
    // The error number of AltriUtenti's last question where the lock call failed; 0 otherwise.
    int erroreDomanda() const { return erroreDomanda_; }
    // A shared guard held alone from here on, for a command that replaces the file: Preso. With
    // the guard as it was: Occupato when another holder has it, NonDisponibile when it cannot be
    // held alone here (a lock file this account may only read, or none at all: DiscoPieno()
    // says whether for want of room), SenzaBlocchi when the file system takes no locks and
    // nothing can be excluded.
    [[nodiscard]] Esito Escludi();
    // A guard held alone becomes shared again, without a moment in which it is not held.
    void Condividi();
    // Lets the guard go, removing the lock file when no one else holds it.
    void Rilascia();

    // The lock file of a database.
    static QString PercorsoBlocco(const QString& percorsoDatabase);
    // Whether anyone holds the guard of a database now, shared or alone; a question that fails
    // counts as held.
    static bool Tenuto(const QString& percorsoDatabase);
    // The error number of that question, when the lock call failed (see erroreBlocco); 0 when
    // it was answered.
    static int ErroreInterrogazione(const QString& percorsoDatabase);
    // Whether the database has a lock file beside it that this account cannot even read, so
    // that nobody here can tell whether the database is held.
    static bool GuardiaIlleggibile(const QString& percorsoDatabase);
    // Whether this account could not hold the guard alone whoever else holds it: the lock file
    // is one it may only read, or there is none and the folder takes no new file from it. Asked
    // before a command closes anything, which would then be refused NonDisponibile.
    static bool NonEscludibile(const QString& percorsoDatabase);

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
    void RiprendiCondiviso();

    QString blocco_;
    Esito esito_ = Esito::NonDisponibile;
    int errore_ = 0;
    bool guasto_ = false;
    bool esclusivo_ = false;
    // Held through a lock file this account may only read.
    bool solaLettura_ = false;
    // Held alone through a lock file this account may only write.
    bool soloScrittura_ = false;
    int erroreDomanda_ = 0;
#ifdef Q_OS_WIN
    void* handle_ = nullptr;
#else
    int fd_ = -1;
#endif
};

} // namespace gravo
