// The repair of a damaged database: every table read back row by row into a new file, each
// row that cannot be read skipped, and the count of what was lost kept by table. What other
// programs keep in the file (their tables, indexes, views and triggers) comes along as they
// made it.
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
// `nonRiportato`: an object of another program's (`genere` says which kind, `tabella` names it)
// that the new file would not take, so that it is missing whole, with its rows where it is a
// table.
struct RighePerse {
    enum class Genere { Tabella, Indice, Vista, Trigger };
    QString tabella;
    qint64 righe = 0;
    bool alPiu = false;
    bool ignote = false;
    bool nonRiportato = false;
    Genere genere = Genere::Tabella;
};

// Copies the schema (tables with their fields, indexes and counters) and every readable row
// of `sorgente` into the empty database `nuova`: the program's tables (those the layer keeps
// definitions of) made by the layer, every other object as RiportaEstranei carries it. Gives
// the tables that lost rows and the objects not carried over, in alphabetical order. A
// failure to read the schema itself, or to write, throws ErroreDb.
std::vector<RighePerse> RicostruisciRigaPerRiga(Connessione& sorgente,
                                                const std::shared_ptr<Connessione>& nuova);

// Carries into `nuova` what `sorgente` holds beside the tables that `nuova` has already (those
// the program made with its own schema): every other table made again by its own SQL text in
// the file's schema, with its rows as the engine stores them (and the layer's definitions of
// it, where the layer has some), then every index, view and trigger that is not the program's,
// made once the rows are in. Runs inside the caller's transaction on `nuova`. Gives the tables
// that lost rows and the objects that the new file would not take; a failure to write throws.
std::vector<RighePerse> RiportaEstranei(Connessione& sorgente, Connessione& nuova);

} // namespace gravo::db
