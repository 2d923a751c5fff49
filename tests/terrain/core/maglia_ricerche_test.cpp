// The mesh on random drawings: scattered, grid-aligned and clustered points, fixed lines that
// chain points, cross each other or end nowhere, under several parameter sets.
#include "terrain/core/griglie_maglia.h"
#include "terrain/core/maglia_triangoli.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <gtest/gtest.h>
#include <random>
#include <string>

namespace gravo {
namespace {

enum class Forma { Sparsi, Griglia, Gruppi, Allineati };

struct CasoCasuale {
    const char* nome;
    std::uint64_t seme;
    Forma forma;
    int punti;
    int linee;
    ParametriMaglia parametri;
};

struct Disegno {
    std::vector<PosizioneMaglia> punti;
    std::vector<std::array<PosizioneMaglia, 2>> linee;
};

// Numbers from the generator's raw output only, so that the drawing is the same with every
// standard library.
class Caso {
public:
    explicit Caso(std::uint64_t seme) : motore_(seme) {}
    double Uniforme(double da, double a) {
        return da + (a - da) * static_cast<double>(motore_() >> 11) * 0x1.0p-53;
    }
    int Intero(int n) { return static_cast<int>(motore_() % static_cast<std::uint64_t>(n)); }

private:
    std::mt19937_64 motore_;
};

Disegno GeneraDisegno(const CasoCasuale& c) {
    Caso caso(c.seme);
    Disegno d;
    // Local coordinates for the points along lines: the indexes' margins shrink with the
    // coordinates, far below the micrometre of the crossing test.
    const bool locali = c.forma == Forma::Allineati;
    const double x0 = locali ? 0.0 : 1'500'000.0, y0 = locali ? 0.0 : 5'000'000.0;
    const double ampiezza = 10.0 * std::sqrt(static_cast<double>(c.punti));
    auto quota = [&](double x, double y) { return 100.0 + 0.01 * (x - x0) + 0.02 * (y - y0); };
    switch (c.forma) {
    case Forma::Sparsi:
        for (int i = 0; i < c.punti; ++i) {
            const double x = x0 + caso.Uniforme(0, ampiezza), y = y0 + caso.Uniforme(0, ampiezza);
            d.punti.push_back({x, y, quota(x, y)});
        }
        break;
    case Forma::Griglia: {
        // A square grid of 10 m with some nodes missing, some doubled within the snap.
        const int lato = static_cast<int>(std::sqrt(static_cast<double>(c.punti)));
        for (int i = 0; i < lato; ++i)
            for (int j = 0; j < lato; ++j) {
                if (caso.Intero(10) == 0)
                    continue;
                const double x = x0 + 10.0 * i, y = y0 + 10.0 * j;
                d.punti.push_back({x, y, quota(x, y)});
                if (caso.Intero(20) == 0)
                    d.punti.push_back({x + 0.004, y, quota(x, y) + 1});
            }
        break;
    }
    case Forma::Gruppi:
        // Dense clusters in a sparse field: the cells of any grid hold very different counts.
        for (int i = 0; i < c.punti; ++i) {
            double x, y;
            if (i % 4 == 0) {
                x = x0 + caso.Uniforme(0, ampiezza * 4);
                y = y0 + caso.Uniforme(0, ampiezza * 4);
            } else {
                const int gruppo = caso.Intero(3);
                x = x0 + 7.0 * ampiezza * gruppo / 3.0 + caso.Uniforme(0, 3) + caso.Uniforme(0, 3);
                y = y0 + 5.0 * ampiezza * gruppo / 3.0 + caso.Uniforme(0, 3) * caso.Uniforme(0, 2);
            }
            d.punti.push_back({x, y, quota(x, y)});
        }
        break;
    case Forma::Allineati: {
        // Kerbs and fences surveyed to the millimetre: points along straight lines, rounded, lie
        // within a micrometre or so of the lines through others; a few points scattered between.
        auto millimetro = [](double v) { return std::round(v * 1000.0) / 1000.0; };
        while (static_cast<int>(d.punti.size()) < c.punti) {
            const double ax = caso.Uniforme(0, ampiezza), ay = caso.Uniforme(0, ampiezza);
            if (caso.Intero(4) == 0) {
                const double x = millimetro(ax), y = millimetro(ay);
                d.punti.push_back({x, y, quota(x, y)});
                continue;
            }
            const double angolo = caso.Uniforme(0, 6.283185307179586);
            const double passo = caso.Uniforme(2, 8);
            for (int k = 0; k < 12; ++k) {
                const double x = millimetro(ax + k * passo * std::cos(angolo));
                const double y = millimetro(ay + k * passo * std::sin(angolo));
                d.punti.push_back({x, y, quota(x, y)});
            }
        }
        break;
    }
    }
    const int n = static_cast<int>(d.punti.size());
    for (int l = 0; l < c.linee && n > 1; ++l) {
        const PosizioneMaglia a = d.punti[static_cast<std::size_t>(caso.Intero(n))];
        PosizioneMaglia b = d.punti[static_cast<std::size_t>(caso.Intero(n))];
        switch (caso.Intero(6)) {
        case 0: // an end on no point
            b.X += 0.5;
            break;
        case 1: // an end within the snap of a point, at another height
            b.X += 0.003;
            b.Z += 2;
            break;
        default: // a chain from point to nearby point in drawing order
            b = d.punti[static_cast<std::size_t>(std::min(n - 1, (l * 7919) % n + 1))];
            break;
        }
        d.linee.push_back({a, b});
    }
    return d;
}

MagliaTriangoli Acquisisci(const Disegno& d, const ParametriMaglia& p, RicercheMaglia ricerche) {
    MagliaTriangoli maglia(p, nullptr, ricerche);
    for (const auto& punto : d.punti)
        maglia.AggiungiPunto(punto);
    for (const auto& linea : d.linee)
        maglia.AggiungiLineaFissa(linea[0], linea[1]);
    return maglia;
}

// Every edge's six coordinates, bit for bit, and state, in order.
std::uint64_t Impronta(const MagliaTriangoli& maglia, std::size_t incroci) {
    std::uint64_t h = 1469598103934665603ull;
    auto aggiungi = [&](const std::string& testo) {
        for (unsigned char car : testo)
            h = (h ^ car) * 1099511628211ull;
    };
    char riga[200];
    for (const LatoMaglia& l : maglia.Lati()) {
        std::snprintf(riga, sizeof riga, "%a %a %a %a %a %a %d\n", l.estremo[0].X, l.estremo[0].Y,
                      l.estremo[0].Z, l.estremo[1].X, l.estremo[1].Y, l.estremo[1].Z,
                      static_cast<int>(l.stato));
        aggiungi(riga);
    }
    aggiungi(std::to_string(incroci));
    return h;
}

ParametriMaglia Parametri(double distanza, float snap, int tentativi, float rapporto = 1.02f) {
    ParametriMaglia p;
    p.DistanzaMassima = distanza;
    p.DistanzaSnap = snap;
    p.NumeroTentativi = tentativi;
    p.RapportoLimite = rapporto;
    return p;
}

const CasoCasuale Casi[] = {
    {"sparsi", 1, Forma::Sparsi, 150, 20, Parametri(5000, 0.01f, 10)},
    {"sparsi, molte linee", 2, Forma::Sparsi, 300, 120, Parametri(5000, 0.01f, 10)},
    {"sparsi, distanza corta", 3, Forma::Sparsi, 250, 30, Parametri(12, 0.01f, 10)},
    {"sparsi, un tentativo", 4, Forma::Sparsi, 200, 30, Parametri(5000, 0.01f, -1)},
    {"sparsi, snap largo", 5, Forma::Sparsi, 200, 30, Parametri(5000, 3.0f, 10, 1.1f)},
    {"griglia", 6, Forma::Griglia, 400, 40, Parametri(5000, 0.01f, 10)},
    {"griglia, diagonali al limite", 7, Forma::Griglia, 225, 20, Parametri(14.2, 0.01f, 10)},
    {"gruppi", 8, Forma::Gruppi, 300, 40, Parametri(5000, 0.01f, 10)},
    {"gruppi, distanza corta", 9, Forma::Gruppi, 400, 60, Parametri(25, 0.01f, 5)},
    {"allineati, al millimetro", 10, Forma::Allineati, 300, 40, Parametri(5000, 0.01f, 10)},
};

// The edges of every case as the plain scans in number order made them before the indexes
// came: their count and the fingerprint of their coordinates and states, in order. (Taken
// again from the scans when a new side came to yield to every edge it crosses, and an end
// inside another edge came to count as a crossing.)
struct Atteso {
    const char* nome;
    std::size_t lati;
    std::uint64_t impronta;
};
const Atteso Attesi[] = {
    {"sparsi", 280, 0xae2f699286bc5a8eull},
    {"sparsi, molte linee", 341, 0x72bdc61371b8f0d2ull},
    {"sparsi, distanza corta", 327, 0x192a380c8e969a7bull},
    {"sparsi, un tentativo", 179, 0x3e1fcfb4378ee242ull},
    {"sparsi, snap largo", 258, 0xa61cb3af8e3a4d23ull},
    {"griglia", 420, 0x0578a2498f093a48ull},
    {"griglia, diagonali al limite", 350, 0x12e73df57875def1ull},
    {"gruppi", 532, 0x955d7db942c64a17ull},
    {"gruppi, distanza corta", 447, 0x9a944b6a85ee1190ull},
    {"allineati, al millimetro", 416, 0x772e976865ffc4b5ull},
};

void VerificaUguali(const MagliaTriangoli& attesa, const MagliaTriangoli& maglia) {
    ASSERT_EQ(maglia.Punti().size(), attesa.Punti().size());
    for (std::size_t i = 0; i < attesa.Punti().size(); ++i) {
        ASSERT_EQ(maglia.Punti()[i].vicino, attesa.Punti()[i].vicino) << "punto " << i;
        ASSERT_EQ(maglia.Punti()[i].suLatoFisso, attesa.Punti()[i].suLatoFisso) << "punto " << i;
    }
    ASSERT_EQ(maglia.Lati().size(), attesa.Lati().size());
    for (std::size_t k = 0; k < attesa.Lati().size(); ++k) {
        const LatoMaglia& a = attesa.Lati()[k];
        const LatoMaglia& l = maglia.Lati()[k];
        ASSERT_TRUE(l.estremo == a.estremo && l.stato == a.stato && l.chiave == a.chiave)
            << "lato " << k << ": (" << l.estremo[0].X << ", " << l.estremo[0].Y << ") - ("
            << l.estremo[1].X << ", " << l.estremo[1].Y << ") stato " << static_cast<int>(l.stato)
            << " invece di (" << a.estremo[0].X << ", " << a.estremo[0].Y << ") - ("
            << a.estremo[1].X << ", " << a.estremo[1].Y << ") stato " << static_cast<int>(a.stato);
    }
    // The indexed builder keeps each count until an edge near it changes: a count left stale
    // by a change shows here, or in the states of a later stage.
    for (std::size_t k = 0; k < attesa.Lati().size(); ++k)
        ASSERT_EQ(maglia.ContaTriangoli(k), attesa.ContaTriangoli(k)) << "lato " << k;
}

// The indexed searches against the plain scans, stage by stage, and both against the edges
// the scans made before the indexes existed.
TEST(MagliaCasuale, IndiciDannoGliStessiLatiDelleScansioni) {
    ASSERT_EQ(std::size(Casi), std::size(Attesi));
    // The cases must reach the removals of the crossing check and crossing fixed lines.
    std::size_t rimossi = 0, incrociFissi = 0;
    for (std::size_t n = 0; n < std::size(Casi); ++n) {
        const CasoCasuale& c = Casi[n];
        SCOPED_TRACE(c.nome);
        const Disegno d = GeneraDisegno(c);
        MagliaTriangoli scansioni = Acquisisci(d, c.parametri, RicercheMaglia::Lineari);
        MagliaTriangoli indici = Acquisisci(d, c.parametri, RicercheMaglia::Indicizzate);
        {
            SCOPED_TRACE("acquisizione");
            VerificaUguali(scansioni, indici);
        }
        scansioni.CollegaPunti();
        indici.CollegaPunti();
        {
            SCOPED_TRACE("collegamento");
            VerificaUguali(scansioni, indici);
        }
        scansioni.ComponiTriangoli();
        indici.ComponiTriangoli();
        {
            SCOPED_TRACE("composizione");
            VerificaUguali(scansioni, indici);
        }
        const std::size_t prima = indici.Lati().size();
        const auto incrociScansioni = scansioni.ControllaIntersezioni();
        const auto incrociIndici = indici.ControllaIntersezioni();
        EXPECT_EQ(incrociIndici.size(), incrociScansioni.size());
        rimossi += prima - indici.Lati().size();
        incrociFissi += incrociIndici.size();
        {
            SCOPED_TRACE("intersezioni");
            VerificaUguali(scansioni, indici);
        }
        scansioni.EvidenziaSottotriangoli();
        indici.EvidenziaSottotriangoli();
        {
            SCOPED_TRACE("sottotriangoli");
            VerificaUguali(scansioni, indici);
        }
        EXPECT_EQ(indici.Lati().size(), Attesi[n].lati);
        EXPECT_EQ(Impronta(indici, incrociIndici.size()), Attesi[n].impronta);
    }
    EXPECT_GT(rimossi, 0u);
    EXPECT_GT(incrociFissi, 0u);
}

double AlMillimetro(double v) {
    return std::round(v * 1000.0) / 1000.0;
}

// An edge whose end lies on another within the line tolerance crosses it, however the cells of
// the segment index fall. Survey coordinates to the millimetre make such ends common: a point of
// that grid lies a multiple of half a micrometre from the line through two others. Here a side
// of 100 m rising 1 mm, and an edge leaving it 50 mm before its upper end, 0.5 um above its
// line. The drawing is stretched a millimetre at a time until a row border of the index falls
// between that end and the side (0.25 to 0.33 um below the end); a column border 45 to 46 mm
// before the side's upper end keeps the side below the row border over the end's column, so
// the two share no cell. The same turned a quarter, and with either edge first in the list.
TEST(MagliaIndici, EstremoSullAltroLatoOltreIlBordoDiUnaCella) {
    constexpr int PerLato = 20;
    const double larghezza = 200.0;
    double altezza = 0.0;
    double yFine = 0.0, xFine = 0.0;
    bool trovato = false;
    for (int tentativo = 0; tentativo < 20000 && !trovato; ++tentativo) {
        altezza = AlMillimetro(200.0 + 0.001 * tentativo);
        // The cells the builder lays over these points: their box, about a point a cell.
        GeometriaGriglia g;
        g.Prepara(0.0, 0.0, larghezza, altezza, PerLato * PerLato, 1.0);
        for (int k = 1; k < g.Righe() && !trovato; ++k) {
            const double bordo = g.YMin() + k * g.Lato();
            const double sopra = std::ceil(bordo * 1000.0) / 1000.0;
            if (bordo < 20.0 || bordo > altezza - 20.0 || sopra - bordo < 0.25e-6 ||
                sopra - bordo > 0.33e-6)
                continue;
            const int colonna = static_cast<int>(std::ceil(110.0 / g.Lato()));
            yFine = sopra;
            xFine = std::ceil((g.XMin() + colonna * g.Lato()) * 1000.0) / 1000.0 + 0.045;
            trovato = xFine < larghezza - 10.0;
        }
    }
    ASSERT_TRUE(trovato);
    const std::array<PosizioneMaglia, 2> lato = {
        PosizioneMaglia{AlMillimetro(xFine - 100.0), AlMillimetro(yFine - 0.001), 100},
        PosizioneMaglia{AlMillimetro(xFine), AlMillimetro(yFine), 100}};
    const std::array<PosizioneMaglia, 2> altro = {
        PosizioneMaglia{AlMillimetro(xFine - 0.050), AlMillimetro(yFine), 100},
        PosizioneMaglia{AlMillimetro(xFine - 5.050), AlMillimetro(yFine + 5.0), 100}};
    auto gira = [](PosizioneMaglia p, bool trasposto) {
        if (trasposto)
            std::swap(p.X, p.Y);
        return p;
    };
    for (bool trasposto : {false, true})
        for (bool latoPrima : {true, false}) {
            SCOPED_TRACE(std::string(trasposto ? "bordo di colonna" : "bordo di riga") +
                         (latoPrima ? ", lato lungo prima" : ", lato corto prima"));
            auto costruisci = [&](RicercheMaglia ricerche) {
                MagliaTriangoli maglia(Parametri(5000, 0.01f, 10), nullptr, ricerche);
                for (int i = 0; i < PerLato; ++i)
                    for (int j = 0; j < PerLato; ++j)
                        maglia.AggiungiPunto(gira({AlMillimetro(larghezza * i / (PerLato - 1)),
                                                   AlMillimetro(altezza * j / (PerLato - 1)), 100},
                                                  trasposto));
                const auto& primo = latoPrima ? lato : altro;
                const auto& secondo = latoPrima ? altro : lato;
                maglia.AggiungiLato(gira(primo[0], trasposto), gira(primo[1], trasposto),
                                    StatoLato::Incompleto);
                maglia.AggiungiLato(gira(secondo[0], trasposto), gira(secondo[1], trasposto),
                                    StatoLato::Incompleto);
                maglia.ControllaIntersezioni();
                return maglia;
            };
            const MagliaTriangoli scansioni = costruisci(RicercheMaglia::Lineari);
            const MagliaTriangoli indici = costruisci(RicercheMaglia::Indicizzate);
            // The longer edge gives way to the one that ends on it.
            ASSERT_EQ(scansioni.Lati().size(), 1u);
            VerificaUguali(scansioni, indici);
        }
}

} // namespace
} // namespace gravo
