// The repair of a damaged database: every table read back row by row into a new file, each
// row that cannot be read skipped, and the count of what was lost kept by table.
#pragma once

#include <QString>
#include <memory>
#include <vector>

namespace gravo::db {

class Connessione;

// The rows of one table that a repair could not read back. `righe` is exact when an index of
// the table lists them; otherwise it counts the key values of the unreadable stretch
// (`alPiu`: at most that many, since deleted rows leave gaps among them), and `ignote` says
// that the stretch ran to the table's end with no way to know how far.
struct RighePerse {
    QString tabella;
    qint64 righe = 0;
    bool alPiu = false;
    bool ignote = false;
};

// Copies the schema (tables with their fields, indexes and counters) and every readable row
// of `sorgente` into the empty database `nuova`; gives the tables that lost rows, in
// alphabetical order. A failure to read the schema itself, or to write, throws ErroreDb.
std::vector<RighePerse> RicostruisciRigaPerRiga(Connessione& sorgente,
                                                const std::shared_ptr<Connessione>& nuova);

} // namespace gravo::db
