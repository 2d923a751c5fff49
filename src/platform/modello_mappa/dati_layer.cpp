/*
 * Holds a layer's features and finds those in an area or near a point, using a square grid of
 * cells laid over the layer's extent. Aggiungi marks the grid out of date and the next search that
 * meets the extent rebuilds it whole, so adding everything before searching costs one build.
 * Identifica takes candidates from ElementiIn by their boxes, then measures them with
 * DistanzaElemento. Results are positions in elementi_, in order of adding.
 */
#include "platform/modello_mappa/dati_layer.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace gravo {

namespace {

// About this many features a cell: the grid keeps a search to the few cells the area covers.
constexpr double ElementiPerCella = 8;
// Reached at about 2.1 million features (8 × 512 × 512); beyond that the cells get fuller instead
// of more numerous.
constexpr int LatoMassimo = 512;

double DistanzaSegmento(QPointF p, QPointF a, QPointF b) {
    const QPointF ab = b - a;
    const double lunghezza2 = QPointF::dotProduct(ab, ab);
    // A segment of zero length gets t = 0, which avoids dividing by zero and measures to its
    // single point.
    double t = lunghezza2 > 0 ? QPointF::dotProduct(p - a, ab) / lunghezza2 : 0;
    // Keeps the nearest point on the segment: from (0, 0) to (10, 0), the point (13, 4) gives t =
    // 1.3, cut to 1, and a distance of 5.
    t = std::clamp(t, 0.0, 1.0);
    const QPointF d = p - (a + t * ab);
    return std::hypot(d.x(), d.y());
}

// Even-odd rule over every ring, so holes are outside.
bool DentroPoligono(const ElementoMappa& elemento, QPointF p) {
    bool dentro = false;
    for (const auto& anello : elemento.parti) {
        // j trails i and starts at the last point, so the closing edge is tested even if the ring
        // does not repeat its first point. On an empty ring the body never runs.
        for (size_t i = 0, j = anello.size() - 1; i < anello.size(); j = i++) {
            const QPointF& a = anello[i];
            const QPointF& b = anello[j];
            // An edge counts when its ends lie on different sides of the point's y, and one end
            // exactly at that y counts as below. A shared vertex is thus not counted twice, and
            // horizontal edges are skipped before the division.
            if ((a.y() > p.y()) != (b.y() > p.y()) &&
                p.x() < (b.x() - a.x()) * (p.y() - a.y()) / (b.y() - a.y()) + a.x())
                dentro = !dentro;
        }
    }
    return dentro;
}

// The cell, 0 to lato - 1, of a coordinate along one side of the extent. The position is
// clamped while still a double: a coordinate far outside the extent, as a damaged file can
// hold, does not fit an int, and one that is not a number goes to the first cell.
int CellaIndice(double v, double minimo, double ampiezza, int lato) {
    const double posizione = std::floor((v - minimo) / ampiezza * lato);
    if (!(posizione > 0))
        return 0;
    // With an extent from 0 to 100 and 4 cells, 60 falls in cell 2; 100 gives 4 and is brought
    // back to 3, so the far edge belongs to the last cell.
    return posizione >= lato - 1 ? lato - 1 : static_cast<int>(posizione);
}

} // namespace

DatiLayer::DatiLayer(TipoForma tipo, QStringList campi) : tipo_(tipo), campi_(std::move(campi)) {}

void DatiLayer::Aggiungi(ElementoMappa elemento) {
    // A box already in the feature is discarded and computed again from its points.
    elemento.box = Rettangolo();
    for (const auto& parte : elemento.parti)
        for (const QPointF& p : parte)
            elemento.box.Allarga(p);
    estensione_.Allarga(elemento.box);
    elementi_.push_back(std::move(elemento));
    indiceValido_ = false;
}

int DatiLayer::PosizioneCampo(const QString& nome) const {
    for (int i = 0; i < campi_.size(); ++i)
        if (campi_[i].compare(nome, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void DatiLayer::CostruisciIndice() const {
    const double n = static_cast<double>(elementi_.size());
    // 800 features give a side of 10, so 100 cells; fewer than 32 give a single cell.
    lato_ = std::clamp(static_cast<int>(std::sqrt(n / ElementiPerCella)), 1, LatoMassimo);
    celle_.assign(static_cast<size_t>(lato_) * static_cast<size_t>(lato_), {});
    // A lone point or a straight horizontal or vertical layer has a side of zero, which would
    // divide by zero. ElementiIn must use the same minimum, or it would look in other cells than
    // those filled here.
    const double larghezza = std::max(estensione_.Larghezza(), 1e-9);
    const double altezza = std::max(estensione_.Altezza(), 1e-9);
    const auto cella = [&](double v, double minimo, double ampiezza) {
        return CellaIndice(v, minimo, ampiezza, lato_);
    };
    for (size_t i = 0; i < elementi_.size(); ++i) {
        const Rettangolo& b = elementi_[i].box;
        // Such a feature enters no cell and no search returns it, but it keeps its position in
        // elementi_.
        if (b.Vuoto())
            continue;
        const int c0 = cella(b.xMin, estensione_.xMin, larghezza);
        const int c1 = cella(b.xMax, estensione_.xMin, larghezza);
        const int r0 = cella(b.yMin, estensione_.yMin, altezza);
        const int r1 = cella(b.yMax, estensione_.yMin, altezza);
        // A feature goes into every cell its box touches, so a long one appears many times and a
        // search must skip repeats.
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                celle_[static_cast<size_t>(r * lato_ + c)].push_back(static_cast<int>(i));
    }
    indiceValido_ = true;
}

std::vector<int> DatiLayer::ElementiIn(const Rettangolo& area) const {
    std::vector<int> trovati;
    if (!area.Interseca(estensione_))
        return trovati;
    if (!indiceValido_)
        CostruisciIndice();
    const double larghezza = std::max(estensione_.Larghezza(), 1e-9);
    const double altezza = std::max(estensione_.Altezza(), 1e-9);
    const auto cella = [&](double v, double minimo, double ampiezza) {
        return CellaIndice(v, minimo, ampiezza, lato_);
    };
    const int c0 = cella(area.xMin, estensione_.xMin, larghezza);
    const int c1 = cella(area.xMax, estensione_.xMin, larghezza);
    const int r0 = cella(area.yMin, estensione_.yMin, altezza);
    const int r1 = cella(area.yMax, estensione_.yMin, altezza);
    std::vector<char> visto(elementi_.size(), 0);
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
            for (int i : celle_[static_cast<size_t>(r * lato_ + c)]) {
                auto& v = visto[static_cast<size_t>(i)];
                // Cells are coarser than the area, so the box itself is tested; a feature is
                // marked even when it fails, to avoid testing it again in the next cell.
                if (!v && elementi_[static_cast<size_t>(i)].box.Interseca(area))
                    trovati.push_back(i);
                v = 1;
            }
    // Features were met cell by cell; sorting puts them back in the order they were added.
    std::sort(trovati.begin(), trovati.end());
    return trovati;
}

std::vector<int> DatiLayer::Identifica(QPointF punto, double distanza) const {
    std::vector<std::pair<double, int>> vicini;
    const Rettangolo area =
        Rettangolo::Da(punto.x(), punto.y(), punto.x(), punto.y()).Espanso(distanza);
    for (int i : ElementiIn(area)) {
        const double d = DistanzaElemento(elementi_[static_cast<size_t>(i)], tipo_, punto);
        // The search area is a square, whose corners lie about 1.41 times the distance away, so
        // the true distance decides.
        if (d <= distanza)
            vicini.emplace_back(d, i);
    }
    // Stable, so features equally far, such as overlapping polygons that all contain the point at
    // distance 0, stay in the order they were added.
    std::stable_sort(vicini.begin(), vicini.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<int> trovati;
    for (const auto& v : vicini)
        trovati.push_back(v.second);
    return trovati;
}

double DistanzaElemento(const ElementoMappa& elemento, TipoForma tipo, QPointF punto) {
    if (tipo == TipoForma::Poligono && DentroPoligono(elemento, punto))
        return 0;
    // A feature without points stays at infinity, so no finite distance in Identifica accepts it.
    double minima = std::numeric_limits<double>::infinity();
    for (const auto& parte : elemento.parti) {
        if (parte.size() == 1)
            minima =
                std::min(minima, std::hypot(punto.x() - parte[0].x(), punto.y() - parte[0].y()));
        for (size_t i = 1; i < parte.size(); ++i)
            minima = std::min(minima, DistanzaSegmento(punto, parte[i - 1], parte[i]));
    }
    return minima;
}

} // namespace gravo
