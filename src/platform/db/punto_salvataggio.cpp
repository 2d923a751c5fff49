// Savepoints as SQLite statements; the outermost one is a transaction of its own.
#include "platform/db/punto_salvataggio.h"

#include "platform/db/connessione.h"
#include "platform/db/errore_db.h"
#include "platform/db/giornale_lavoro.h"

#include <sqlite3.h>

#include <chrono>

namespace gravo::db {

namespace {

constexpr std::chrono::seconds AttesaConferma{60};

QString Nome(int numero) {
    return QStringLiteral("gravo_%1").arg(numero);
}

} // namespace

PuntoSalvataggio::PuntoSalvataggio(std::shared_ptr<Connessione> connessione)
    : connessione_(std::move(connessione)), numero_(connessione_->ApriSavepoint()) {
    try {
        sqlite3* db = connessione_->Handle();
        apreTransazione_ = sqlite3_get_autocommit(db) != 0;
        // A read begun as a reader could not always become the writer (see below).
        Q_ASSERT(apreTransazione_ || !connessione_->LetturaInCorso());
        if (!apreTransazione_) {
            connessione_->Esegui(QStringLiteral("SAVEPOINT ") + Nome(numero_));
            return;
        }
        // The transaction takes the write lock as it begins, waiting its turn within the busy
        // wait while another copy of the program writes. A savepoint would begin as a reader,
        // and a reader that another connection's commit has overtaken can never become the
        // writer: its first write would fail at once, however long the wait. SQLite begins
        // even this on a file it opened read-only, so that refusal is said here, before the
        // command has read or written anything.
        if (sqlite3_db_readonly(db, "main") == 1)
            throw RifiutoSolaLettura(FileDatabase(db));
        connessione_->Esegui(QStringLiteral("BEGIN IMMEDIATE"));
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
    if (apreTransazione_) {
        // The transaction is this savepoint's alone: a plain rollback ends it and writes
        // nothing. Rolling back to the savepoint and then releasing it would commit, and a
        // commit needs room in the log even for pages put back as they were: on a full disk it
        // fails and leaves the transaction open, so that the commands after it would write into
        // a transaction that only the job's close ends, by undoing them all.
        connessione_->AnnullaTransazione();
        return;
    }
    connessione_->DopoAnnullamento();
    // Kept prepared, as the savepoint's own statement is: an import refused in the middle pays
    // for no compilation. Neither statement writes to the disk. When one fails all the same, the
    // whole transaction is undone rather than left for its owner to commit half undone: the
    // owner's own commit then fails, its savepoint gone.
    const QString nome = Nome(numero_);
    for (const QString& sql :
         {QStringLiteral("ROLLBACK TO ") + nome, QStringLiteral("RELEASE ") + nome}) {
        int esito = SQLITE_ERROR;
        try {
            sqlite3_stmt* istruzione = connessione_->Preparata(sql);
            esito = sqlite3_step(istruzione);
            sqlite3_reset(istruzione);
        } catch (...) {
        }
        if (esito != SQLITE_DONE) {
            connessione_->AnnullaTransazione();
            return;
        }
    }
}

void PuntoSalvataggio::Conferma() {
    // A commit refused leaves the transaction open: the destructor then ends it.
    if (apreTransazione_)
        ConfermaTransazione();
    else
        connessione_->Esegui(QStringLiteral("RELEASE ") + Nome(numero_));
    concluso_ = true;
    connessione_->ChiudiSavepoint();
}

// A commit writes the file once every copy reading it has ended its read. A read that outlasts
// the engine's wait leaves the transaction open and whole: the commit is asked again, for as
// long as the program's longest read may take (a copy of a large job), rather than undo the
// whole command's work.
void PuntoSalvataggio::ConfermaTransazione() {
    const auto inizio = std::chrono::steady_clock::now();
    for (;;) {
        try {
            connessione_->Esegui(QStringLiteral("COMMIT"));
            return;
        } catch (const ErroreDb&) {
            const bool occupato =
                (sqlite3_extended_errcode(connessione_->Handle()) & 0xff) == SQLITE_BUSY;
            if (!occupato || std::chrono::steady_clock::now() - inizio > AttesaConferma)
                throw;
        }
    }
}

} // namespace gravo::db
