// Opening, creating, compacting and repairing database files.
#include "platform/db/db_engine.h"

#include "platform/db/connessione.h"
#include "platform/db/errore_db.h"
#include "platform/db/ricostruzione.h"
#include "platform/file/scrittura_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <filesystem>
#include <sqlite3.h>
#include <system_error>

namespace gravo::db {

namespace {

// Every SQLite database file starts with these 16 bytes.
const QByteArray IntestazioneSqlite("SQLite format 3\0", 16);

void VerificaFileDatabase(const QString& percorso) {
    const QFileInfo info(percorso);
    if (!info.exists())
        throw ErroreDb(ErroreDb::FileNonTrovato, percorso);
    QFile file(percorso);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        throw ErroreDb(ErroreDb::FileNonApribile, percorso, file.errorString());
    if (file.read(IntestazioneSqlite.size()) != IntestazioneSqlite)
        throw ErroreDb(ErroreDb::FormatoNonRiconosciuto, percorso);
}

void RimuoviDatabase(const QString& percorso) {
    for (const char* suffisso : {"", "-wal", "-shm", "-journal"})
        QFile::remove(percorso + QLatin1String(suffisso));
}

// A new empty file beside `accanto`, removed with its journals unless kept.
class FileTemporaneo {
public:
    explicit FileTemporaneo(const QString& accanto) {
        QTemporaryFile file(accanto + QStringLiteral(".XXXXXX"));
        file.setAutoRemove(false);
        if (!file.open())
            throw ErroreDb(ErroreDb::FileNonApribile, file.fileName(), file.errorString());
        percorso_ = file.fileName();
    }
    ~FileTemporaneo() {
        if (!tenuto_)
            RimuoviDatabase(percorso_);
    }
    FileTemporaneo(const FileTemporaneo&) = delete;
    FileTemporaneo& operator=(const FileTemporaneo&) = delete;

    const QString& percorso() const { return percorso_; }
    void tieni() { tenuto_ = true; }

private:
    QString percorso_;
    bool tenuto_ = false;
};

// Runs the writing of a new database under a temporary name: a full or failing disk names the
// file the user asked for, not the temporary one.
template <class Scrittura>
auto NominaDestinazione(const QString& destinazione, Scrittura scrittura) {
    try {
        return scrittura();
    } catch (const ErroreDb& e) {
        if (e.numero() != ErroreDb::DiscoPieno && e.numero() != ErroreDb::ErroreDisco)
            throw;
        throw ErroreDb(static_cast<ErroreDb::Numero>(e.numero()),
                       QDir::toNativeSeparators(destinazione), e.testoSqlite());
    }
}

// Copies the database into the empty file `copia`: the copy holds every table and index
// written anew, and SQLite's counter table with them.
void CopiaCompatta(Connessione& origine, const QString& copia) {
    Istruzione vacuum = origine.PreparaUnica(QStringLiteral("VACUUM INTO ?"));
    vacuum.Lega({copia});
    vacuum.Esegui();
}

void VerificaIntegrita(const QString& percorso) {
    Connessione copia(percorso);
    Istruzione verifica = copia.PreparaUnica(QStringLiteral("PRAGMA integrity_check"));
    const QString esito = verifica.Passo() ? verifica.Testo(0) : QString();
    if (esito != QLatin1String("ok"))
        throw ErroreDb(ErroreDb::DatabaseDanneggiato, percorso, esito);
}

std::filesystem::path Percorso(const QString& percorso) {
    return std::filesystem::path(percorso.toStdU16String());
}

} // namespace

Database OpenDatabase(const QString& percorso) {
    VerificaFileDatabase(percorso);
    return Database(std::make_shared<Connessione>(percorso), percorso);
}

Database CreateDatabase(const QString& percorso) {
    QFile file(percorso);
    if (QFileInfo::exists(percorso) || QFileInfo(percorso).isSymLink())
        throw ErroreDb(ErroreDb::DatabaseEsistente, percorso);
    // NewOnly: should the file appear meanwhile, it is not ours to overwrite.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        if (QFileInfo::exists(percorso))
            throw ErroreDb(ErroreDb::DatabaseEsistente, percorso);
        throw ErroreDb(ErroreDb::FileNonApribile, percorso, file.errorString());
    }
    file.close();
    try {
        auto connessione = std::make_shared<Connessione>(percorso);
        connessione->AssicuraMetadati();
        return Database(std::move(connessione), percorso);
    } catch (const ErroreDb&) {
        RimuoviDatabase(percorso); // the file is the one just created
        throw;
    }
}

void CreaDatabaseIntero(const QString& percorso, const std::function<void(Database&)>& riempi) {
    if (QFileInfo::exists(percorso) || QFileInfo(percorso).isSymLink())
        throw ErroreDb(ErroreDb::DatabaseEsistente, percorso);
    FileTemporaneo nuovo(percorso);
    RimuoviDatabase(nuovo.percorso()); // the database is created under the free name
    NominaDestinazione(percorso, [&] {
        Database database = CreateDatabase(nuovo.percorso());
        riempi(database);
        // Nobody else has the new file: a log that stays beside it is one the file could not
        // grow to take.
        if (!database.Close())
            throw ErroreDb(DiscoSenzaSpazio(percorso) ? ErroreDb::DiscoPieno
                                                      : ErroreDb::ErroreDisco,
                           QDir::toNativeSeparators(percorso));
    });
    if (!QFile::rename(nuovo.percorso(), percorso)) {
        if (QFileInfo::exists(percorso))
            throw ErroreDb(ErroreDb::DatabaseEsistente, percorso);
        throw ErroreDb(ErroreDb::FileNonApribile, percorso);
    }
    nuovo.tieni();
}

void CompactDatabase(const QString& origine, const QString& destinazione) {
    VerificaFileDatabase(origine);
    if (QFileInfo::exists(destinazione))
        throw ErroreDb(ErroreDb::DatabaseEsistente, destinazione);
    FileTemporaneo copia(destinazione);
    NominaDestinazione(destinazione, [&] {
        Connessione sorgente(origine);
        CopiaCompatta(sorgente, copia.percorso());
    });
    VerificaIntegrita(copia.percorso());
    if (!QFile::rename(copia.percorso(), destinazione)) {
        if (QFileInfo::exists(destinazione))
            throw ErroreDb(ErroreDb::DatabaseEsistente, destinazione);
        throw ErroreDb(ErroreDb::FileNonApribile, destinazione);
    }
    copia.tieni();
}

std::vector<RighePerse> RepairDatabase(const QString& origine, const QString& destinazione) {
    VerificaFileDatabase(origine);
    if (QFileInfo::exists(destinazione))
        throw ErroreDb(ErroreDb::DatabaseEsistente, destinazione);
    FileTemporaneo copia(destinazione);
    RimuoviDatabase(copia.percorso()); // the new database is created under the free name
    std::vector<RighePerse> perse;
    {
        Connessione sorgente(origine);
        // Held until the connection closes: nobody else may write the file while it is read.
        sqlite3_busy_timeout(sorgente.Handle(), 0);
        sorgente.PreparaUnica(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE")).Passo();
        try {
            sorgente.Esegui(QStringLiteral("BEGIN EXCLUSIVE"));
            sorgente.Esegui(QStringLiteral("COMMIT"));
        } catch (const ErroreDb& e) {
            if (e.numero() == ErroreDb::Bloccato)
                throw ErroreDb(ErroreDb::FileInUso, origine, e.testoSqlite());
            throw;
        }
        perse = NominaDestinazione(destinazione, [&] {
            CreateDatabase(copia.percorso()).Close();
            auto nuova = std::make_shared<Connessione>(copia.percorso());
            return RicostruisciRigaPerRiga(sorgente, nuova);
        });
    }
    VerificaIntegrita(copia.percorso());
    std::error_code errore;
    std::filesystem::rename(Percorso(copia.percorso()), Percorso(destinazione), errore);
    if (errore)
        throw ErroreDb(ErroreDb::FileNonApribile, destinazione,
                       QString::fromLocal8Bit(errore.message().c_str()));
    copia.tieni();
    return perse;
}

} // namespace gravo::db
