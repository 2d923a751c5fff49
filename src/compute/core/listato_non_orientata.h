// The work of "Visualizza Poligonale non Orientata" short of showing the result: the job's
// unoriented traverse computed into its result listing <CartellaLavoro>/<NomeLavoro>.out, in the
// unoriented layout (first line "POLIGONALE NON ORIENTATA"), with the radiated points and the
// file PUNTI of the program folder.
#pragma once

#include <QString>
#include <optional>

namespace gravo {

class Interazione;
struct StatoProgramma;

// Returns the listing's path when it is complete and the viewer is to show it. nullopt when the
// job has no traverse station (the listing then holds the marker and three empty lines) or when
// a failure stopped the command: the error box has been shown, the status is "Pronto" and the
// listing holds only the lines written before the failure.
std::optional<QString> ScriviListatoPoligonaleNonOrientata(const StatoProgramma& stato,
                                                           Interazione& interazione);

} // namespace gravo
