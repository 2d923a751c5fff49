// The lines and labels drawn on layer "LN" of the job drawing, gathered into stars (lines that
// leave one station), and the geometry that turns a drawn line into a polar reading from its
// station: the stretch of a star onto the computed station, azimuth and distance, and the
// circle reading on the station's orientation.
//
// Drawing axes as everywhere: x carries the survey Y (east), y the survey X (north). Points
// are compared exactly in ten-thousandths, so a label names a point only when it agrees with
// it to four decimals.
#pragma once

#include "compute/core/coppie_dxf.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace gravo {

struct LineaDisegno {
    PuntoDisegno inizio;
    PuntoDisegno fine;
};

// Lines that meet at one point, the centre. Every line starts at the centre, in drawn order;
// a star of one line keeps its drawn direction, its centre the line's start.
struct Stella {
    std::vector<LineaDisegno> linee;

    PuntoDisegno centro() const { return linee.front().inizio; }
};

// A text: its insertion point and its text trimmed, upper case, blank-padded or cut to 16.
struct Etichetta {
    PuntoDisegno posizione;
    QString testo;
};

struct DisegnoLetture {
    std::vector<Stella> stelle;
    std::vector<Etichetta> etichette;
};

inline constexpr auto LayerLetture = "LN";

// What the drawing alone cannot tell about the stars' centres. `stazioni`: the names of the
// job's traverse stations and isolated vertices, trimmed and upper case; a point whose label
// is one of them is preferred as a centre. `chiedi`, when set, settles a tie that remains: it
// is given the labels of the points in question (a point without label by its coordinates)
// and the one asked about, and answers whether that one is the station.
struct SceltaCentri {
    QStringList stazioni;
    std::function<bool(const QStringList& punti, const QString& punto)> chiedi;
};

// The LINE and TEXT entities of layer "LN" as oriented stars and labels. A line belongs to a
// star only through the star's centre: centres are taken one at a time among the points where two
// lines or more of those not yet taken meet: first the one with most lines out to points of no
// other line (a station's lines run out to new points), then the one labelled as a station or
// vertex of the job, then with most lines, then the one drawn first; the centre takes every
// line that ends there. Two stations sighting the same two points and nothing else meet all
// four at two lines each: without the job's names the points would become the centres. The two
// ends of one line that are still alike (both labelled as stations, or neither) are asked
// about, one at a time, the last taken without a question; with no one to ask, the first by
// its coordinates. Lines that meet no other are stars of one line.
// Stars come in the order of their first line. At a point already labelled the later text is
// ignored.
DisegnoLetture RaccogliStelle(const std::vector<EntitaDxf>& entita,
                              const SceltaCentri& scelta = {});

// The first label at the point, or null.
const Etichetta* EtichettaIn(const std::vector<Etichetta>& etichette, PuntoDisegno punto);

// The stretch of a star about the opening PF, axis by axis, that carries its drawn centre onto
// the computed station (xStazione north, yStazione east). nullopt when the centre lies on the
// PF's x or y and leaves no divisor.
struct ScalaStella {
    double x = 1.0; // along the drawing's x (east)
    double y = 1.0; // along the drawing's y (north)
};
std::optional<ScalaStella> CalcolaScala(PuntoDisegno centro, double xStazione, double yStazione,
                                        double xPF, double yPF);

// The line moved with the star: its start onto the station, its end stretched by the scale.
LineaDisegno Riscala(const LineaDisegno& linea, ScalaStella scala, double xStazione,
                     double yStazione);

// Azimuth (gon, 0 to 400, 0 along +y) and horizontal distance of a line, start to end. A line
// along x has 100 towards +x and 300 towards -x; a line of no length 300 and distance 0.
struct LetturaPolare {
    double azimut = 0.0;
    double distanza = 0.0;
};
LetturaPolare LetturaLinea(const LineaDisegno& linea);

// The circle reading of an azimuth on a station's circle correction, in ten-thousandths of a
// gon: the azimuth rounded to four decimals plus the correction, brought into 0 to 400 (400
// itself stays).
std::int64_t LetturaCerchio(double azimut, std::int64_t correzione);

} // namespace gravo
