// The geometric core of sections and profiles: a plan line (a LINE, or the segments of a
// polyline) cut by the triangles of the terrain model into one piece per crossed triangle,
// the repeated pieces dropped, the pieces joined into section lines point by point and each
// section line turned to start at the end nearer to the line's first point.
//
// Every point that leaves here is a PuntoSezione: x, y and z in whole ten-thousandths of a
// metre, each written as plain decimal text (a blank or "-", then the digits) right-aligned in
// 10 characters, 30 characters in all. Pieces and section lines are compared and joined as
// these texts, so points computed from the two triangles on either side of an edge meet
// exactly when they agree to a ten-thousandth of a metre. A section line (CatenaSezione) is
// its points' texts one after the other.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace gravo {

class Interazione;

namespace testi_sezioni {
inline constexpr auto FuoriLimite =
    "La coordinata o quota %1 m non entra nei 10 caratteri di un punto di sezione: sono "
    "ammessi valori da -99999.9999 a 214748.3647 m, le coordinate contate dall'angolo in basso "
    "a sinistra del modello";
} // namespace testi_sezioni

inline constexpr int LunghezzaPuntoSezione = 30;
inline constexpr int CampoPuntoSezione = 10;

// A value in whole ten-thousandths of a metre, rounded to the nearest (a half to the even
// neighbour). Throws Errore 6 naming the value and the limits when it does not fit the
// 10-character field: beyond 32 bits, or negative with more than nine digits, where the sign
// would be cut off.
std::int32_t DecimillesimiSezione(double metri);
QString PuntoSezione(double x, double y, double z);
// Coordinate c (0 x, 1 y, 2 z) of point p of a section line, in metres.
double CoordinataSezione(const QString& catena, int punto, int coordinata);
inline int PuntiCatena(const QString& catena) {
    return static_cast<int>(catena.size()) / LunghezzaPuntoSezione;
}

// Rounded to `decimali` decimals, halves to the even neighbour.
double Arrotonda(double valore, int decimali);

struct PuntoPiano {
    double x = 0.0;
    double y = 0.0;
};

// Where the line through p1 and p2 crosses the line through a and b; nothing when the two are
// parallel (also when they lie on one line). With `dyMinimo` a vertical difference of 0 is
// taken as 0.00001 in the slopes, so that a horizontal line is cut as a line of slope nearly
// 0 (the mesh edges); without it the slope stays 0 (the design segments).
std::optional<PuntoPiano> Incrocio(PuntoPiano p1, PuntoPiano p2, PuntoPiano a, PuntoPiano b,
                                   bool dyMinimo);

// Triangle vertices: [triangle][vertex][x, y, z].
using TriangoloSezione = std::array<std::array<double, 3>, 3>;
using VerticiTriangoli = std::vector<TriangoloSezione>;

// The triangles of the terrain model (ChiaveTriangolo texts), in their order.
VerticiTriangoli LeggiVerticiTriangoli(const std::vector<QString>& triangoli);

// Sections are cut and stored in coordinates counted from a local origin, so that a job in
// national-grid coordinates (x 1 500 000, y 5 000 000) keeps four decimals in the 10
// characters of a section point: the whole metres at or below the lowest x and the lowest y of
// the points given, (0, 0) when there are none. Heights stay as they are.
PuntoPiano OrigineLocale(const std::vector<std::array<double, 3>>& punti);
PuntoPiano OrigineLocale(const VerticiTriangoli& triangoli);
// The triangles moved so that `origine` becomes (0, 0).
VerticiTriangoli TriangoliLocali(VerticiTriangoli triangoli, PuntoPiano origine);

struct EstremoPezzo {
    std::array<std::int32_t, 3> valori{}; // x, y, z in ten-thousandths of a metre
    QString Chiave() const;
};
struct PezzoSezione {
    std::array<EstremoPezzo, 2> estremi;
    bool usato = false;
};
using PezziSezione = std::vector<PezzoSezione>;

// Appends one piece for every triangle that the segment crosses in two distinct points (the
// first two). A triangle crossed in one point only (the segment ends inside it), or in three
// distinct points, sounds the beep; the first adds nothing. Points are compared as they are
// stored, to the ten-thousandth: where a segment passes through a vertex, the two edges that
// meet there give one point.
void TagliaSegmento(PuntoPiano inizio, PuntoPiano fine, const VerticiTriangoli& triangoli,
                    PezziSezione& pezzi, Interazione& interazione);

// Every piece with its ends in ascending key order; the repeated ones dropped, the others in
// their first order.
void EliminaPezziDoppi(PezziSezione& pezzi);

// The section lines of one entity: the repeated pieces dropped, then the pieces joined end to
// end (each line seeded by the first piece not yet used), each line turned to start at the end
// nearer to `inizio`, the entity's first point as read (on equal distances the joining order
// stays). Nothing when there are no pieces.
std::vector<QString> ConcatenaPezzi(PezziSezione& pezzi, PuntoPiano inizio);

} // namespace gravo
