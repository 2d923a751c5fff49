// The scratch file of a format rebuild, made in the job's folder, which other accounts and other
// programs may write too.
//
// It is the program's own by two signs, both given before it has a name: the mark in its header
// (its application identifier, which no job bears), written as the file is made, and a lock
// (flock) that its rebuild holds from then to its removal. So a later rebuild, or an opening,
// removes a file at a scratch name only when it bears the mark, when nobody holds it (no rebuild's
// lock, no engine's lock, no copy's guard), has one name and is this account's: what a killed
// rebuild left. Anything else at the name (a user's database, a job, any file, another account's
// leftover) is left as it is, and the rebuild works under a name of its own beside it.
#pragma once

#include "platform/db/database.h"
#include "platform/file/apertura_file.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace gravo::db {

// The name a rebuild's scratch file takes first, in the job's folder.
inline constexpr auto NomeProvvisorioConversione = "mirtillo";

// The first name a rebuild's scratch file takes, in the job's folder.
QString PrimoPercorsoScarto(const QString& percorsoLavoro);

// The mark in every scratch file's header: "GRVS".
inline constexpr quint32 MarchioScarto = 0x47525653;

class ScartoConversione {
public:
    // Makes the scratch file of a rebuild of the job at `percorsoLavoro`: an empty database that
    // bears the mark, held here from before it has a name. It takes the name "mirtillo" in the
    // job's folder where nothing has it, else "mirtillo.000000"... (the first that is free), else
    // a random "mirtillo.XXXXXX"; a name that anything has is never taken over. Throws ErroreDb
    // (FileNonApribile, with the system's reason) where no file can be made in the folder.
    explicit ScartoConversione(const QString& percorsoLavoro);
    // Lets the file go without removing it.
    ~ScartoConversione();
    ScartoConversione(const ScartoConversione&) = delete;
    ScartoConversione& operator=(const ScartoConversione&) = delete;

    const QString& percorso() const { return percorso_; }
    // The file opened by the engine, as a new database of the program's. Where its name no
    // longer leads to the file held here (another program removed it and put a file of its own
    // there), ErroreDb DatabaseEsistente, before anything is written.
    Database ApriDatabase() const;
    // Whether the name still leads to the file held here.
    bool NomeProprio() const;
    // The file held here, as the system tells it apart; nullopt once let go.
    std::optional<IdentitaFile> Identita() const;
    // Removes the file's name, and its journal's, only where the name still leads to the file
    // held here (and the journal is a file of this account's with one name). Best effort.
    void Rimuovi();

private:
    int cartella_ = -1;
    int fd_ = -1;
    QByteArray nome_;
    QString percorso_;
};

// Removes from the folder of the job at `percorsoLavoro` the scratch files that this account's
// rebuilds killed before their end left there, with their journals: only those that bear the
// mark, that nobody holds, that have one name and are this account's. The job itself, under
// any name, and any database open in this process are neither opened nor removed. Best effort.
void RimuoviScartiAbbandonati(const QString& percorsoLavoro);

} // namespace gravo::db
