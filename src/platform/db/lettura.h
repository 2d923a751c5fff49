// A read of many rows in one read transaction: the file is locked for reading once for all of
// them, rather than once for every row that a look-up or a move reads, and they all come from
// one moment, whoever writes the file meanwhile. Within the rollback journal each read outside
// a transaction locks the file, looks for a journal and checks the header again: a walk of many
// rows pays that for each. A writer's commit in another copy waits for the read to end, so it
// holds no window, no question and no wait for the user; nothing is written within it. Inside
// a transaction already begun (a command that writes) it does nothing.
//
//     db::Lettura lettura(db);
//     for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) ...
#pragma once

#include <memory>

namespace gravo::db {

class Connessione;
class Database;

class Lettura {
public:
    explicit Lettura(const Database& database);
    ~Lettura();
    Lettura(const Lettura&) = delete;
    Lettura& operator=(const Lettura&) = delete;

private:
    std::shared_ptr<Connessione> connessione_;
};

} // namespace gravo::db
