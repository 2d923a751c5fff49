/*
 * Builds, widens, scales and compares map rectangles, setting the empty one apart where its
 * infinite bounds would spoil the arithmetic.
 */
#include "platform/modello_mappa/rettangolo.h"

#include <algorithm>

namespace gravo {

Rettangolo Rettangolo::Da(double x1, double y1, double x2, double y2) {
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

void Rettangolo::Allarga(const Rettangolo& altro) {
    // An empty rectangle has xMin at plus infinity; widening by that corner would push this xMax
    // to infinity.
    if (altro.Vuoto())
        return;
    Allarga(QPointF(altro.xMin, altro.yMin));
    Allarga(QPointF(altro.xMax, altro.yMax));
}

void Rettangolo::ScalaRettangolo(double fattore) {
    // The centre of an empty rectangle is infinity minus infinity, not a number.
    if (Vuoto())
        return;
    const QPointF c = Centro();
    const double mezzaLarghezza = Larghezza() * fattore / 2;
    const double mezzaAltezza = Altezza() * fattore / 2;
    *this = {c.x() - mezzaLarghezza, c.y() - mezzaAltezza, c.x() + mezzaLarghezza,
             c.y() + mezzaAltezza};
}

bool Rettangolo::Interseca(const Rettangolo& altro) const {
    // Shared edges count as meeting, so the zero-sized box of a point can be found.
    return !Vuoto() && !altro.Vuoto() && xMin <= altro.xMax && altro.xMin <= xMax &&
           yMin <= altro.yMax && altro.yMin <= yMax;
}

bool Rettangolo::Contiene(QPointF punto) const {
    return punto.x() >= xMin && punto.x() <= xMax && punto.y() >= yMin && punto.y() <= yMax;
}

Rettangolo Rettangolo::Espanso(double distanza) const {
    if (Vuoto())
        return *this;
    return {xMin - distanza, yMin - distanza, xMax + distanza, yMax + distanza};
}

} // namespace gravo
