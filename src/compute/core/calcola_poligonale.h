// The traverse between two ground tie-ins: leg azimuths carried from the opening orientation,
// mean lengths and height differences of the reciprocal readings (with their tolerance
// messages), the isolated vertices hanging off the traverse, the elevations referred to the
// elevation benchmark, then the closure and compensation (CompensaPoligonale).
//
// Messages and beeps go through the context's interaction; the computation goes on after each.
// A failure that leaves no sound result (a tie-in that cannot be reduced, a zenith angle of 0
// in mode "I", legs of no length) is an Errore naming what failed: the caller stops the command.
#pragma once

#include "compute/core/contesto_calcolo.h"
#include "compute/core/stato_poligonale.h"

#include <optional>

namespace gravo {

// Loads the job's traverse and computes it. nullopt when the job has no traverse station
// (after the message "Numero stazioni insufficente"): nothing is written to the listing.
std::optional<StatoPoligonale> CalcolaPoligonale(const ContestoCalcolo& contesto);

// The computation on a loaded traverse (stations 1 to N, N >= 1): everything after the loaders.
void CalcolaPoligonaleCaricata(StatoPoligonale& stato, const ContestoCalcolo& contesto);

// The first steps of the computation on a loaded traverse: the tie-ins reduced, the legs and
// the isolated vertices with their reciprocal readings; no benchmark, no closure.
void RiduciPoligonale(StatoPoligonale& stato, const ContestoCalcolo& contesto);

// Refers the relative elevations of the stations and isolated vertices to the benchmark: the
// first reading whose description starts with "CQ" or "*CQ" (any case) followed by its known
// elevation. Without one, station 1 gets elevation 100 after the message.
void CercaCaposaldoQuota(StatoPoligonale& stato, const ContestoCalcolo& contesto);

} // namespace gravo
