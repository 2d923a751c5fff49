// A transaction for a command that writes many rows: it begins when made, Commit() keeps
// what was written, and ending without Commit (a failure thrown through it) undoes it all, so
// a command that fails leaves the database as it was. Transactions nest: an inner one that
// ends without Commit undoes only its own part; nothing is kept before the outermost commits.
// The outermost one is made only by a command that writes: it takes the database's write lock
// as it begins, waiting its turn while another copy of the program writes the file, and fails
// naming the file, before anything is read or written, when that copy holds it past the wait
// (3260) or when the file may only be read (3027).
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
