// Contour lines of the terrain model: every triangle cut by every level, the cut segments of a
// level joined into lines (ConcatenaSegmenti), and the lines written to
//   curve.dxf    (job folder) one POLYLINE per line on layer CURVE, closed when the line comes
//                back to its first point, the level as its elevation;
//   fit.scr, spline.scr, decurve.scr (job folder) CAD scripts that pick each polyline by its
//                first vertex and fit, spline or decurve it ("_PEDIT", the point, the option,
//                an empty line);
//   CATENA       (the run's own folder, whose files the graphic window shows) one line per
//                contour line, its points as ChiaveVertice texts (a closed line ends with its
//                first point again), which the window draws in mode 2.
//
// The levels are the whole multiples of the interval strictly above the lowest corner and up
// to the highest: with an interval of 3 they are 3, 6, 9..., and with 0.1 a level is the very
// number 150.3 that a corner typed at 150.3 holds, so a corner on a level is met exactly.
// Cut points are kept in whole ten-thousandths of a metre (halves to the even one), the
// precision of the keys, so the ends that two triangles compute for their common side meet.
#pragma once

#include <QRegularExpression>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace gravo {

class Interazione;

namespace testi_curve {
inline constexpr auto NomeCurve = "curve.dxf";
inline constexpr auto NomeFit = "fit.scr";
inline constexpr auto NomeSpline = "spline.scr";
inline constexpr auto NomeDecurve = "decurve.scr";
inline constexpr auto NomeCatena = "CATENA";
inline constexpr auto LayerCurve = "CURVE";
// %1 the contour drawing.
inline constexpr auto CurveOccupate =
    "Il file %1 e i suoi script fit.scr, spline.scr e decurve.scr sono in corso di "
    "sostituzione da parte di un'altra elaborazione delle curve di livello (di un'altra copia "
    "del programma o di un altro utente): nessuno \u00E8 stato sostituito. Riprovare tra "
    "qualche istante.";
inline constexpr auto FiguraStato = "Curv. liv. n. ##### ####0.000";
} // namespace testi_curve

// The contour interval as typed: its digits as a whole number and how many of them are
// decimals (1.25 is 125 and 2), so that k intervals are computed exactly before the one
// rounding to a double.
struct Equidistanza {
    std::int64_t cifre = 0;
    int decimali = 0;

    double Valore() const;
    // k × the interval, the double nearest the exact value.
    double Livello(std::int64_t k) const;
};

// The interval of a text with "." as decimal point (NormalizzaNumero's form); none when the
// text is not a number above 0 or has more than nine digits.
std::optional<Equidistanza> LeggiEquidistanza(const QString& testo);

// A point in plan in whole ten-thousandths of a metre.
struct PuntoCurva {
    std::int64_t x = 0;
    std::int64_t y = 0;
    bool operator==(const PuntoCurva&) const = default;
};

struct TaglioTriangolo {
    bool segmento = false; // a segment from `inizio` to `fine`
    PuntoCurva inizio;
    PuntoCurva fine;
    // The cut met the triangle in one point only, or in three distinct ones (the segment of
    // the first two stands): the user hears a beep.
    bool anomalo = false;
};

// Triangle corners in key order, each x, y, z.
using VerticiTriangolo = std::array<std::array<double, 3>, 3>;

// The cut of one triangle at `livello`. Its sides are met in the order 0-1, 1-2, 2-0; a side
// with the level between the heights of its ends (included) gives a point, its first end when
// the side lies at the level. The segment runs from the first point to the first later one
// that differs from it in plan. A flat triangle and a level outside the corners' heights give
// nothing.
TaglioTriangolo TagliaTriangolo(const VerticiTriangolo& vertici, double livello);

// The ChiaveVertice of a point given in whole ten-thousandths of a metre.
QString ChiaveDecimillesimi(std::int64_t x, std::int64_t y, std::int64_t z);

struct PercorsiCurve {
    QString curveDxf;
    QString fit;
    QString spline;
    QString decurve;
    QString catena;
};

// The four files of a job folder and CATENA in the graphic window's folder of the run
// (under the name of any existing file that differs only in letter case).
PercorsiCurve PercorsiCurveLivello(const QString& cartellaLavoro, const QString& cartellaScambio);

// The names that the four files of a job folder may have there, letter case aside: what the
// journal of their set may name (SostituisciInsieme).
QRegularExpression NomiInsiemeCurve();

// More levels than the status bar can number are no contour drawing a surveyor asks for: such
// a run is refused before anything is written.
inline constexpr std::int64_t MassimoLivelliCurve = 32767;

struct EsitoCurve {
    std::int64_t curve = 0;   // contour lines written
    std::int64_t livelli = 0; // levels between the lowest and the highest corner
    std::int64_t quote = 0;   // levels that gave at least one line
    double zMin = 0.0;        // the corners' heights
    double zMax = 0.0;
};

// The whole run on the triangles of the model (ChiaveTriangolo texts): each level cut and its
// lines written, the status bar naming each line ("Curv. liv. n.     3   152.000"), a beep for
// each anomalous cut. The five files are written aside and put in place at the end, so a
// failure leaves the earlier ones whole; with more than MassimoLivelliCurve levels nothing is
// written (`livelli` tells). The four files of the job folder are put in place as one set
// (SostituisciInsieme) within the turn of curve.dxf (TurnoFile), so that another copy's run
// never leaves its scripts beside this drawing, and a run killed among the renames leaves,
// once the next run has put its journal in order, the earlier set or the new one; a run
// that finds the turn held past the wait throws Errore 75 (CurveOccupate, or the errors of
// TurnoFile) with the earlier files whole. Throws Errore when a file cannot be written, and
// Errore 75 before any file of the set is touched where what stands at one of its names is
// no file this account may keep aside and replace (another account's link, a FIFO: the
// words of SostituisciInsieme).
EsitoCurve ElaboraCurveLivello(const std::vector<QString>& triangoli,
                               const Equidistanza& equidistanza, const PercorsiCurve& percorsi,
                               Interazione& interazione);

// The refusal of a run with too many levels, naming the interval and the heights.
QString TestoTroppiLivelli(const EsitoCurve& esito, const Equidistanza& equidistanza);

// The message at the end of a run: the files written and how many contour lines they hold,
// or that no level met the model.
QString TestoCurveCreate(const EsitoCurve& esito, const Equidistanza& equidistanza);

} // namespace gravo
