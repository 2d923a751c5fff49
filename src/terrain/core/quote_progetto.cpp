/*
 * Finds the height of a design line where a section crosses it in plan. Polylines of varying
 * height are picked from the entity list and split into segments relative to an origin, which are
 * both written to a file and returned. The lookup then takes those segments, so its section ends
 * must be given relative to the same origin.
 */
#include "terrain/core/quote_progetto.h"

#include "platform/testo/file_testo.h"
#include "platform/testo/numeri_runtime.h"
#include "terrain/core/taglio_sezioni.h"

#include <algorithm>
#include <cmath>

namespace gravo {

namespace {

// Accepts the bounds in either order and includes both.
bool InScatola(double v, double a, double b) {
    return v >= std::min(a, b) && v <= std::max(a, b);
}

// The segment as QProg holds it: every value in whole ten-thousandths.
SegmentoProgetto Memorizzato(const std::array<double, 3>& a, const std::array<double, 3>& b) {
    auto m = [](double v) { return DecimillesimiSezione(v) / 10000.0; };
    return {m(a[0]), m(a[1]), m(a[2]), m(b[0]), m(b[1]), m(b[2])};
}

} // namespace

// Vertices start at field 3, so a line with fewer than four fields gives an empty list.
std::vector<std::array<double, 3>> VerticiPolilinea(const QStringList& campi) {
    std::vector<std::array<double, 3>> vertici;
    for (qsizetype i = 3; i < campi.size(); ++i) {
        const QStringList v = campi[i].split(QLatin1Char(','));
        vertici.push_back({Val(v.value(0)), Val(v.value(1)), Val(v.value(2))});
    }
    return vertici;
}

// One height different from the first is enough. With no vertices the predicate never runs, so
// front() is not reached and the result is false.
bool LineaDiProgetto(const std::vector<std::array<double, 3>>& vertici) {
    return std::any_of(vertici.begin(), vertici.end(),
                       [&](const auto& v) { return v[2] != vertici.front()[2]; });
}

std::vector<std::vector<std::array<double, 3>>>
LineeDiProgetto(const std::vector<QString>& righeElenco) {
    std::vector<std::vector<std::array<double, 3>>> linee;
    for (const QString& riga : righeElenco) {
        const QStringList campi = riga.split(QLatin1Char('\t'));
        if (campi.value(0) != QLatin1String("polilinea"))
            continue;
        auto vertici = VerticiPolilinea(campi);
        if (LineaDiProgetto(vertici))
            linee.push_back(std::move(vertici));
    }
    return linee;
}

std::vector<SegmentoProgetto>
CostruisciQProg(const std::vector<std::vector<std::array<double, 3>>>& linee, double origineX,
                double origineY, const QString& percorso) {
    std::vector<SegmentoProgetto> segmenti;
    QStringList righe;
    // A polyline of n vertices gives n - 1 segments, none for a single vertex, and no segment
    // joins one polyline to the next.
    for (const auto& vertici : linee)
        for (std::size_t k = 1; k < vertici.size(); ++k) {
            // Only x and y are moved to the origin; heights stay as drawn.
            const std::array<double, 3> a{vertici[k - 1][0] - origineX,
                                          vertici[k - 1][1] - origineY, vertici[k - 1][2]};
            const std::array<double, 3> b{vertici[k][0] - origineX, vertici[k][1] - origineY,
                                          vertici[k][2]};
            righe.append(PuntoSezione(a[0], a[1], a[2]) + PuntoSezione(b[0], b[1], b[2]));
            segmenti.push_back(Memorizzato(a, b));
        }
    ScriviFileTesto(percorso, righe);
    return segmenti;
}

// Returns the height at the first segment in list order that qualifies, even if others cross the
// section too.
std::optional<double> QuotaProgetto(const std::vector<SegmentoProgetto>& segmenti, double x1,
                                    double y1, double x2, double y2) {
    const PuntoPiano p1{Arrotonda(x1, 6), Arrotonda(y1, 6)};
    const PuntoPiano p2{Arrotonda(x2, 6), Arrotonda(y2, 6)};
    for (const SegmentoProgetto& s : segmenti) {
        const double lunghezza = std::hypot(s.xa - s.xb, s.ya - s.yb);
        // A segment without length in plan has no single height at its point, and would divide by
        // zero below.
        if (lunghezza == 0.0)
            continue;
        const auto incrocio = Incrocio(p1, p2, {s.xa, s.ya}, {s.xb, s.yb}, false);
        if (!incrocio)
            continue;
        // Measured from end b, so the height starts at zb. With a at 0 and height 20, b at 10 and
        // height 30, a crossing at 4 gives 30 + 6 / 10 * (20 - 30) = 24.
        const double distanza = std::hypot(incrocio->x - s.xb, incrocio->y - s.yb);
        const double x = Arrotonda(incrocio->x, 6);
        const double y = Arrotonda(incrocio->y, 6);
        const bool nellaSezione = InScatola(x, x1, x2) && InScatola(y, y1, y2);
        // A segment parallel to an axis has a box of no width. Rounding the point and the bounds
        // alike keeps tiny calculation errors from putting the crossing outside it.
        const bool nelSegmento = InScatola(x, Arrotonda(s.xa, 6), Arrotonda(s.xb, 6)) &&
                                 InScatola(y, Arrotonda(s.ya, 6), Arrotonda(s.yb, 6));
        if (nellaSezione && nelSegmento)
            return s.zb + distanza / lunghezza * (s.za - s.zb);
    }
    // An empty result keeps "no crossing" distinct from a height of zero.
    return std::nullopt;
}

} // namespace gravo
