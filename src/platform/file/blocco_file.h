// The guard of a database file that a copy of the program has open, so that another copy (or
// another program state in this one) does not delete, compact, repair or replace it meanwhile.
//
// The guard is the system's own lock on a small file beside the database, its path followed by
// ".lock": every copy that has the file open holds it shared, a command that deletes or replaces
// the file holds it alone. The system drops the lock with the process, however the process
// ends, so a copy that crashed leaves no guard behind: the lock file it leaves is taken over by
// the next holder, and the last holder to let go removes it. The lock belongs to the open file,
// not to the process, so two holders in one process see each other too.
#pragma once

#include <QString>

namespace gravo {

class BloccoFile {
public:
    enum class Modo { Condiviso, Esclusivo };
    enum class Esito {
        Preso,         // the guard is held
        Occupato,      // another holder's guard excludes this one
        NonDisponibile // no lock file can be made beside the database (a read-only folder)
    };

    // Holds nothing.
    BloccoFile() = default;
    // Tries to take the guard of the database at `percorso`, without waiting.
    BloccoFile(const QString& percorso, Modo modo);
    ~BloccoFile();
    BloccoFile(BloccoFile&& altro) noexcept;
    BloccoFile& operator=(BloccoFile&& altro) noexcept;
    BloccoFile(const BloccoFile&) = delete;
    BloccoFile& operator=(const BloccoFile&) = delete;

    Esito esito() const { return esito_; }
    bool Preso() const { return esito_ == Esito::Preso; }
    // A shared guard: whether other holders held the file already when it was taken.
    bool AltriAllaPresa() const { return altriAllaPresa_; }
    // Whether another holder holds the file now; false for a guard not held or held alone.
    bool AltriUtenti();
    // Lets the guard go, removing the lock file when no one else holds it.
    void Rilascia();

    // The lock file of a database.
    static QString PercorsoBlocco(const QString& percorsoDatabase);

private:
    QString blocco_;
    Esito esito_ = Esito::NonDisponibile;
    bool esclusivo_ = false;
    bool altriAllaPresa_ = false;
#ifdef Q_OS_WIN
    void* handle_ = nullptr;
#else
    int fd_ = -1;
#endif
};

} // namespace gravo
