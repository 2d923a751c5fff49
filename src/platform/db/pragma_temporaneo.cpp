/*
 * Holds a connection's setting at another value for the lifetime of an object. The constructor
 * saves the present value before setting the new one, and the destructor writes it back, so the
 * connection must still be open then.
 */
#include "platform/db/pragma_temporaneo.h"

#include "platform/db/istruzione.h"

#include <QString>
#include <sqlite3.h>

namespace gravo::db {

namespace {

bool Imposta(sqlite3* db, const QByteArray& nome, qint64 valore) {
    const QByteArray sql = "PRAGMA " + nome + " = " + QByteArray::number(valore);
    return sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

} // namespace

PragmaTemporaneo::PragmaTemporaneo(sqlite3* db, const char* nome, qint64 valore)
    : db_(db), nome_(nome) {
    const QByteArray lettura = "PRAGMA " + nome_;
    sqlite3_stmt* istruzione = nullptr;
    int rc = sqlite3_prepare_v2(db_, lettura.constData(), -1, &istruzione, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(istruzione);
        if (rc == SQLITE_ROW) {
            prima_ = sqlite3_column_int64(istruzione, 0);
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(istruzione);
    if (rc != SQLITE_OK || !Imposta(db_, nome_, valore))
        LanciaErroreSqlite(db_, sqlite3_errcode(db_),
                           QString::fromUtf8(sqlite3_db_filename(db_, "main")));
}

PragmaTemporaneo::~PragmaTemporaneo() {
    // The result is dropped: a destructor may run during an exception.
    Imposta(db_, nome_, prima_);
}

} // namespace gravo::db
