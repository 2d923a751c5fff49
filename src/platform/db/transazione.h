// A transaction for a command that writes many rows: it begins when made, Commit() keeps
// what was written, and ending without Commit (a failure thrown through it) undoes it all, so
// a command that fails leaves the database as it was. Transactions nest: an inner one that
// ends without Commit undoes only its own part; nothing is kept before the outermost commits.
//
//     db::Transazione transazione(db);
//     ... AddNew / Update, Execute ...
//     transazione.Commit();
#pragma once

#include <memory>

namespace gravo::db {

class Database;
class PuntoSalvataggio;

class Transazione {
public:
    explicit Transazione(Database& database);
    ~Transazione();
    Transazione(const Transazione&) = delete;
    Transazione& operator=(const Transazione&) = delete;

    void Commit();

private:
    std::unique_ptr<PuntoSalvataggio> punto_;
};

} // namespace gravo::db
