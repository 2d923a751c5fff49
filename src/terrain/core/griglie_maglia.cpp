/*
 * Narrows the mesh builder's searches with three indexes: a hash of square cells for short-radius
 * look-ups, points sorted by cell, and edges listed in the cells they cross. The last two lay
 * their cells out with GeometriaGriglia and must be prepared before use; the hash grows as values
 * come in. The point index is built in one go, whereas the hash and the edge index also take
 * single additions and removals. A removal finds its cells from the coordinates it is given, so
 * these must be the ones used when adding.
 */
#include "terrain/core/griglie_maglia.h"

#include <algorithm>
#include <limits>

namespace gravo {

namespace {

// Cell numbers stay well inside 64 bits and exact in a double.
constexpr double IndiceMassimo = 0x1.0p50;

bool Finita(const PosizioneMaglia& p) {
    return std::isfinite(p.X) && std::isfinite(p.Y);
}

// Fills the gap with the last value, so the order of the list is not kept; a value that is absent
// changes nothing.
void ToglieValore(std::vector<std::uint32_t>& valori, std::uint32_t valore) {
    const auto trovato = std::find(valori.begin(), valori.end(), valore);
    if (trovato != valori.end()) {
        *trovato = valori.back();
        valori.pop_back();
    }
}

} // namespace

// At a size of 1,000,000 this gives about 1e-7; the fixed part keeps it above zero at the origin.
double MargineArrotondamento(double grandezza) {
    // A double carries about 16 digits: this is a thousand times its rounding and still far
    // below any distance a survey tells apart.
    return 1e-12 + 1e-13 * std::abs(grandezza);
}

// The comparison also turns a NaN radius into 0. With a side of four radii, a window two radii
// wide touches at most two cells along each axis. An infinite radius yields NaN bounds in
// Intervalli, which is what sends the search through everything.
GrigliaVicinanza::GrigliaVicinanza(double raggio)
    : raggio_(raggio > 0.0 ? raggio : 0.0), // an endless radius makes every search visit all
      lato_(raggio_ > 1e-9 ? 4.0 * raggio_ : 4e-9), teste_(1024, Nessuno) {}

bool GrigliaVicinanza::Cella(const PosizioneMaglia& p, std::int64_t& i, std::int64_t& j) const {
    if (!Finita(p))
        return false;
    // Floor rather than truncation, so that cells do not double up around zero: with a side of 2,
    // -0.5 falls in cell -1 and 0.5 in cell 0.
    const double x = std::floor(p.X / lato_);
    const double y = std::floor(p.Y / lato_);
    if (!(std::abs(x) < IndiceMassimo && std::abs(y) < IndiceMassimo))
        return false;
    i = static_cast<std::int64_t>(x);
    j = static_cast<std::int64_t>(y);
    return true;
}

// False tells the search to walk every chain instead. With radius 0.5 and side 2, X = 1.9 reaches
// from 1.4 to 2.4, hence cells 0 to 1.
bool GrigliaVicinanza::Intervalli(const PosizioneMaglia& p, Intervallo& ix, Intervallo& iy) const {
    if (!Finita(p))
        return false;
    const double r = raggio_ + MargineArrotondamento(std::abs(p.X) + std::abs(p.Y));
    const double valori[4] = {std::floor((p.X - r) / lato_), std::floor((p.X + r) / lato_),
                              std::floor((p.Y - r) / lato_), std::floor((p.Y + r) / lato_)};
    for (double v : valori)
        if (!(std::abs(v) < IndiceMassimo))
            return false;
    ix = {static_cast<std::int64_t>(valori[0]), static_cast<std::int64_t>(valori[1])};
    iy = {static_cast<std::int64_t>(valori[2]), static_cast<std::int64_t>(valori[3])};
    return true;
}

void GrigliaVicinanza::Aggiungi(const PosizioneMaglia& p, std::uint32_t valore) {
    std::int64_t i = 0, j = 0;
    if (!Cella(p, i, j)) {
        fuori_.push_back(valore);
        return;
    }
    // Grows fourfold once entries outnumber buckets, the 1025th value being the first to do so. It
    // must come before the bucket's head is looked up below, since it replaces the whole table.
    if (++quante_ > teste_.size())
        Ridistribuisci(teste_.size() * 4);
    std::uint32_t n = libere_;
    if (n != Nessuno) {
        libere_ = voci_[n].seguente;
    } else {
        n = static_cast<std::uint32_t>(voci_.size());
        voci_.push_back({});
    }
    std::uint32_t& testa = teste_[Secchio(i, j)];
    voci_[n] = {i, j, valore, testa};
    testa = n;
}

// The bucket count stays a power of two.
void GrigliaVicinanza::Ridistribuisci(std::size_t secchi) {
    // The swap comes first because Secchio masks with the size of teste_. Entries stay where they
    // are in the pool; only their links are rewritten.
    std::vector<std::uint32_t> vecchie(secchi, Nessuno);
    vecchie.swap(teste_);
    for (std::uint32_t testa : vecchie)
        for (std::uint32_t n = testa; n != Nessuno;) {
            // Saved before the link is overwritten, or the rest of the old chain would be lost.
            const std::uint32_t seguente = voci_[n].seguente;
            std::uint32_t& nuova = teste_[Secchio(voci_[n].i, voci_[n].j)];
            voci_[n].seguente = nuova;
            nuova = n;
            n = seguente;
        }
}

void GrigliaVicinanza::Togli(const PosizioneMaglia& p, std::uint32_t valore) {
    std::int64_t i = 0, j = 0;
    if (!Cella(p, i, j)) {
        ToglieValore(fuori_, valore);
        return;
    }
    // Walks the links themselves rather than the entries, so unlinking the head of a bucket needs
    // no case of its own. Only one match is removed, and its entry goes to the free chain for
    // Aggiungi to reuse.
    for (std::uint32_t* n = &teste_[Secchio(i, j)]; *n != Nessuno; n = &voci_[*n].seguente) {
        Voce& voce = voci_[*n];
        if (voce.i == i && voce.j == j && voce.valore == valore) {
            const std::uint32_t tolta = *n;
            *n = voce.seguente;
            voce.seguente = libere_;
            libere_ = tolta;
            --quante_;
            return;
        }
    }
}

void GeometriaGriglia::Prepara(double xMin, double yMin, double xMax, double yMax,
                               std::size_t quanti, double perCella) {
    // No finite position at all, or a box beyond a double's range: one cell holds everything.
    if (!(xMin <= xMax && yMin <= yMax) || !std::isfinite(xMax - xMin) ||
        !std::isfinite(yMax - yMin))
        xMin = yMin = xMax = yMax = 0.0;
    const double larghezza = xMax - xMin;
    const double altezza = yMax - yMin;
    const double n = static_cast<double>(std::max<std::size_t>(quanti, 1));
    // Area per element gives the side: a 100 × 50 box with 50 elements at one per cell gives 10,
    // hence 11 columns and 6 rows.
    double lato = std::sqrt(larghezza * altezza * perCella / n);
    if (!(lato > 0.0)) // all on one line or one spot
        lato = std::max(larghezza, altezza) * perCella / n;
    if (!(lato > 0.0) || !std::isfinite(lato))
        lato = 1.0;
    // Never more cells than a few per element, whatever the box's shape.
    const double limiteCelle = 4.0 * n + 16.0;
    // A long thin box would otherwise get far too many cells. Growing the side ends at a single
    // cell at the latest, and the limit is never below 20.
    while ((std::floor(larghezza / lato) + 1.0) * (std::floor(altezza / lato) + 1.0) > limiteCelle)
        lato *= 1.5;
    xMin_ = xMin;
    yMin_ = yMin;
    lato_ = lato;
    colonne_ = static_cast<int>(std::floor(larghezza / lato)) + 1;
    righe_ = static_cast<int>(std::floor(altezza / lato)) + 1;
    // Grows with the largest coordinate and slightly with the side; searches widen cell bounds by
    // it, so a point rounded across a border is still found.
    margine_ = MargineArrotondamento(
                   std::max({std::abs(xMin), std::abs(yMin), std::abs(xMax), std::abs(yMax)})) *
                   1e3 +
               1e-9 * lato;
}

void IndicePunti::Prepara(const std::vector<PuntoMaglia>& punti) {
    // With no finite point the box stays inverted, which the grid's own Prepara turns into a
    // single cell.
    double xMin = std::numeric_limits<double>::infinity(), yMin = xMin;
    double xMax = -xMin, yMax = -xMin;
    std::size_t finiti = 0;
    for (const PuntoMaglia& p : punti)
        if (Finita(p.posizione)) {
            xMin = std::min(xMin, p.posizione.X);
            xMax = std::max(xMax, p.posizione.X);
            yMin = std::min(yMin, p.posizione.Y);
            yMax = std::max(yMax, p.posizione.Y);
            ++finiti;
        }
    griglia_.Prepara(xMin, yMin, xMax, yMax, finiti, 1.0);
    // Counted cell by cell, then laid out in number order within each cell.
    auto cella = [&](const PosizioneMaglia& p) {
        return griglia_.Posto(griglia_.Colonna(p.X), griglia_.Riga(p.Y));
    };
    // Counts are stored one place late so that summing turns them into starts: cells with 2, 0 and
    // 3 points give 0, 2, 2, 5.
    inizioCella_.assign(griglia_.Celle() + 1, 0);
    for (const PuntoMaglia& p : punti)
        if (Finita(p.posizione))
            ++inizioCella_[cella(p.posizione) + 1];
    for (std::size_t c = 1; c < inizioCella_.size(); ++c)
        inizioCella_[c] += inizioCella_[c - 1];
    // A copy serves as write positions, leaving the starts intact for searches.
    std::vector<std::uint32_t> posto(inizioCella_.begin(), inizioCella_.end() - 1);
    puntiInCella_.resize(finiti);
    for (std::size_t n = 0; n < punti.size(); ++n) {
        const PosizioneMaglia& p = punti[n].posizione;
        if (Finita(p))
            puntiInCella_[posto[cella(p)]++] = {p.X, p.Y, static_cast<std::uint32_t>(n)};
    }
    pronto_ = true;
    // The full count, non-finite points included, because Pronto compares it with the size of the
    // caller's list; moved points do not show there.
    quanti_ = punti.size();
}

void IndiceSegmenti::Prepara(double xMin, double yMin, double xMax, double yMax, std::size_t punti,
                             double portata) {
    // About a point a cell, each with three edges, and as many passing through: a new side
    // meets few edges that lie nowhere near it, and a cell's list keeps to its own room.
    griglia_.Prepara(xMin, yMin, xMax, yMax, punti, 1.0);
    portata_ = portata;
    pronto_ = true;
}

// Enters the edge without extra reach, since PerOgniCandidato adds it when searching. An edge with
// a non-finite end enters no cell.
void IndiceSegmenti::Aggiungi(std::uint32_t id, const std::array<PosizioneMaglia, 2>& estremi) {
    const SegmentoIndicizzato segmento{estremi[0].X, estremi[0].Y, estremi[1].X, estremi[1].Y, id};
    PerOgniCella(estremi[0], estremi[1], 0.0, [&](int i, int j) {
        griglia_.AggiungiInOrdine(
            i, j, segmento,
            [](const SegmentoIndicizzato& a, const SegmentoIndicizzato& b) { return a.id < b.id; });
    });
}

// Walks the same cells as Aggiungi did, provided the ends are unchanged, and matches by id alone
// in each.
void IndiceSegmenti::Togli(std::uint32_t id, const std::array<PosizioneMaglia, 2>& estremi) {
    PerOgniCella(estremi[0], estremi[1], 0.0, [&](int i, int j) {
        griglia_.TogliInOrdine(i, j, [&](const SegmentoIndicizzato& s) { return s.id == id; });
    });
}

} // namespace gravo
