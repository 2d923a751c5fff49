#include "calculators/core/risolvi_pothenot.h"
#include "platform/errore.h"

#include <cmath>
#include <gtest/gtest.h>

namespace gravo {
namespace {

constexpr double Rho = 63.66197724;

struct Punto {
    double nord, est;
};

// The azimuth from `da` to `a` in gon, 0 to 400, worked out on its own.
double AzimutProva(Punto da, Punto a) {
    const double az = std::atan2(a.est - da.est, a.nord - da.nord) * Rho;
    return az < 0.0 ? az + 400.0 : az;
}

// The readings a station at `p` would take towards A, B and C with its circle's zero at the
// azimuth `zero`.
DatiPothenot Letture(Punto p, Punto a, Punto b, Punto c, double zero) {
    const auto lettura = [&](Punto x) {
        double l = AzimutProva(p, x) - zero;
        return l < 0.0 ? l + 400.0 : l;
    };
    return {{a.nord, a.est, lettura(a)}, {b.nord, b.est, lettura(b)}, {c.nord, c.est, lettura(c)}};
}

Punto Ruota(Punto p, Punto centro, double gon) {
    const double s = std::sin(gon / Rho), c = std::cos(gon / Rho);
    const double dn = p.nord - centro.nord, de = p.est - centro.est;
    return {centro.nord + dn * c - de * s, centro.est + dn * s + de * c};
}

// A station among three known points, the whole figure turned by a quarter at a time so that
// every azimuth passes through each quadrant, with circle zeros that put the readings across
// zero between A and B or B and C; also a station inside the triangle and two outside it.
TEST(RisolviPothenot, RitrovaLaStazioneInOgniQuadrante) {
    const Punto centro{5034000.0, 1650000.0};
    struct Figura {
        Punto p, a, b, c; // A, B, C clockwise as seen from P
    };
    const Figura figure[] = {
        {{5034000.0, 1650000.0},
         {5034420.5, 1649710.2},
         {5034610.3, 1650230.8},
         {5033880.1, 1650540.6}},
        {{5034100.0, 1650050.0},
         {5034800.0, 1649500.0},
         {5033500.0, 1650900.0},
         {5033400.0, 1649300.0}},
        {{5032800.0, 1648000.0},
         {5034500.0, 1649000.0},
         {5034700.0, 1650500.0},
         {5033000.0, 1651000.0}},
        {{5035500.0, 1649200.0},
         {5034500.0, 1649000.0},
         {5034700.0, 1650500.0},
         {5033000.0, 1651000.0}},
    };
    for (const Figura& f : figure)
        for (const double giro : {0.0, 100.0, 200.0, 300.0, 37.5})
            for (const double zero : {0.0, 123.4567, 351.0}) {
                const Punto p = Ruota(f.p, centro, giro);
                const DatiPothenot dati =
                    Letture(p, Ruota(f.a, centro, giro), Ruota(f.b, centro, giro),
                            Ruota(f.c, centro, giro), zero);
                const RisultatoPothenot r = RisolviPothenot(dati);
                EXPECT_NEAR(r.nordP, p.nord, 1e-6) << giro << " " << zero;
                EXPECT_NEAR(r.estP, p.est, 1e-6) << giro << " " << zero;
                ASSERT_EQ(r.passi.size(), 15u);
                EXPECT_EQ(r.passi[13].etichetta, " [Est P] = ");
                EXPECT_EQ(r.passi[14].etichetta, " [Nord P] = ");
                EXPECT_EQ(r.passi[14].valore, r.nordP);
                EXPECT_FALSE(r.vicinoCerchioPericoloso) << giro << " " << zero;
            }
}

TEST(RisolviPothenot, AzimutDaBVersoA) {
    struct Caso {
        Punto a;
        double azimut;
    };
    const Punto b{1000.0, 1000.0};
    const Caso casi[] = {
        {{900.0, 1000.0}, 200.0},  // A due south of B
        {{1100.0, 1000.0}, 0.0},   // due north
        {{1000.0, 1100.0}, 100.0}, // due east
        {{1000.0, 900.0}, 300.0},  // due west
        {{1100.0, 900.0}, 350.0},  {{900.0, 900.0}, 250.0},
    };
    for (const Caso& c : casi) {
        const DatiPothenot dati{
            {c.a.nord, c.a.est, 0.0}, {b.nord, b.est, 50.0}, {1500.0, 1500.0, 100.0}};
        const RisultatoPothenot r = RisolviPothenot(dati);
        EXPECT_EQ(r.passi[2].etichetta, " [arco BA] = ");
        EXPECT_NEAR(r.passi[2].valore, c.azimut, 1e-8) << c.a.nord << " " << c.a.est;
    }
}

// A step that cannot be worked out stops everything, naming the step.
TEST(RisolviPothenot, PassoImpossibileFermaIlCalcolo) {
    struct Caso {
        DatiPothenot dati;
        const char* passo;
    };
    const Caso casi[] = {
        {{{100, 100, 0}, {100, 100, 50}, {0, 300, 120}}, "[arco BA]"}, // A on B
        {{{100, 100, 0}, {0, 200, 50}, {0, 200, 120}}, "[arco BC]"},   // C on B
        {{{100, 100, 30}, {0, 200, 30}, {-50, 0, 120}}, "[TETA]"},     // equal readings to A, B
        {{{100, 100, 0}, {0, 200, 80}, {-50, 0, 80}}, "[LBP]"},        // equal readings to B, C
        {{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, "[arco BA]"},              // nothing typed
    };
    for (const Caso& c : casi) {
        try {
            RisolviPothenot(c.dati);
            ADD_FAILURE() << c.passo << " did not fail";
        } catch (const Errore& e) {
            EXPECT_TRUE(e.descrizione().contains(QString::fromLatin1(c.passo)))
                << e.descrizione().toStdString();
        }
    }
}

// A station almost on the circle through A, B and C: the result comes with the warning.
TEST(RisolviPothenot, CerchioPericolosoAvvisa) {
    const Punto a{100.0, 0.0}, b{0.0, 100.0}, c{-100.0, 0.0}; // on the circle of radius 100
    struct Caso {
        double angolo; // where P stands on (or near) the circle, gon from north
        double raggio;
        bool avviso;
    };
    // On the arc through B (between A and B, or B and C) the angles at P and at B are equal,
    // not supplementary: the circle is as near.
    for (const Caso caso :
         {Caso{300.0, 100.0, true}, Caso{300.0, 103.0, true}, Caso{300.0, 60.0, false},
          Caso{300.0, 180.0, false}, Caso{50.0, 100.0, true}, Caso{150.0, 100.0, true},
          Caso{50.0, 40.0, false}}) {
        const Punto p{caso.raggio * std::cos(caso.angolo / Rho),
                      caso.raggio * std::sin(caso.angolo / Rho)};
        const RisultatoPothenot r = RisolviPothenot(Letture(p, a, b, c, 10.0));
        EXPECT_EQ(r.vicinoCerchioPericoloso, caso.avviso) << caso.raggio << " " << r.scartoCerchio;
        EXPECT_EQ(TestoPothenot(r, u'.').contains(QString::fromUtf8(AvvisoCerchioPericoloso)),
                  caso.avviso);
    }
}

TEST(RisolviPothenot, TestoConIlSeparatoreDelSistema) {
    RisultatoPothenot r;
    r.passi = {{" [AB] = ", 141.4213562373}, {" [Yp] = ", -2.5}, {" [M] = ", 100.0}};
    EXPECT_EQ(TestoPothenot(r, u','),
              " [AB] = 141,421356\r\n [Yp] = -2,500000\r\n [M] = 100,000000\r\n");
    EXPECT_EQ(TestoPothenot(r, u'.'),
              " [AB] = 141.421356\r\n [Yp] = -2.500000\r\n [M] = 100.000000\r\n");
    // Fifteen lines, whatever the values.
    const DatiPothenot dati =
        Letture({0.0, 0.0}, {420.5, -289.8}, {610.3, 230.8}, {-119.9, 540.6}, 0.0);
    EXPECT_EQ(TestoPothenot(RisolviPothenot(dati), u'.').count(QStringLiteral("\r\n")), 15);
}

} // namespace
} // namespace gravo
