// The work of "Visualizza Poligonale" short of showing the result: the job's traverse computed
// into its result listing <CartellaLavoro>/<NomeLavoro>.out, with the radiated points.
#pragma once

#include <QString>
#include <optional>

namespace gravo {

class Interazione;
struct StatoProgramma;

// The result listing's path for the open job.
QString PercorsoListato(const StatoProgramma& stato);

// Computes the open job's traverse into its result listing, with the status texts of the
// command. Returns the listing's path when it is complete and the viewer is to show it.
// nullopt when the job has no traverse station (the listing then holds two empty lines) or
// when a failure stopped the command: the error box has been shown, the status is "Pronto" and
// the listing holds only the lines written before the failure.
std::optional<QString> ScriviListatoPoligonale(const StatoProgramma& stato,
                                               Interazione& interazione);

} // namespace gravo
