// The spatial indexes of the mesh builder. Each one only narrows the set of elements a search
// looks at: the builder still runs its own tests on every element handed back, and picks among
// them by number, so an index changes how fast an answer comes, never which answer it is.
// Every index therefore errs on the side of handing back too much: cell bounds are widened by
// a margin far above the rounding of the coordinates, and by the reach of the builder's own
// test where that test lets things apart count as touching.
#pragma once

#include "terrain/core/elenchi_a_posti.h"
#include "terrain/core/maglia_triangoli.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace gravo {

// A margin above the rounding of arithmetic on coordinates of this size.
double MargineArrotondamento(double grandezza);

// Values kept by position in square cells of a hash table, for searches within a short,
// fixed radius (the snap): it grows with every value and needs no extent in advance. The cells
// are a few radii wide, so a search visits one cell, at most four.
class GrigliaVicinanza {
public:
    explicit GrigliaVicinanza(double raggio);

    void Aggiungi(const PosizioneMaglia& p, std::uint32_t valore);
    void Togli(const PosizioneMaglia& p, std::uint32_t valore);

    // Every value whose position may lie within the radius of `p` (and more).
    template <class Funzione> void PerOgniVicino(const PosizioneMaglia& p, Funzione&& f) const {
        for (std::uint32_t v : fuori_)
            f(v);
        Intervallo ix, iy;
        if (!Intervalli(p, ix, iy)) {
            for (std::uint32_t testa : teste_)
                for (std::uint32_t n = testa; n != Nessuno; n = voci_[n].seguente)
                    f(voci_[n].valore);
            return;
        }
        for (std::int64_t i = ix.da; i <= ix.a; ++i)
            for (std::int64_t j = iy.da; j <= iy.a; ++j)
                for (std::uint32_t n = teste_[Secchio(i, j)]; n != Nessuno; n = voci_[n].seguente)
                    if (voci_[n].i == i && voci_[n].j == j)
                        f(voci_[n].valore);
    }

private:
    static constexpr std::uint32_t Nessuno = 0xFFFFFFFFu;
    struct Intervallo {
        std::int64_t da = 0;
        std::int64_t a = -1;
    };
    // A value in its cell, linked to the next one of its bucket.
    struct Voce {
        std::int64_t i;
        std::int64_t j;
        std::uint32_t valore;
        std::uint32_t seguente;
    };
    bool Cella(const PosizioneMaglia& p, std::int64_t& i, std::int64_t& j) const;
    bool Intervalli(const PosizioneMaglia& p, Intervallo& ix, Intervallo& iy) const;
    std::size_t Secchio(std::int64_t i, std::int64_t j) const {
        const auto chiave = static_cast<std::uint64_t>(i) * 0x9E3779B97F4A7C15ull ^
                            static_cast<std::uint64_t>(j) * 0xC2B2AE3D27D4EB4Full;
        return static_cast<std::size_t>((chiave ^ (chiave >> 29)) & (teste_.size() - 1));
    }
    void Ridistribuisci(std::size_t secchi);

    double raggio_;
    double lato_;
    // Open hashing on the cell: each bucket a chain through one pool of entries, so that
    // adding a value allocates nothing but, now and then, a larger pool.
    std::vector<std::uint32_t> teste_;
    std::vector<Voce> voci_;
    std::uint32_t libere_ = Nessuno; // chain of the pool's free entries
    std::size_t quante_ = 0;
    // Positions out of reach of a cell number (not finite, or astronomically far): every
    // search looks at them.
    std::vector<std::uint32_t> fuori_;
};

// The cells of a uniform grid over a box; a position outside the box belongs to the border
// cell nearest it.
class GeometriaGriglia {
public:
    // A box with about `perCella` of `quanti` evenly spread elements in each cell.
    void Prepara(double xMin, double yMin, double xMax, double yMax, std::size_t quanti,
                 double perCella);

    int Colonne() const { return colonne_; }
    int Righe() const { return righe_; }
    double Lato() const { return lato_; }
    double XMin() const { return xMin_; }
    double YMin() const { return yMin_; }
    double Margine() const { return margine_; }
    int Colonna(double x) const { return Limita(std::floor((x - xMin_) / lato_), colonne_); }
    int Riga(double y) const { return Limita(std::floor((y - yMin_) / lato_), righe_); }

    // The cells numbered row by row.
    std::size_t Celle() const {
        return static_cast<std::size_t>(colonne_) * static_cast<std::size_t>(righe_);
    }
    std::size_t Posto(int i, int j) const {
        return static_cast<std::size_t>(j) * static_cast<std::size_t>(colonne_) +
               static_cast<std::size_t>(i);
    }

private:
    static int Limita(double indice, int quanti) {
        if (!(indice > 0.0)) // NaN too
            return 0;
        if (indice >= quanti - 1)
            return quanti - 1;
        return static_cast<int>(indice);
    }

    double xMin_ = 0.0;
    double yMin_ = 0.0;
    double lato_ = 1.0;
    double margine_ = 0.0;
    int colonne_ = 1;
    int righe_ = 1;
};

// A uniform grid whose cells each hold a short list of values, all in one block of memory.
template <class Valore, int Posti> class GrigliaAPosti : public GeometriaGriglia {
public:
    void Prepara(double xMin, double yMin, double xMax, double yMax, std::size_t quanti,
                 double perCella) {
        GeometriaGriglia::Prepara(xMin, yMin, xMax, yMax, quanti, perCella);
        celle_.Prepara(Celle());
    }
    template <class Prima>
    void AggiungiInOrdine(int i, int j, const Valore& valore, Prima&& prima) {
        celle_.AggiungiInOrdine(Posto(i, j), valore, prima);
    }
    template <class Uguale> void TogliInOrdine(int i, int j, Uguale&& uguale) {
        celle_.TogliInOrdine(Posto(i, j), uguale);
    }
    template <class Funzione> void PerOgniFinche(int i, int j, Funzione&& f) const {
        celle_.PerOgniFinche(Posto(i, j), f);
    }

private:
    ElenchiAPosti<Valore, Posti> celle_;
};

// The points by number, for the nearest-point searches.
class IndicePunti {
public:
    void Prepara(const std::vector<PuntoMaglia>& punti);
    bool Pronto(std::size_t quanti) const { return pronto_ && quanti_ == quanti; }

    // The point nearest `centro` at a distance d with sopra < d < limite, skipping those that
    // `salta` refuses (given the number and the position); between equal distances the lower
    // number: what a scan of the points in number order keeping the first strictly nearer one
    // finds. -1 when there is none.
    template <class Salta>
    int PiuVicino(const PosizioneMaglia& centro, double sopra, double limite, Salta&& salta) const {
        std::vector<int> uno;
        PiuVicini(centro, sopra, limite, 1, salta, uno);
        return uno.empty() ? -1 : uno.front();
    }

    // The first `quanti` answers of PiuVicino asked again and again, each time above the
    // distance of the answer before: the nearest points by distance, one per distance (the
    // lower number), in that order. Gives back the distance of the last one found (`sopra`
    // when none is), from which the next ones can be asked for.
    template <class Salta>
    double PiuVicini(const PosizioneMaglia& centro, double sopra, double limite, std::size_t quanti,
                     Salta&& salta, std::vector<int>& trovati) const;

private:
    struct Trovato {
        double d;
        std::uint32_t n;
    };
    // The points cell by cell, row by row, with their plane coordinates: a search reads the
    // cells of a row in one run of memory.
    struct PuntoInCella {
        double x;
        double y;
        std::uint32_t n;
    };
    GeometriaGriglia griglia_;
    std::vector<std::uint32_t> inizioCella_; // a cell's first point in puntiInCella_; one more
    std::vector<PuntoInCella> puntiInCella_;
    bool pronto_ = false;
    std::size_t quanti_ = 0;
    mutable std::vector<Trovato> migliori_; // scratch list of PiuVicini
};

// An edge as the segment index holds it: its id and the plane coordinates of its ends, kept in
// the cell so that a search tests the cell's edges without a look-up elsewhere.
struct SegmentoIndicizzato {
    double ax;
    double ay;
    double bx;
    double by;
    std::uint32_t id;
};

// The edges by the cells their segments pass through, for the crossing searches. Edges are
// known here by a number that grows with their place in the edge list and never changes.
class IndiceSegmenti {
public:
    // `portata`: how far from a segment an end of another may lie and still count as on it
    // (the crossing test's line tolerance).
    void Prepara(double xMin, double yMin, double xMax, double yMax, std::size_t punti,
                 double portata);
    bool Pronto() const { return pronto_; }
    void Aggiungi(std::uint32_t id, const std::array<PosizioneMaglia, 2>& estremi);
    void Togli(std::uint32_t id, const std::array<PosizioneMaglia, 2>& estremi);

    // Every edge that may cross the segment a-b (and more), cell by cell and in each cell by
    // growing id, for as long as `f` asks for more of the cell; an edge over several of the
    // segment's cells comes once for each. The edges are held in the cells they pass through,
    // but an edge may end within the reach of a-b across a cell border from it: the search
    // looks that much farther.
    template <class Funzione>
    void PerOgniCandidato(const PosizioneMaglia& a, const PosizioneMaglia& b, Funzione&& f) const {
        PerOgniCella(a, b, portata_, [&](int i, int j) { griglia_.PerOgniFinche(i, j, f); });
    }

private:
    // The cells a segment passes through, widened by `allarga` and the grid's margin; none for
    // a segment without finite ends, which crosses nothing.
    template <class Funzione>
    void PerOgniCella(const PosizioneMaglia& a, const PosizioneMaglia& b, double allarga,
                      Funzione&& f) const;

    GrigliaAPosti<SegmentoIndicizzato, 6> griglia_;
    double portata_ = 0.0;
    bool pronto_ = false;
};

template <class Salta>
double IndicePunti::PiuVicini(const PosizioneMaglia& centro, double sopra, double limite,
                              std::size_t quanti, Salta&& salta, std::vector<int>& trovati) const {
    trovati.clear();
    if (quanti == 0 || !std::isfinite(centro.X) || !std::isfinite(centro.Y))
        return sopra;
    // The best so far, by distance then number, one per distance, at most `quanti`; the last
    // one's distance bounds the search once they are that many.
    std::vector<Trovato>& migliori = migliori_;
    migliori.clear();
    auto soglia = [&] { return migliori.size() == quanti ? migliori.back().d : limite; };
    auto prova = [&](const PuntoInCella& punto) {
        const std::uint32_t n = punto.n;
        const double dx = centro.X - punto.x;
        const double dy = centro.Y - punto.y;
        // The distance is the one of the scans (hypot, correctly rounded); its plain square root
        // is within a few units of the last place of it, enough to leave out the points that are
        // plainly too near or too far without working out the exact value.
        const double circa = std::sqrt(dx * dx + dy * dy);
        if (circa > 1e-150 && circa < 1e150) {
            if (circa > soglia() * (1.0 + 1e-12) || circa < sopra * (1.0 - 1e-12))
                return;
        }
        if (salta(n, PosizioneMaglia{punto.x, punto.y, 0.0}))
            return;
        const double d = std::hypot(dx, dy);
        if (!(d > sopra && d < limite))
            return;
        auto posto = std::lower_bound(migliori.begin(), migliori.end(), d,
                                      [](const Trovato& t, double v) { return t.d < v; });
        if (posto != migliori.end() && posto->d == d) {
            posto->n = std::min(posto->n, n);
            return;
        }
        if (migliori.size() == quanti && posto == migliori.end())
            return;
        migliori.insert(posto, {d, n});
        if (migliori.size() > quanti)
            migliori.pop_back();
    };
    const GeometriaGriglia& g = griglia_;
    // The points of cells i0 to i1 of row j.
    auto provaCelle = [&](int i0, int i1, int j) {
        const PuntoInCella* primo = puntiInCella_.data() + inizioCella_[g.Posto(i0, j)];
        const PuntoInCella* ultimo = puntiInCella_.data() + inizioCella_[g.Posto(i1, j) + 1];
        for (const PuntoInCella* p = primo; p != ultimo; ++p)
            prova(*p);
    };
    const int ci = g.Colonna(centro.X);
    const int cj = g.Riga(centro.Y);
    const int ultimoAnello = std::max({ci, g.Colonne() - 1 - ci, cj, g.Righe() - 1 - cj});
    const double lato = g.Lato();
    // How far the centre lies from column i (row j) along X (Y); 0 inside it. A cell whose
    // gaps put it farther than the best so far, by more than the margin, holds no point that
    // could still come in: the corners of a ring are mostly such.
    auto scartoX = [&](int i) {
        return std::max({0.0, g.XMin() + i * lato - centro.X, centro.X - (g.XMin() + (i + 1) * lato)});
    };
    auto scartoY = [&](int j) {
        return std::max({0.0, g.YMin() + j * lato - centro.Y, centro.Y - (g.YMin() + (j + 1) * lato)});
    };
    auto lontana = [&](double sx, double sy) {
        return std::sqrt(sx * sx + sy * sy) - g.Margine() > soglia();
    };
    for (int anello = 0; anello <= ultimoAnello; ++anello) {
        if (anello > 0) {
            // Every point of this ring and beyond lies outside the block of the rings before,
            // so no nearer than the block's nearest side.
            const double sinistra = centro.X - (g.XMin() + (ci - anello + 1) * lato);
            const double destra = g.XMin() + (ci + anello) * lato - centro.X;
            const double sotto = centro.Y - (g.YMin() + (cj - anello + 1) * lato);
            const double sopraBlocco = g.YMin() + (cj + anello) * lato - centro.Y;
            const double minimo = std::min({sinistra, destra, sotto, sopraBlocco});
            if (minimo - g.Margine() > soglia())
                break;
        }
        const int iDa = std::max(ci - anello, 0), iA = std::min(ci + anello, g.Colonne() - 1);
        for (int j = std::max(cj - anello, 0); j <= std::min(cj + anello, g.Righe() - 1); ++j) {
            const double sy = scartoY(j);
            if (j == cj - anello || j == cj + anello) {
                // A whole row of the ring, less the cells at its ends that lie too far.
                int da = iDa, a = iA;
                while (da <= a && lontana(scartoX(da), sy))
                    ++da;
                while (a > da && lontana(scartoX(a), sy))
                    --a;
                if (da <= a)
                    provaCelle(da, a, j);
                continue;
            }
            if (ci - anello >= 0 && !lontana(scartoX(ci - anello), sy))
                provaCelle(ci - anello, ci - anello, j);
            if (ci + anello < g.Colonne() && !lontana(scartoX(ci + anello), sy))
                provaCelle(ci + anello, ci + anello, j);
        }
    }
    for (const Trovato& t : migliori)
        trovati.push_back(static_cast<int>(t.n));
    return migliori.empty() ? sopra : migliori.back().d;
}

template <class Funzione>
void IndiceSegmenti::PerOgniCella(const PosizioneMaglia& a, const PosizioneMaglia& b,
                                  double allarga, Funzione&& f) const {
    if (!std::isfinite(a.X) || !std::isfinite(a.Y) || !std::isfinite(b.X) || !std::isfinite(b.Y))
        return;
    const GeometriaGriglia& g = griglia_;
    const double m = g.Margine() + allarga;
    const double xDa = std::min(a.X, b.X), xA = std::max(a.X, b.X);
    const int iDa = g.Colonna(xDa - m), iA = g.Colonna(xA + m);
    for (int i = iDa; i <= iA; ++i) {
        // The part of the segment over this column (widened), as a range of Y.
        double x0 = xDa, x1 = xA;
        if (i > 0)
            x0 = std::max(x0, g.XMin() + i * g.Lato() - m);
        if (i < g.Colonne() - 1)
            x1 = std::min(x1, g.XMin() + (i + 1) * g.Lato() + m);
        double y0 = a.Y, y1 = b.Y;
        if (a.X != b.X) {
            const double pendenza = (b.Y - a.Y) / (b.X - a.X);
            y0 = a.Y + (x0 - a.X) * pendenza;
            y1 = a.Y + (x1 - a.X) * pendenza;
        }
        const double yDa = std::max(std::min(y0, y1), std::min(a.Y, b.Y));
        const double yA = std::min(std::max(y0, y1), std::max(a.Y, b.Y));
        const int jDa = g.Riga(yDa - m), jA = g.Riga(yA + m);
        for (int j = jDa; j <= jA; ++j)
            f(i, j);
    }
}

} // namespace gravo
