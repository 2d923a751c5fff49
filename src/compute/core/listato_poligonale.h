// The work of "Visualizza Poligonale" short of showing the result: the job's traverse computed
// into its result listing <CartellaLavoro>/<NomeLavoro>.out, with the radiated points.
#pragma once

#include "platform/testo/file_testo.h"

#include <QString>
#include <functional>
#include <optional>

namespace gravo {

class Interazione;
class ListatoRisultati;
struct StatoProgramma;

// The result listing's path for the open job.
QString PercorsoListato(const StatoProgramma& stato);

// The most a result listing may hold: a few lines for each point of the largest survey, far
// below a file that would only keep its reader busy (a sparse file of gigabytes at its name).
inline constexpr LimitiTesto LimitiListato{qint64{64} << 20, 1'000'000};

// What a listing command computes into the open listing; false when there was nothing to
// compute. A failure is an Errore.
using CalcoloListato = std::function<bool(const StatoProgramma&, Interazione&, ListatoRisultati&)>;

// Runs `calcolo` into the open job's result listing and keeps what it wrote, also after a
// failure (so the file never holds an earlier run's result). The computation writes into a
// folder of the command's own (CartellaComando); the listing takes its place in the job's
// folder once the computation is over, so that nothing of the command stands there while it
// waits at its messages, fails or is cut short. Returns the listing's path when
// the computation is complete; nullopt when there was nothing to compute or when a failure
// stopped it: the error box has been shown and the status is "Pronto". A job whose files this
// account may not make (VerificaFileDelLavoro) is refused so before the listing is touched.
std::optional<QString> ScriviListato(const StatoProgramma& stato, Interazione& interazione,
                                     const CalcoloListato& calcolo);

// Computes the open job's traverse into its result listing, with the status texts of the
// command. Returns the listing's path when it is complete and the viewer is to show it.
// nullopt when the job has no traverse station (the listing then holds two empty lines) or
// when a failure stopped the command: the error box has been shown, the status is "Pronto" and
// the listing holds only the lines written before the failure.
std::optional<QString> ScriviListatoPoligonale(const StatoProgramma& stato,
                                               Interazione& interazione);

} // namespace gravo
