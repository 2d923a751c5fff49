// Puts an unoriented traverse, laid out in a local frame, onto the known coordinates of one of
// its stations: every station and isolated vertex moves by the same offset, with no rotation and
// no change of scale.
//
// The reference is the first station row of "Punti_battuti" (key order) that carries a known X
// or Y other than 0 and names a traverse station or an isolated vertex (trimmed, any letter
// case). Known coordinates given only on other stations move nothing and are named in a
// message. With a listing in the context, the block of the computed station coordinates is
// written: heading, one line per station, an empty line, one line per isolated vertex.
#pragma once

#include "compute/core/contesto_calcolo.h"
#include "compute/core/stato_poligonale.h"

namespace gravo {

void CoordinateStazioni(StatoPoligonale& stato, const ContestoCalcolo& contesto);

} // namespace gravo
