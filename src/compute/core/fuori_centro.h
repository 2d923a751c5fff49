// Reduction of a ground tie-in: from the known coordinates of the PF and of the trig point and
// the end station's readings to both, the triangle station - PF - trig is solved for the
// station's circle correction (azimuth = circle reading + correction) and the other derived
// quantities of the tie-in.
#pragma once

#include "compute/core/stato_poligonale.h"

#include <optional>

namespace gravo {

// Fills the derived fields of one tie-in. false when the readings do not fit the known points
// (the sine of the angle at the trig point reaches 1 in size): the derived fields are then
// left as they were.
bool RiduciFuoriCentro(EstremoFuoriCentro& estremo);

// Reduces the opening, then the closing tie-in. A tie-in that cannot be reduced stops the
// computation: Errore naming the tie-in, its PF and its trig point.
void CalcolaFuoriCentro(std::array<EstremoFuoriCentro, 2>& estremi);

} // namespace gravo
