// The button "&Elabora" of the workspace's tab "DXF": the survey sketch of the book in the grid
// `Lavori` and the points of `CoordPreg`, drawn with the tab's six parameters into the job's
// drawing <job>.dxf (schema_rilievo.h).
#pragma once

namespace gravo {

class Interazione;
class Pregeo8;
struct StatoProgramma;

void ElaboraSchemaDxf(Pregeo8& finestra, StatoProgramma& stato, Interazione& interazione);

// Gives the button its command.
void AttivaElaboraDxf(Pregeo8& finestra, StatoProgramma& stato, Interazione& interazione);

} // namespace gravo
