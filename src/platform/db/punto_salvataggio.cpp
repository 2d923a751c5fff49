// Savepoints as SQLite statements.
#include "platform/db/punto_salvataggio.h"

#include "platform/db/connessione.h"

#include <sqlite3.h>

namespace gravo::db {

namespace {

QString Nome(int numero) {
    return QStringLiteral("gravo_%1").arg(numero);
}

} // namespace

PuntoSalvataggio::PuntoSalvataggio(std::shared_ptr<Connessione> connessione)
    : connessione_(std::move(connessione)), numero_(connessione_->ApriSavepoint()) {
    try {
        connessione_->Esegui(QStringLiteral("SAVEPOINT ") + Nome(numero_));
    } catch (...) {
        connessione_->ChiudiSavepoint();
        throw;
    }
}

PuntoSalvataggio::~PuntoSalvataggio() {
    if (concluso_)
        return;
    connessione_->ChiudiSavepoint();
    if (!connessione_->Aperta())
        return;
    // Undoing cannot fail on a healthy connection; on a broken one SQLite has already rolled the
    // transaction back, and a destructor has no way to report more.
    connessione_->DopoAnnullamento();
    // Kept prepared, as the savepoint's own statement is: an import refused in the middle pays
    // for no compilation. As one text of both would, a step that fails skips the rest.
    const QString nome = Nome(numero_);
    for (const QString& sql :
         {QStringLiteral("ROLLBACK TO ") + nome, QStringLiteral("RELEASE ") + nome}) {
        sqlite3_stmt* istruzione = nullptr;
        try {
            istruzione = connessione_->Preparata(sql);
        } catch (...) {
            return;
        }
        const int esito = sqlite3_step(istruzione);
        sqlite3_reset(istruzione);
        if (esito != SQLITE_DONE)
            return;
    }
}

void PuntoSalvataggio::Conferma() {
    connessione_->Esegui(QStringLiteral("RELEASE ") + Nome(numero_));
    concluso_ = true;
    connessione_->ChiudiSavepoint();
}

} // namespace gravo::db
