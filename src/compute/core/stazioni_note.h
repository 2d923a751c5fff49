// What the user gives the stations of an unoriented traverse in their own rows of
// "Punti_battuti" (editor "Stazioni Poligonale non Orientata"): the known X in `Distanza`, the
// known Y in `Zh/Disl` and the circle correction in `Azimut`. An empty field reads 0, and 0
// means "not given".
#pragma once

#include "compute/core/stato_poligonale.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace gravo::db {
class Database;
}

namespace gravo {

struct StazioneNota {
    QString nome; // the key's station part, trimmed (upper case, as the keys hold it)
    double x = 0.0;
    double y = 0.0;
    double correzione = 0.0; // gon: azimuth = circle reading + correction
};

// Every station row of the readings table, in key order.
std::vector<StazioneNota> LeggiStazioniNote(const db::Database& lavoro);

// The station row that gives a value to the traverse: the first, in key order, that carries the
// value and names a traverse station (or, where `conVertici`, an isolated vertex); names match
// trimmed and without regard to case.
struct SceltaStazioneNota {
    std::optional<StazioneNota> scelta;
    int candidate = 0; // rows of the traverse that carry the value
    // The first row that carries the value but names no station of the traverse: what a
    // surveyor typed on the wrong station, named in a message when nothing else is found.
    std::optional<StazioneNota> estranea;
};
SceltaStazioneNota ScegliStazioneNota(const std::vector<StazioneNota>& note,
                                      const StatoPoligonale& poligonale, bool conVertici,
                                      const std::function<bool(const StazioneNota&)>& porta);

} // namespace gravo
