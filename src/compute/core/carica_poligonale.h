// The loaders of the traverse: the two ground tie-ins, the stations and the isolated vertices,
// read from the open job's tables into a fresh StatoPoligonale.
//
// Database errors reach the caller. A job with more stations (205) or isolated vertices (204)
// than its editors can save is refused with the runtime's "Subscript out of range" (9) before
// anything is computed.
#pragma once

#include "compute/core/stato_poligonale.h"

namespace gravo::db {
class Database;
}

namespace gravo {

inline constexpr int MassimoStazioni = 205;
inline constexpr int MassimoIsolati = 204;

// Table "Fuori_centro": row 1 is the opening tie-in, row 2 the closing one. A missing row is
// the database's "no current record" (3021). Only the read fields are filled.
std::array<EstremoFuoriCentro, 2> CaricaFuoriCentro(const db::Database& lavoro);

// Table "Poligonale" in key order (the order the stations were entered): entries 1 to N of
// the result, entry 0 and entry N + 1 empty. Names trimmed, readings through NormalizzaNumero,
// a Null field as the empty text.
std::vector<StazionePoligonale> CaricaPoligonale(const db::Database& lavoro);

// Table "Vertici_isolati" in key order, as CaricaPoligonale.
std::vector<VerticeIsolato> CaricaVerticiIsolati(const db::Database& lavoro);

// The three loaders in their order, into a fresh state.
StatoPoligonale CaricaStatoPoligonale(const db::Database& lavoro);

} // namespace gravo
