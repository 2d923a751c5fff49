// The shapes of a drawing as the map draws them, in the drawing's own coordinates: arcs,
// circles and ellipses as polylines of as many sides as their share of a 72-sided circle,
// polylines with their bulged sides, a hatch's boundary paths.
#pragma once

#include <QPointF>
#include <utility>
#include <vector>

namespace gravo {

// A shape of one or more parts; `pieno` when it is to be filled (a solid, a solid hatch).
struct FormaDisegno {
    std::vector<std::vector<QPointF>> parti;
    bool pieno = false;
};

// A counter-clockwise arc from `inizio` to `fine` degrees (a whole turn when they meet).
std::vector<QPointF> Arco(QPointF centro, double raggio, double inizio, double fine);

// A whole circle, closed exactly.
std::vector<QPointF> Cerchio(QPointF centro, double raggio);

// An ellipse's arc: centre, the end of its major axis from the centre, the minor axis's share
// of the major one, and the start and end parameters in radians (counter-clockwise).
std::vector<QPointF> Ellisse(QPointF centro, QPointF asse, double rapporto, double inizio,
                             double fine);

// A polyline's vertex with the bulge of the side that leaves it: the tangent of a quarter of
// the arc's angle, positive counter-clockwise, 0 for a straight side.
struct Vertice {
    QPointF punto;
    double bulge = 0;
};

// The polyline's points, each bulged side as an arc; a closed one (of three vertices or
// more) ends with its closing side.
std::vector<QPointF> Polilinea(const std::vector<Vertice>& vertici, bool chiusa);

// A HATCH from its pairs (code, value; the values the boundary needs read as numbers, any
// other 0): each boundary path a closed part (polyline paths with their bulges; edge paths of
// lines, arcs and elliptic arcs, a spline by its control points), filled when the hatch is a
// solid fill (70).
FormaDisegno ContornoTratteggio(const std::vector<std::pair<int, double>>& coppie);

} // namespace gravo
