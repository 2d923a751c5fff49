#include "platform/db/lettura.h"

#include "platform/db/connessione.h"
#include "platform/db/database.h"

#include <sqlite3.h>

namespace gravo::db {

Lettura::Lettura(const Database& database) {
    const std::shared_ptr<Connessione>& connessione = database.connessione_;
    if (!connessione || sqlite3_get_autocommit(connessione->Handle()) == 0)
        return; // closed (each read then says so), or inside a transaction of its own
    connessione->Esegui(QStringLiteral("BEGIN"));
    connessione->SegnaLettura(true);
    connessione_ = connessione;
}

// A transaction that only read ends without writing anything: its commit releases the lock and
// cannot fail for want of room or of another copy's consent. One that a failure has already
// ended (the connection closed) is left alone.
Lettura::~Lettura() {
    if (connessione_)
        connessione_->SegnaLettura(false);
    if (!connessione_ || !connessione_->Aperta() ||
        sqlite3_get_autocommit(connessione_->Handle()) != 0)
        return;
    try {
        connessione_->Esegui(QStringLiteral("COMMIT"));
    } catch (...) {
        connessione_->AnnullaTransazione();
    }
}

} // namespace gravo::db
