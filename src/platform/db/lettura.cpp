#include "platform/db/lettura.h"

#include "platform/db/connessione.h"
#include "platform/db/database.h"
#include "platform/db/istruzione.h"

#include <QSet>
#include <QtGlobal>
#include <sqlite3.h>

#include <mutex>
#include <utility>

namespace gravo::db {

namespace {

// The connections inside a Lettura, so that the engine's refusal of a write there is said as
// such rather than as a file that may only be read.
struct ConnessioniInLettura {
    std::mutex mutex;
    QSet<const sqlite3*> connessioni;
};

ConnessioniInLettura& InLetturaOra() {
    static ConnessioniInLettura registro;
    return registro;
}

void Segna(sqlite3* db, bool inLettura) {
    ConnessioniInLettura& registro = InLetturaOra();
    const std::lock_guard<std::mutex> tenuto(registro.mutex);
    if (inLettura)
        registro.connessioni.insert(db);
    else
        registro.connessioni.remove(db);
}

ErroreDb ScritturaNonSalvata(const QString& file, const ErroreDb& causa) {
    return ErroreDb::Descritto(
        static_cast<ErroreDb::Numero>(causa.numero()),
        QStringLiteral("Quanto scritto nel database '%1' durante una lettura non è stato salvato, "
                       "e il database è rimasto com'era. %2")
            .arg(file, causa.descrizione()),
        causa.testoSqlite());
}

} // namespace

ErroreDb ScritturaInLettura(const QString& file) {
    return ErroreDb::Descritto(
        ErroreDb::OperazioneNonValida,
        QStringLiteral("Impossibile scrivere nel database '%1' durante una sua lettura: nulla è "
                       "stato scritto.")
            .arg(file),
        QString());
}

bool InLettura(sqlite3* db) {
    ConnessioniInLettura& registro = InLetturaOra();
    const std::lock_guard<std::mutex> tenuto(registro.mutex);
    return registro.connessioni.contains(db);
}

// The engine refuses every write from the pragma on, a statement kept prepared from before
// included, in every build: an assertion would leave the release build to keep the write.
Lettura::Lettura(const Database& database) {
    const std::shared_ptr<Connessione>& connessione = database.connessione_;
    if (!connessione || sqlite3_get_autocommit(connessione->Handle()) == 0)
        return; // closed (each read then says so), or inside a transaction of its own
    connessione->Esegui(QStringLiteral("PRAGMA query_only=1"));
    try {
        connessione->Esegui(QStringLiteral("BEGIN"));
    } catch (...) {
        connessione->Esegui(QStringLiteral("PRAGMA query_only=0"));
        throw;
    }
    connessione->SegnaLettura(true);
    connessione_ = connessione;
    db_ = connessione->Handle();
    Segna(db_, true);
}

// A transaction that only read ends without writing anything: its commit releases the lock and
// cannot fail for want of room or of another copy's consent. One that a failure has already
// ended (the connection closed) is left alone.
Lettura::~Lettura() {
    if (!connessione_)
        return;
    try {
        Concludi(false);
    } catch (...) {
        // Concludi(false) throws only where the connection itself fails: nothing is left open.
    }
}

void Lettura::Fine() {
    if (connessione_)
        Concludi(true);
}

void Lettura::Concludi(bool lanciaSeFallisce) {
    const std::shared_ptr<Connessione> connessione = std::exchange(connessione_, nullptr);
    connessione->SegnaLettura(false);
    Segna(db_, false);
    if (!connessione->Aperta())
        return;
    connessione->Esegui(QStringLiteral("PRAGMA query_only=0"));
    sqlite3* db = connessione->Handle();
    if (sqlite3_get_autocommit(db) != 0)
        return;
    const bool scritta = sqlite3_txn_state(db, nullptr) == SQLITE_TXN_WRITE;
    const QString file = FileDatabase(db);
    try {
        connessione->Esegui(QStringLiteral("COMMIT"));
    } catch (const ErroreDb& e) {
        connessione->AnnullaTransazione();
        if (!scritta)
            return;
        const ErroreDb errore = ScritturaNonSalvata(file, e);
        if (lanciaSeFallisce)
            throw errore;
        qWarning("%s", qUtf8Printable(errore.descrizione()));
    }
}

} // namespace gravo::db
