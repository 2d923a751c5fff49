// The terrain model that the contour and volume commands work on: the job drawing's TRI lines
// made into edges and triangles, shown in the graphic window as they are built.
#pragma once

#include "terrain/core/modello_terreno.h"

#include <optional>

namespace gravo {

class Grafica;
class Interazione;
struct StatoProgramma;

// The model of the job drawing, or none when the drawing has no TRI line ("Linee
// insufficenti") or its lines close no triangle ("Triangoli insufficenti"): the user then
// hears a beep and reads why. Triangles left out (holding another's corner) are named by their
// centroids, overlapping ones by their numbers, and the model is still given.
// Throws Errore when the drawing cannot be read or a file written.
std::optional<ModelloTerreno> ModelloDelDisegno(StatoProgramma& stato, Interazione& interazione,
                                                Grafica& grafica);

} // namespace gravo
