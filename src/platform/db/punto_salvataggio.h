// A savepoint on a connection: what is written after it is kept by Conferma() and undone when
// the object ends without it. Savepoints nest, so a command may group the writes of helpers
// that group their own. The outermost one begins the transaction holding the write lock
// (BEGIN IMMEDIATE), after waiting up to the connection's busy wait for another writer:
// ErroreDb 3260 naming the file when the wait runs out, 3027 on a file opened read-only.
// However it ends, the transaction that the outermost one began is over: kept, or undone. Its
// commit waits up to a minute for the copies that read the file.
#pragma once

#include <memory>

namespace gravo::db {

class Connessione;

class PuntoSalvataggio {
public:
    explicit PuntoSalvataggio(std::shared_ptr<Connessione> connessione);
    ~PuntoSalvataggio();
    PuntoSalvataggio(const PuntoSalvataggio&) = delete;
    PuntoSalvataggio& operator=(const PuntoSalvataggio&) = delete;

    void Conferma();

private:
    void ConfermaTransazione();

    std::shared_ptr<Connessione> connessione_;
    int numero_;
    // Whether this savepoint began the connection's transaction, rather than nest in one.
    bool apreTransazione_ = false;
    bool concluso_ = false;
};

} // namespace gravo::db
