// Closure and compensation of the traverse between two ground tie-ins: the angular closure on
// the closing tie-in's known azimuth, spread evenly over the N + 2 angles; the partials of the
// legs; the linear closure on the difference of the two PF, spread over the legs in proportion
// to their lengths; the coordinates of the stations and of the isolated vertices.
//
// Closures beyond tolerance are announced (beep and message) and the computation goes on.
// Legs of no total length cannot be compensated: Errore, after the closure lines are listed.
#pragma once

#include "compute/core/contesto_calcolo.h"
#include "compute/core/stato_poligonale.h"

namespace gravo {

// Runs on a traverse whose legs (AzimutLato, LatoMedio) and elevations are computed.
void CompensaPoligonale(StatoPoligonale& stato, const ContestoCalcolo& contesto);

// The angular closure error of a traverse: the azimuth PF -> trig of the closing tie-in as
// the traverse carries it, less the one the known points give, folded into (-200, 200].
double ErroreAngolare(const StatoPoligonale& stato);

// The angular tolerance, gon, for N stations: 0.04 x the root of N + 2.
double TolleranzaAngolare(int numeroStazioni);
// The linear tolerance, metres, for legs of the given total length: 0.08 x its root.
double TolleranzaLineare(double sommaLati);

// The partials of legs 1 to N + 1 (as ParzialeX or ParzialeY) moved onto a known total: each
// moves by the closure error in proportion to its length, so that their sum equals `totale`.
// Fills the change of each partial's size and the compensated partial.
struct CompensazioneAsse {
    double errore = 0.0; // positive when the partials run longer than the total, in its sense
    std::vector<double> compensazioni;
    std::vector<double> compensati;
};
CompensazioneAsse CompensaAsse(const std::vector<double>& parziali,
                               const std::vector<double>& lunghezze, double sommaLati,
                               double totale);

} // namespace gravo
