// Transactions as savepoints of the database's connection.
#include "platform/db/transazione.h"

#include "platform/db/database.h"
#include "platform/db/punto_salvataggio.h"

namespace gravo::db {

Transazione::Transazione(Database& database) {
    database.Aperta();
    punto_ = std::make_unique<PuntoSalvataggio>(database.connessione_);
}

Transazione::~Transazione() = default;

void Transazione::Commit() {
    punto_->Conferma();
}

} // namespace gravo::db
