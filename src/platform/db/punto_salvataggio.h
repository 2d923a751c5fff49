// A savepoint on a connection: what is written after it is kept by Conferma() and undone when
// the object ends without it. Savepoints nest, so a command may group the writes of helpers
// that group their own.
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
    std::shared_ptr<Connessione> connessione_;
    int numero_;
    bool concluso_ = false;
};

} // namespace gravo::db
