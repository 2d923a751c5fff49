// A read of many rows in one read transaction: the file is locked for reading once for all of
// them, rather than once for every row that a look-up or a move reads, and they all come from
// one moment, whoever writes the file meanwhile. Within the rollback journal each read outside
// a transaction locks the file, looks for a journal and checks the header again: a walk of many
// rows pays that for each. A writer's commit in another copy waits for the read to end, so it
// holds no window, no question and no wait for the user. Nothing is written within it: the
// engine refuses every write there (query_only), and the layer says so, ErroreDb 3219 naming
// the file (ScritturaInLettura), in every build. Inside a transaction already begun (a command
// that writes) it does nothing.
//
//     db::Lettura lettura(db);
//     for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) ...
#pragma once

#include "platform/db/errore_db.h"

#include <memory>

struct sqlite3;

namespace gravo::db {

class Connessione;
class Database;

class Lettura {
public:
    explicit Lettura(const Database& database);
    ~Lettura();
    Lettura(const Lettura&) = delete;
    Lettura& operator=(const Lettura&) = delete;

    // Ends the read now. Should its transaction have been written all the same (something that
    // went round the engine's refusal), it is committed, and a commit that fails is thrown
    // (ErroreDb naming the file and the cause) once the transaction is undone: its writes are
    // lost, and the caller must say so. The destructor, which cannot throw, leaves only a
    // note on the standard error.
    void Fine();

private:
    void Concludi(bool lanciaSeFallisce);

    std::shared_ptr<Connessione> connessione_;
    sqlite3* db_ = nullptr;
};

// The refusal of a write inside a Lettura, naming the database file.
ErroreDb ScritturaInLettura(const QString& file);

// Whether the connection is inside a Lettura, where the engine refuses every write.
bool InLettura(sqlite3* db);

} // namespace gravo::db
