// The unoriented traverse: stations of "Poligonale" not tied to ground tie-ins, so neither closed
// nor compensated. Its orientation comes from the circle correction the user gives one station
// of the traverse, its position from the known coordinates of one station or isolated vertex
// (both in their station rows of "Punti_battuti").
//
// The legs are reduced as in the traverse between tie-ins (mean of the reciprocal readings,
// tolerance messages, each after a beep); the stations are laid out from station 1 at
// (1000, 1000), the isolated vertices carried along, the elevations referred to the benchmark,
// and the whole figure moved onto the known coordinates (CoordinateStazioni).
//
// The orientation: every station's circle correction follows from the first one by the angles
// measured at the stations. The station whose correction is given (the first station row in key
// order that carries one and names a traverse station) keeps exactly that correction, and the
// others follow from it; a correction given only on stations outside the traverse is named in a
// message and not used (the traverse then counts station 1's circle as oriented).
#pragma once

#include "compute/core/contesto_calcolo.h"
#include "compute/core/stato_poligonale.h"

#include <optional>

namespace gravo {

// Loads the job's traverse and computes it, writing to the listing (when the context has one)
// the orientation note and the block of station coordinates. nullopt when the job has no
// traverse station, after the message "Numero stazioni insufficente". A result that cannot be
// computed (a zenith angle of 0 in mode "I") is an Errore naming the leg.
std::optional<StatoPoligonale> CalcolaPoligonaleNonOrientata(const ContestoCalcolo& contesto);

} // namespace gravo
