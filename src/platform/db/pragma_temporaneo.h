// A setting of a connection (a PRAGMA with a whole number) changed for the span of one bulk copy
// and put back as it was afterwards, also when the copy fails.
#pragma once

#include <QByteArray>
#include <QtGlobal>

struct sqlite3;

namespace gravo::db {

class PragmaTemporaneo {
public:
    // Reads `nome` on the main database of `db`, then sets it to `valore`. Throws ErroreDb where
    // the engine refuses either.
    PragmaTemporaneo(sqlite3* db, const char* nome, qint64 valore);
    ~PragmaTemporaneo();
    PragmaTemporaneo(const PragmaTemporaneo&) = delete;
    PragmaTemporaneo& operator=(const PragmaTemporaneo&) = delete;

private:
    sqlite3* db_;
    QByteArray nome_;
    qint64 prima_ = 0;
};

} // namespace gravo::db
