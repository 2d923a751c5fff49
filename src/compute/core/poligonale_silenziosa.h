// The traverse between the two ground tie-ins computed silently, for the readings taken back
// from the drawing: no listing, no message, no tolerance check, no elevation benchmark. Its
// product is the position of every station and isolated vertex after the angular compensation
// and before the linear one.
#pragma once

#include "compute/core/stato_poligonale.h"

#include <QString>
#include <optional>
#include <vector>

namespace gravo::db {
class Database;
}

namespace gravo {

struct PosizioniStazioni {
    // The traverse records after the computation, with the linear compensation applied.
    StatoPoligonale poligonale;
    // Metres, X north and Y east, after the angular compensation only. Entries 1 to N are the
    // stations and N + 1 the closing PF, entry 0 unused; the isolated vertices follow the order
    // of poligonale.Isolati.
    std::vector<double> XStazione;
    std::vector<double> YStazione;
    std::vector<double> XIsolato;
    std::vector<double> YIsolato;
};

// nullopt when the traverse cannot be computed: the opening trig point at X = 0 and Y = 0, or
// no traverse station. A failure inside the computation (a tie-in that does not fit its known
// points, a zenith angle of 0 in mode "I", legs of no length) is an Errore for the caller.
std::optional<PosizioniStazioni> CalcolaCoordinateStazioni(const db::Database& lavoro,
                                                           const QString& modoCalcolo);

// The whole traverse computation (elevations from the benchmark, closure and compensation) with
// its messages dropped unseen, for a print that only needs its results: nullopt when it cannot
// be computed (as above). A failure inside the computation is an Errore for the caller.
std::optional<StatoPoligonale> PoligonaleCalcolataInSilenzio(const db::Database& lavoro,
                                                             const QString& modoCalcolo);

} // namespace gravo
