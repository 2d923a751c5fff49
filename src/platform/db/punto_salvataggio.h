// A savepoint on a connection: what is written after it is kept by Conferma() and undone when
// the object ends without it. Savepoints nest, so a command may group the writes of helpers
// that group their own. The outermost one begins the transaction holding the write lock
// (BEGIN IMMEDIATE), after waiting up to the connection's busy wait for another writer:
// ErroreDb 3260 naming the file when the wait runs out, 3027 on a file opened read-only.
// However it ends, the transaction that the outermost one began is over: kept, or undone. Its
// commit waits for the copies that read the file, shown through the hook of
// attesa_salvataggio.h and at most LimiteAttesaSalvataggio(); a wait given up or run out is
// ErroreDb 3260 saying that nothing was written. Inside a Lettura nothing begins: ErroreDb
// 3219 (ScritturaInLettura).
#pragma once

#include <memory>

struct sqlite3;

namespace gravo::db {

class Connessione;

// A write keeps its pages in memory up to about 256 MiB, whatever the file's page size: spilled
// into the file, they would keep every other copy from reading it for the rest of the write
// (told the job is in use). Only a larger write spills, so that no import's memory grows
// without end. For a connection just opened.
void LimitaPagineInMemoria(sqlite3* db);

class PuntoSalvataggio {
public:
    explicit PuntoSalvataggio(std::shared_ptr<Connessione> connessione);
    ~PuntoSalvataggio();
    PuntoSalvataggio(const PuntoSalvataggio&) = delete;
    PuntoSalvataggio& operator=(const PuntoSalvataggio&) = delete;

    void Conferma();

private:
    void ConfermaTransazione();
    // Ends the transaction by undoing it.
    void Annulla();
    // The connection's own wait for a lock (attesa_lettura.h), as it was before this
    // transaction began.
    void RipristinaAttesaBlocco();

    std::shared_ptr<Connessione> connessione_;
    int numero_;
    // Whether this savepoint began the connection's transaction, rather than nest in one.
    bool apreTransazione_ = false;
    bool concluso_ = false;
};

} // namespace gravo::db
