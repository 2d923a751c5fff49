// A rectangle of the map in metres: horizontal = cadastral Y (east), vertical = X (north). The
// map's extents, a layer's extent and a feature's box are rectangles. A rectangle is empty until
// a point widens it.
#pragma once

#include <QPointF>
#include <algorithm>
#include <limits>

namespace gravo {

struct Rettangolo {
    double xMin = std::numeric_limits<double>::infinity();
    double yMin = std::numeric_limits<double>::infinity();
    double xMax = -std::numeric_limits<double>::infinity();
    double yMax = -std::numeric_limits<double>::infinity();

    static Rettangolo Da(double x1, double y1, double x2, double y2);

    bool Vuoto() const { return !(xMin <= xMax && yMin <= yMax); }
    double Larghezza() const { return Vuoto() ? 0 : xMax - xMin; }
    double Altezza() const { return Vuoto() ? 0 : yMax - yMin; }
    QPointF Centro() const { return {(xMin + xMax) / 2, (yMin + yMax) / 2}; }

    // Inline: a layer's features widen their boxes by every vertex they have.
    void Allarga(QPointF punto) {
        xMin = std::min(xMin, punto.x());
        yMin = std::min(yMin, punto.y());
        xMax = std::max(xMax, punto.x());
        yMax = std::max(yMax, punto.y());
    }
    void Allarga(const Rettangolo& altro);
    // The same centre, width and height multiplied by `fattore` (0.5 halves the area shown).
    void ScalaRettangolo(double fattore);
    bool Interseca(const Rettangolo& altro) const;
    bool Contiene(QPointF punto) const;
    // Grown by `distanza` on every side.
    Rettangolo Espanso(double distanza) const;

    bool operator==(const Rettangolo&) const = default;
};

} // namespace gravo
