// The off-centre reduction as the tie-in editor shows it beside its boxes: the seven input
// texts of the shown tie-in reduced onto its two known points, with the same reduction as the
// traverse computation (RiduciFuoriCentro), and the eight values as the labels show them.
#pragma once

#include "compute/core/stato_poligonale.h"

#include <QString>
#include <array>

namespace gravo {

inline constexpr int NumeroValoriFuoriCentro = 8;

// The captions of the eight values, in the order of AggiornaFuoriCentro's result.
inline constexpr std::array<const char*, NumeroValoriFuoriCentro> DidascalieFuoriCentro = {
    "DELTA Y : ",   "DELTA X : ",           "DEVE ESSERE : ", "DISTANZA : ",
    "ECCENTRICITA' : ", "ANGOLO AL VERTICE : ", "EPSILON : ",     "CORREZIONE ANGOLARE : ",
};

// What every value label shows before the first reduction.
inline constexpr auto ValoreFuoriCentroIniziale = "0.000";
// What the angle at the orientation point and the correction show when the eccentricity and
// the angle at the station do not fit the distance between the two points: zeros would read as
// a valid tie-in without correction.
inline constexpr auto FuoriCentroNonCalcolabile = "non calcolabile";

// The texts of the boxes X Trig, X PF, Y Trig, Y PF, Hz PF, Hz Trig and Distanza dal PF, in
// this order; each is read as its leading number ("," or "." as decimal point, 0 when there is
// none).
using CaselleFuoriCentro = std::array<QString, 7>;

// Writes the inputs and the derived values of `estremo` and gives the eight label texts: DELTA
// Y, DELTA X, azimuth and distance support point -> orientation point, eccentricity, angle at
// the station, angle at the orientation point and orientation correction, each with four
// decimals right-aligned in 12 characters ("." as decimal point, a wider number written whole).
// A tie-in that cannot be reduced still shows the first six values, which do not depend on the
// triangle closing, and gives FuoriCentroNonCalcolabile for the last two; of the derived values
// the coordinate differences, the circle difference, the azimuth and the distance are written,
// the others are left as they were.
std::array<QString, NumeroValoriFuoriCentro> AggiornaFuoriCentro(EstremoFuoriCentro& estremo,
                                                                 const CaselleFuoriCentro& caselle);

} // namespace gravo
