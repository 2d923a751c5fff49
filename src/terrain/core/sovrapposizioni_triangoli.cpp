/*
 * Finds the pairs of triangles that overlap in plan, picks out those holding another's corner, and
 * words the two messages about them. The pairs come from a sweep along x over plane copies of the
 * triangles, where a separating-side test in doubles with a small tolerance settles each
 * candidate. The pairs carry positions counted from 1, so the second step must be given the same
 * list in the same order. That step reads the corners afresh from the keys and works in whole
 * ten-thousandths, with no tolerance.
 */
#include "terrain/core/sovrapposizioni_triangoli.h"

#include "terrain/core/modello_terreno.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <utility>

namespace gravo {

namespace {

// Below this distance (metres) two triangles touch rather than overlap: the corners hold four
// decimals, so a real overlap is far wider.
constexpr double Tolleranza = 1e-6;
// Caps the rows of both messages, the pairs in one and the centroids in the other.
constexpr std::size_t CoppieDescritte = 20;

struct Piano {
    double x;
    double y;
};
using TriangoloPiano = std::array<Piano, 3>;

// Twice the signed area, positive for counterclockwise corners: (0,0), (4,0), (0,3) gives 12.
// Exchanging x and y flips the sign, so callers take the absolute value.
double Doppia(const TriangoloPiano& t) {
    return (t[1].x - t[0].x) * (t[2].y - t[0].y) - (t[2].x - t[0].x) * (t[1].y - t[0].y);
}

// Whether the side from a to b of one triangle is a line that leaves the two triangles on its
// two sides (touching allowed).
bool Separa(const Piano& a, const Piano& b, const TriangoloPiano& t, const TriangoloPiano& u) {
    // The normal is as long as the side, so each projection is a distance times that length. The
    // margin is scaled alike to keep the tolerance in metres: a side of 5 m gives 5e-6.
    const double nx = -(b.y - a.y);
    const double ny = b.x - a.x;
    const double margine = Tolleranza * std::hypot(nx, ny);
    auto proiezioni = [&](const TriangoloPiano& v) {
        double minimo = INFINITY, massimo = -INFINITY;
        for (const Piano& p : v) {
            const double d = (p.x - a.x) * nx + (p.y - a.y) * ny;
            minimo = std::min(minimo, d);
            massimo = std::max(massimo, d);
        }
        return std::pair{minimo, massimo};
    };
    const auto [tMin, tMax] = proiezioni(t);
    const auto [uMin, uMax] = proiezioni(u);
    // Either triangle may lie on either side, so the corners' turning direction does not matter.
    // With a shared side, ranges such as [0, 12] and [-8, 0] meet at 0 and count as separated.
    return tMax <= uMin + margine || uMax <= tMin + margine;
}

// Two convex figures overlap unless a side of one of them separates them.
bool SiSovrappongono(const TriangoloPiano& t, const TriangoloPiano& u) {
    for (const TriangoloPiano* v : {&t, &u})
        for (int s = 0; s < 3; ++s)
            if (Separa((*v)[s], (*v)[(s + 1) % 3], t, u))
                return false;
    return true;
}

// Lays the model's longer side along x, where the sweep runs: along the shorter side a strip
// of triangles would put them all in one another's range. Exchanging x and y mirrors the plan,
// which makes no overlap and removes none.
void SullAsseLungo(std::vector<TriangoloPiano>& piani) {
    double xMin = INFINITY, xMax = -INFINITY, yMin = INFINITY, yMax = -INFINITY;
    for (const TriangoloPiano& t : piani)
        for (const Piano& p : t) {
            xMin = std::min(xMin, p.x);
            xMax = std::max(xMax, p.x);
            yMin = std::min(yMin, p.y);
            yMax = std::max(yMax, p.y);
        }
    if (yMax - yMin <= xMax - xMin)
        return;
    for (TriangoloPiano& t : piani)
        for (Piano& p : t)
            std::swap(p.x, p.y);
}

// Ten-thousandths of up to 13 digits: their cross products need more than 64 bits.
__extension__ using Intero128 = __int128;

struct PuntoIntero {
    std::int64_t x;
    std::int64_t y;
};

// Rounding matters here: a decimal such as 12.3456 may come out of the product a hair under
// 123456, and truncating would shift the corner by one unit.
PuntoIntero Angolo(const QString& chiave, int vertice) {
    return {std::llround(CoordinataChiave(chiave, vertice, 0) * 10000.0),
            std::llround(CoordinataChiave(chiave, vertice, 1) * 10000.0)};
}

// The sign of the turn from a to b to p: 1 left, -1 right, 0 on the line.
int Verso(const PuntoIntero& a, const PuntoIntero& b, const PuntoIntero& p) {
    // The factors are widened before they are multiplied; widening the product afterwards would
    // come too late. For a (0,0), b (10,0), p (5,3) it is 30, a left turn.
    const Intero128 prodotto = static_cast<Intero128>(b.x - a.x) * (p.y - a.y) -
                               static_cast<Intero128>(b.y - a.y) * (p.x - a.x);
    return (prodotto > 0) - (prodotto < 0);
}

// Whether triangle t holds a corner of u strictly inside (its sides excluded).
bool AvvolgeUnVertice(const QString& t, const QString& u) {
    const PuntoIntero a = Angolo(t, 0), b = Angolo(t, 1), c = Angolo(t, 2);
    for (int v = 0; v < 3; ++v) {
        const PuntoIntero p = Angolo(u, v);
        // The first turn sets the sign the other two must match, so either corner order works. A
        // corner on a side's line gives 0 and fails. Triangles that cross without holding each
        // other's corners give false both ways.
        const int primo = Verso(a, b, p);
        if (primo != 0 && Verso(b, c, p) == primo && Verso(c, a, p) == primo)
            return true;
    }
    return false;
}

} // namespace

std::vector<int> TriangoliAvvolgenti(const std::vector<QString>& triangoli,
                                     const std::vector<SovrapposizioneTriangoli>& sovrapposizioni) {
    std::vector<int> avvolgenti;
    for (const SovrapposizioneTriangoli& s : sovrapposizioni) {
        const QString& primo = triangoli[static_cast<std::size_t>(s.primo - 1)];
        const QString& secondo = triangoli[static_cast<std::size_t>(s.secondo - 1)];
        // Both directions are tried, as two partly overlapping triangles can each hold a corner of
        // the other.
        if (AvvolgeUnVertice(primo, secondo))
            avvolgenti.push_back(s.primo);
        if (AvvolgeUnVertice(secondo, primo))
            avvolgenti.push_back(s.secondo);
    }
    // A triangle drawn around a fan of three is found once with each of them, so its number comes
    // three times; unique drops only neighbouring repeats and needs the sort first.
    std::sort(avvolgenti.begin(), avvolgenti.end());
    avvolgenti.erase(std::unique(avvolgenti.begin(), avvolgenti.end()), avvolgenti.end());
    return avvolgenti;
}

QString DescriviEsclusi(const std::vector<QString>& esclusi) {
    QStringList righe;
    righe << (esclusi.size() == 1
                  ? QStringLiteral("1 triangolo del layer TRI contiene un vertice di un altro "
                                   "triangolo: non è una faccia del terreno e resta fuori da "
                                   "volumi, curve di livello e sezioni. Baricentro:")
                  : QStringLiteral("%1 triangoli del layer TRI contengono un vertice di un altro "
                                   "triangolo: non sono facce del terreno e restano fuori da "
                                   "volumi, curve di livello e sezioni. Baricentri:")
                        .arg(esclusi.size()));
    for (std::size_t k = 0; k < std::min(esclusi.size(), CoppieDescritte); ++k) {
        double x = 0.0, y = 0.0;
        for (int v = 0; v < 3; ++v) {
            x += CoordinataChiave(esclusi[k], v, 0);
            y += CoordinataChiave(esclusi[k], v, 1);
        }
        // The mean of the three corners in the drawing's own coordinates: x values 0, 3 and 6 give
        // 3.000.
        righe << QStringLiteral("X = %1  Y = %2")
                     .arg(QString::number(x / 3.0, 'f', 3), QString::number(y / 3.0, 'f', 3));
    }
    if (esclusi.size() > CoppieDescritte)
        righe << QStringLiteral("... e altri %1").arg(esclusi.size() - CoppieDescritte);
    return righe.join(QLatin1Char('\n'));
}

std::vector<SovrapposizioneTriangoli> TrovaSovrapposizioni(const std::vector<QString>& triangoli) {
    if (triangoli.empty())
        return {};
    // Differences from one corner keep the millimetres of large survey coordinates.
    const double x0 = CoordinataChiave(triangoli.front(), 0, 0);
    const double y0 = CoordinataChiave(triangoli.front(), 0, 1);
    std::vector<TriangoloPiano> piani;
    piani.reserve(triangoli.size());
    for (const QString& chiave : triangoli) {
        TriangoloPiano t;
        for (int v = 0; v < 3; ++v)
            t[static_cast<std::size_t>(v)] = {CoordinataChiave(chiave, v, 0) - x0,
                                              CoordinataChiave(chiave, v, 1) - y0};
        piani.push_back(t);
    }
    // Swaps coordinates in place and leaves the order alone, so piani[k] still belongs to
    // triangoli[k]. It must precede the sort, which reads x.
    SullAsseLungo(piani);
    auto xMin = [&](std::size_t k) {
        return std::min({piani[k][0].x, piani[k][1].x, piani[k][2].x});
    };
    auto xMax = [&](std::size_t k) {
        return std::max({piani[k][0].x, piani[k][1].x, piani[k][2].x});
    };
    // Positions are sorted instead of triangles, so each one's number in the list survives.
    std::vector<std::size_t> ordine(piani.size());
    std::iota(ordine.begin(), ordine.end(), 0);
    std::sort(ordine.begin(), ordine.end(),
              [&](std::size_t a, std::size_t b) { return xMin(a) < xMin(b); });

    std::vector<SovrapposizioneTriangoli> esito;
    for (std::size_t i = 0; i < ordine.size(); ++i) {
        const std::size_t a = ordine[i];
        // A flat triangle lying across another would not be separated from it and would pass for
        // an overlap.
        if (std::abs(Doppia(piani[a])) <= Tolleranza * Tolleranza)
            continue;
        const double limite = xMax(a) - Tolleranza;
        // Starts only grow along the order, so the first triangle beginning at or past the limit
        // ends the search. If a spans 0 to 10, one starting at 10 is already out.
        for (std::size_t k = i + 1; k < ordine.size() && xMin(ordine[k]) < limite; ++k) {
            const std::size_t b = ordine[k];
            if (std::abs(Doppia(piani[b])) <= Tolleranza * Tolleranza ||
                !SiSovrappongono(piani[a], piani[b]))
                continue;
            // The sweep meets a pair in order of x, not of number: positions 7 and 2 are stored as
            // 3 and 8.
            esito.push_back(
                {static_cast<int>(std::min(a, b)) + 1, static_cast<int>(std::max(a, b)) + 1});
        }
    }
    // Back to number order, so a shortened message names the lowest numbers.
    std::sort(esito.begin(), esito.end(), [](const auto& p, const auto& q) {
        return std::pair(p.primo, p.secondo) < std::pair(q.primo, q.secondo);
    });
    return esito;
}

QString DescriviSovrapposizioni(const std::vector<SovrapposizioneTriangoli>& sovrapposizioni) {
    QStringList righe;
    righe << QStringLiteral("Alcuni triangoli del layer TRI si sovrappongono: la loro superficie "
                            "viene contata due volte.");
    for (std::size_t k = 0; k < std::min(sovrapposizioni.size(), CoppieDescritte); ++k)
        righe << QStringLiteral("Triangolo n. %1 con triangolo n. %2")
                     .arg(sovrapposizioni[k].primo)
                     .arg(sovrapposizioni[k].secondo);
    // With 45 pairs, 20 are named and this row counts the other 25.
    if (sovrapposizioni.size() > CoppieDescritte)
        righe << QStringLiteral("... e altre %1 coppie")
                     .arg(sovrapposizioni.size() - CoppieDescritte);
    righe << QStringLiteral("Correggere i triangoli nel disegno.");
    return righe.join(QLatin1Char('\n'));
}

} // namespace gravo
