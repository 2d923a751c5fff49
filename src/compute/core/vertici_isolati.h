// The isolated vertices of a traverse: which station or vertex each is launched from, the
// order they can be computed in, and their coordinates once the traverse is compensated.
#pragma once

#include "compute/core/contesto_calcolo.h"
#include "compute/core/stato_poligonale.h"

namespace gravo {

// Finds the launching station of every isolated vertex (a traverse station first, else an
// isolated vertex, by name) and orders the vertices so that each comes after the vertex it is
// launched from; the list order is kept wherever it allows that. A vertex whose launching name
// is neither a station nor a vertex that can be computed before it (launched from itself, a
// circle of vertices) is named in a message and left out. Fills stato.Lanci.
void OrdinaVerticiIsolati(StatoPoligonale& stato, const ContestoCalcolo& contesto);

// Azimuth, coordinates and circle correction of every isolated vertex, from the compensated
// coordinates of its launching station and that station's azimuth before the angular
// compensation; writes the vertex lines of the listing.
void CoordinateVerticiIsolati(StatoPoligonale& stato, const ContestoCalcolo& contesto);

} // namespace gravo
