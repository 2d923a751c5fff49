#include "terrain/core/maglia_triangoli.h"

#include "app/core/formatta_riga.h"

#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <set>

#include <gtest/gtest.h>

namespace gravo {
namespace {

using S = StatoLato;

PosizioneMaglia P(double x, double y, double z = 0.0) {
    return {x, y, z};
}

struct LatoAtteso {
    PosizioneMaglia a;
    PosizioneMaglia b;
    StatoLato stato;
};

void VerificaLati(const MagliaTriangoli& maglia, const std::vector<LatoAtteso>& attesi) {
    ASSERT_EQ(maglia.Lati().size(), attesi.size());
    for (std::size_t i = 0; i < attesi.size(); ++i) {
        SCOPED_TRACE(i);
        const LatoMaglia& lato = maglia.Lati()[i];
        EXPECT_EQ(lato.estremo[0], attesi[i].a);
        EXPECT_EQ(lato.estremo[1], attesi[i].b);
        EXPECT_EQ(lato.stato, attesi[i].stato);
    }
}

MagliaTriangoli ConPunti(std::initializer_list<PosizioneMaglia> punti,
                         const ParametriMaglia& parametri = {}) {
    MagliaTriangoli maglia(parametri);
    for (const auto& p : punti)
        maglia.AggiungiPunto(p);
    return maglia;
}

TEST(Incrocia, UnPuntoInternoAUnoDeiSegmenti) {
    struct Caso {
        const char* nome;
        PosizioneMaglia p1, p2, q1, q2;
        bool incrocia;
    };
    const Caso casi[] = {
        {"obliqui", P(0, 0), P(4, 4), P(0, 4), P(4, 0), true},
        {"orizzontale e verticale", P(0, 2), P(4, 2), P(2, 0), P(2, 4), true},
        {"orizzontale e obliquo", P(0, 2), P(4, 2), P(1, 0), P(3, 4), true},
        {"verticale e obliquo", P(2, 0), P(2, 4), P(0, 1), P(4, 3), true},
        {"estremo comune", P(0, 0), P(4, 4), P(4, 4), P(8, 0), false},
        {"si fermano prima", P(0, 0), P(1, 1), P(0, 4), P(4, 0), false},
        {"paralleli", P(0, 0), P(4, 0), P(0, 1), P(4, 1), false},
        {"in fila sulla stessa retta", P(0, 0), P(4, 4), P(4, 4), P(6, 6), false},
        {"lo stesso segmento", P(0, 0), P(4, 4), P(4, 4), P(0, 0), false},
        // An end inside the other segment, or a stretch along one line: the two cannot both be
        // sides of faces of one surface.
        {"tocca a T", P(0, 0), P(4, 0), P(2, 0), P(2, 3), true},
        {"sulla stessa retta, sovrapposti", P(0, 0), P(4, 4), P(2, 2), P(6, 6), true},
        {"uno dentro l'altro", P(0, 0), P(40, 0), P(10, 0), P(20, 0), true},
        {"da un estremo comune lungo la stessa retta", P(0, 0), P(20, 0), P(0, 0), P(10, 0), true},
        // At national-grid size the decimal coordinates are held to a few tenths of a nanometre.
        {"a T in coordinate nazionali", P(1500000.35, 5000000.74), P(1500020.35, 5000000.74),
         P(1500010.35, 5000000.74), P(1500010.35, 5000010.74), true},
        {"in fila in coordinate nazionali", P(1500000.35, 5000000.74), P(1500010.35, 5000010.74),
         P(1500010.35, 5000010.74), P(1500020.35, 5000020.74), false},
        // Just either side of the micrometre, off a slanting line: only the length itself, not
        // its bounds from the offsets, tells these apart.
        {"a T appena sulla retta obliqua", P(0, 0), P(4, 4), P(2 - 6e-7, 2 + 6e-7), P(0, 4), true},
        {"appena fuori dalla retta obliqua", P(0, 0), P(4, 4), P(2 - 8e-7, 2 + 8e-7), P(0, 4),
         false},
        {"in fila, ripresi per meno di un micrometro", P(0, 0), P(4, 4), P(4 - 6e-7, 4 - 6e-7),
         P(6, 6), false},
        {"in fila, ripresi per poco piu' di un micrometro", P(0, 0), P(4, 4),
         P(4 - 8e-7, 4 - 8e-7), P(6, 6), true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(Incrocia(c.p1, c.p2, c.q1, c.q2).incrocia, c.incrocia);
        EXPECT_EQ(Incrocia(c.q1, c.q2, c.p1, c.p2).incrocia, c.incrocia);
    }
    const EsitoIncrocio lunghezze = Incrocia(P(0, 0), P(3, 4), P(0, 0), P(10, 0));
    EXPECT_DOUBLE_EQ(lunghezze.lunghezzaPrimo, 5.0);
    EXPECT_DOUBLE_EQ(lunghezze.lunghezzaSecondo, 10.0);
}

TEST(LeggiParametriMaglia, ValoriComeScrittiZeroSostituito) {
    struct Caso {
        std::array<QString, 5> campi;
        ParametriMaglia atteso;
    };
    const Caso casi[] = {
        {{"5000", "1.02", "10", "0.01", "2"}, {5000.0, 1.02f, 10, 0.01f, 2}},
        {{"", "0", "", "0", "abc"}, {5000.0, 1.0f, 10, 0.000001f, 2}},
        {{"1 200,5", "1,1", "-1", "0,005", "-1"}, {1200.5, 1.1f, -1, 0.005f, -1}},
        {{"-3", "0.9", "2.5", "1", "3.5"}, {-3.0, 0.9f, 2, 1.0f, 4}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.campi[0].toStdString());
        const ParametriMaglia p = LeggiParametriMaglia(c.campi);
        EXPECT_EQ(p.DistanzaMassima, c.atteso.DistanzaMassima);
        EXPECT_EQ(p.RapportoLimite, c.atteso.RapportoLimite);
        EXPECT_EQ(p.NumeroTentativi, c.atteso.NumeroTentativi);
        EXPECT_EQ(p.DistanzaSnap, c.atteso.DistanzaSnap);
        EXPECT_EQ(p.NumeroPassaggi, c.atteso.NumeroPassaggi);
    }
}

TEST(ChiaveEstremo, OrdinaComeTestoDeiNumeri) {
    EXPECT_EQ(ChiaveEstremo(12.5, -3.25), ChiaveEstremo(12.5000000001, -3.25));
    EXPECT_LT(ChiaveEstremo(5, 0), ChiaveEstremo(10, 0));
    EXPECT_LT(ChiaveEstremo(5, 0), ChiaveEstremo(5, 1));
    // Right-aligned text: a positive number has a blank where a negative one has its sign.
    EXPECT_LT(ChiaveEstremo(5, 0), ChiaveEstremo(-5, 0));
}

// The key is the line formatter's, written out for speed: both must agree on every number,
// halves of the sixth decimal, numbers wider than their run and values that are no number
// included.
TEST(ChiaveEstremo, ComeLaRigaFormattata) {
    std::vector<double> valori = {0.0,
                                  -0.0,
                                  0.0000005,
                                  -0.0000005,
                                  1.0000005,
                                  2.5e-7,
                                  12.3456785,
                                  -12.3456785,
                                  1'523'456.7891235,
                                  5'030'000.0000004999,
                                  99'999'999.9999995,
                                  -9'999'999.9999996,
                                  123'456'789.123456,
                                  1e12,
                                  -1e15,
                                  1e21,
                                  1e300,
                                  5e-324,
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN()};
    std::mt19937_64 caso(7);
    for (int i = 0; i < 2000; ++i) {
        // Survey coordinates, and numbers of every size, with any last bits.
        const double base = static_cast<double>(caso() % 6'000'000) / 1000.0;
        valori.push_back(base + static_cast<double>(caso() % 1000) * 1e-9);
        valori.push_back(-base);
        valori.push_back(
            std::ldexp(static_cast<double>(caso() >> 11), static_cast<int>(caso() % 120) - 90));
    }
    auto testo = [](double v) { return QString::number(v, 'f', 9); };
    for (std::size_t i = 0; i + 1 < valori.size(); ++i) {
        const double x = valori[i], y = valori[valori.size() - 1 - i];
        const QString attesa = FormattaRiga(QStringLiteral(" ########.###### ########.###### "),
                                            testo(x) + QLatin1Char('\t') + testo(y))
                                   .riga;
        ASSERT_EQ(ChiaveEstremo(x, y), attesa)
            << testo(x).toStdString() << " " << testo(y).toStdString();
    }
}

// Links are ordered by their three-value keys through the points' two-value keys, which
// must therefore begin them, at one length, whatever the numbers.
TEST(ChiaveEstremo, LaChiaveATreValoriIniziaConQuellaADue) {
    const double valori[] = {0.0,        5.0,          -5.0, 12.5000004, 1'523'456.789123,
                             -0.0000004, 99'999'999.5, 1e12, -1e12,      5'030'000.25};
    const QString riferimento = ChiaveEstremo(1, 1);
    for (double x : valori)
        for (double y : valori) {
            const QString chiave = ChiaveEstremo(x, y);
            EXPECT_EQ(chiave.size(), riferimento.size()) << x << " " << y;
            EXPECT_TRUE(ChiaveEstremo3D(x, y, -7.25).startsWith(chiave)) << x << " " << y;
        }
}

TEST(Acquisizione, PuntiCoincidentiELineeFisse) {
    MagliaTriangoli vicini = ConPunti({P(0, 0), P(0.005, 0), P(0.01, 0)});
    ASSERT_EQ(vicini.Punti().size(), 2u) << "0.005 fa un punto solo, 0.01 due";
    EXPECT_EQ(vicini.Punti()[1].posizione, P(0.01, 0));

    MagliaTriangoli maglia = ConPunti({P(0, 0), P(10, 0), P(5, 4), P(20, 20)});
    maglia.AggiungiLineaFissa(P(10.004, 0), P(0, 0));    // ends on points within the snap
    maglia.AggiungiLineaFissa(P(0, 0), P(10.004, 0));    // the same line the other way
    maglia.AggiungiLineaFissa(P(5, 4), P(20.02, 20));    // one end on no point
    maglia.AggiungiLineaFissa(P(20, 20), P(20.003, 20)); // shorter than the snap
    VerificaLati(maglia, {{P(0, 0), P(10.004, 0), S::Fisso}, {P(20, 20), P(20.003, 20), S::Fisso}});
    const auto& p = maglia.Punti();
    EXPECT_TRUE(p[0].suLatoFisso && p[1].suLatoFisso && p[3].suLatoFisso);
    EXPECT_FALSE(p[2].suLatoFisso);

    // The same line at two heights: its six coordinates differ, so it gives two edges.
    maglia.AggiungiLineaFissa(P(0, 0, 1), P(5, 4, 1));
    maglia.AggiungiLineaFissa(P(5, 4, 2), P(0, 0, 2));
    maglia.AggiungiLineaFissa(P(0, 0, 2), P(5, 4, 2));
    ASSERT_EQ(maglia.Lati().size(), 4u);
    EXPECT_EQ(maglia.Lati()[2].estremo, (std::array{P(0, 0, 1), P(5, 4, 1)}));
    EXPECT_EQ(maglia.Lati()[3].estremo, (std::array{P(0, 0, 2), P(5, 4, 2)}));
    EXPECT_TRUE(p[2].suLatoFisso);
}

TEST(CollegaPunti, VicinoPiuProssimoNumeroMinoreUnCollegamentoPerCoppia) {
    ParametriMaglia parametri;
    parametri.DistanzaMassima = 50;
    // Point 2 is as far from 0 as from 1 and links to 0; 0 and 1 are each other's nearest
    // and make one link; 3 is farther than the limit from everything; 4 lies on a fixed edge.
    MagliaTriangoli maglia =
        ConPunti({P(0, 0), P(10, 0), P(5, 12), P(500, 500), P(40, 0), P(41, 0)}, parametri);
    maglia.AggiungiLineaFissa(P(40, 0), P(41, 0));
    maglia.CollegaPunti();
    const auto& p = maglia.Punti();
    EXPECT_EQ(p[0].vicino, 1);
    EXPECT_EQ(p[1].vicino, 0);
    EXPECT_EQ(p[2].vicino, 0);
    EXPECT_EQ(p[3].vicino, -1);
    EXPECT_EQ(p[4].vicino, -1);
    VerificaLati(maglia, {{P(40, 0), P(41, 0), S::Fisso},
                          {P(0, 0), P(10, 0), S::Collegamento},
                          {P(0, 0), P(5, 12), S::Collegamento}});
}

// A fixed edge AB and a point C: C links to A, phase 0 completes the triangle on AB.
TEST(ComponiTriangoli, TriangoloSuUnLatoFisso) {
    MagliaTriangoli maglia = ConPunti({P(0, 0), P(10, 0), P(5, 4)});
    maglia.AggiungiLineaFissa(P(0, 0), P(10, 0));
    maglia.CollegaPunti();
    VerificaLati(maglia, {{P(0, 0), P(10, 0), S::Fisso}, {P(0, 0), P(5, 4), S::Collegamento}});
    maglia.ComponiTriangoli();
    VerificaLati(maglia, {{P(0, 0), P(10, 0), S::Fisso},
                          {P(0, 0), P(5, 4), S::Incompleto},
                          {P(5, 4), P(10, 0), S::Incompleto}});
    EXPECT_EQ(maglia.ContaTriangoli(0), 1);
}

TEST(ComponiTriangoli, TriangoloTroppoPiattoRespinto) {
    struct Caso {
        const char* nome;
        PosizioneMaglia c;
        float rapporto;
        std::size_t lati;
    };
    // Ratio (4.0002 + 5.001) / 10 = 1.0002 for C at (5, 0.1).
    const Caso casi[] = {{"piatto", P(5, 0.1), 1.02f, 2},
                         {"ammesso da un limite minore", P(5, 0.1), 1.0001f, 3},
                         {"regolare", P(5, 4), 1.02f, 3}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        ParametriMaglia parametri;
        parametri.RapportoLimite = c.rapporto;
        MagliaTriangoli maglia = ConPunti({P(0, 0), P(10, 0), c.c}, parametri);
        maglia.AggiungiLineaFissa(P(0, 0), P(10, 0));
        maglia.CollegaPunti();
        maglia.ComponiTriangoli();
        EXPECT_EQ(maglia.Lati().size(), c.lati);
    }
}

// Without fixed edges the links grow triangles in phase 2: no link is left in state 1 and
// every edge's state agrees with its triangles.
TEST(ComponiTriangoli, SenzaLineeFisseCresconoICollegamenti) {
    MagliaTriangoli maglia = ConPunti({P(0, 0), P(10, 0), P(11, 9), P(0, 8), P(5, 14)});
    maglia.CollegaPunti();
    ASSERT_EQ(maglia.Lati().size(), 4u);
    maglia.ComponiTriangoli();
    EXPECT_GT(maglia.Lati().size(), 4u);
    int completi = 0;
    for (std::size_t k = 0; k < maglia.Lati().size(); ++k) {
        SCOPED_TRACE(k);
        const StatoLato stato = maglia.Lati()[k].stato;
        EXPECT_EQ(stato, maglia.ContaTriangoli(k) >= 2 ? S::Completo : S::Incompleto);
        completi += stato == S::Completo;
    }
    EXPECT_GT(completi, 0);
}

// A crossed edge that yields gives its number to the first side written. Fixed AB (0,0)-(10,0),
// C (5,4) linked to A (as far as B, lower number), and a loose edge K (-3,7)-(3,1) in state 2,
// 8.49 long, across AC (6.40) at (2.22, 1.78) and clear of BC and AB. Phase 0 visits AB: C is
// its only candidate, ratio (6.40 + 6.40) / 10 = 1.28; A-C exists already and crosses K, which
// is longer and yields (queued); B-C crosses nothing. Only B-C is written, over K at number 1;
// the link stays at 2. Later phases find no third point for AC or BC (both sides exist).
TEST(ComponiTriangoli, IlLatoCedutoPassaAlPrimoLatoScritto) {
    for (RicercheMaglia ricerche : {RicercheMaglia::Lineari, RicercheMaglia::Indicizzate}) {
        SCOPED_TRACE(ricerche == RicercheMaglia::Lineari ? "scansioni" : "indici");
        MagliaTriangoli maglia(ParametriMaglia{}, nullptr, ricerche);
        for (const PosizioneMaglia& p : {P(0, 0), P(10, 0), P(5, 4)})
            maglia.AggiungiPunto(p);
        maglia.AggiungiLineaFissa(P(0, 0), P(10, 0));
        maglia.AggiungiLato(P(-3, 7), P(3, 1), S::Incompleto);
        maglia.CollegaPunti();
        maglia.ComponiTriangoli();
        VerificaLati(maglia, {{P(0, 0), P(10, 0), S::Fisso},
                              {P(5, 4), P(10, 0), S::Incompleto},
                              {P(0, 0), P(5, 4), S::Incompleto}});
    }
}

// A removal below the reference moves the later edges down one, and the reference moves on
// past the one that came next. Edges: 1 short (4,6)-(6,4), 2 long (0,0)-(10,10) across it,
// 3 long (20,0)-(30,10), 4 short (24,6)-(26,4) across 3. J = 1: edge 2 crosses it and is
// longer, nothing happens. J = 2: edge 1 crosses and is shorter, it goes; edges 3 and 4 are
// now 2 and 3. J = 3: edge 4, whose first crossing (3) is longer: nothing. Edge 3 was never a
// reference, so edge 4 stays although edge 3 crosses it.
TEST(ControllaIntersezioni, DopoUnaRimozioneSottoJSiSaltaUnLato) {
    for (RicercheMaglia ricerche : {RicercheMaglia::Lineari, RicercheMaglia::Indicizzate}) {
        SCOPED_TRACE(ricerche == RicercheMaglia::Lineari ? "scansioni" : "indici");
        MagliaTriangoli maglia(ParametriMaglia{}, nullptr, ricerche);
        const std::vector<LatoAtteso> lati = {{P(4, 6), P(6, 4), S::Incompleto},
                                              {P(0, 0), P(10, 10), S::Incompleto},
                                              {P(20, 0), P(30, 10), S::Incompleto},
                                              {P(24, 6), P(26, 4), S::Incompleto}};
        for (const LatoAtteso& l : lati)
            maglia.AggiungiLato(l.a, l.b, l.stato);
        EXPECT_TRUE(maglia.ControllaIntersezioni().empty());
        VerificaLati(maglia, {lati[1], lati[2], lati[3]});
    }
}

TEST(ComponiTriangoli, PassaggiNegativiSoloVerifica) {
    ParametriMaglia parametri;
    parametri.NumeroPassaggi = -1;
    MagliaTriangoli maglia = ConPunti({P(0, 0), P(10, 0), P(5, 4)}, parametri);
    maglia.CollegaPunti();
    maglia.ComponiTriangoli();
    VerificaLati(maglia, {{P(0, 0), P(5, 4), S::Incompleto}, {P(5, 4), P(10, 0), S::Incompleto}});
}

// Two mesh edges (state 2) that cross: the shorter goes whichever comes first; equal lengths
// both stay. A fixed edge always holds against a mesh edge; two fixed edges that cross are
// both kept and reported.
TEST(ControllaIntersezioni, IlPiuCortoCedeLeLineeFisseRestano) {
    struct Caso {
        const char* nome;
        LatoAtteso primo, secondo;
        std::size_t resta; // index of the edge left, 2 for both
        std::size_t incrociFissi;
    };
    const LatoAtteso lungo{P(0, 0), P(10, 10), S::Incompleto};
    const LatoAtteso corto{P(4, 6), P(6, 4), S::Incompleto};
    const LatoAtteso lungoFisso{P(0, 0), P(10, 10), S::Fisso};
    const LatoAtteso cortoFisso{P(4, 6), P(6, 4), S::Fisso};
    const LatoAtteso orizzontale{P(0, 5), P(10, 5), S::Completo};
    const LatoAtteso verticale{P(5, 0), P(5, 10), S::Completo};
    const Caso casi[] = {
        {"lungo prima", lungo, corto, 0, 0},
        {"corto prima", corto, lungo, 1, 0},
        {"lunghi uguali, paralleli agli assi", orizzontale, verticale, 2, 0},
        {"fisso corto contro lato lungo", cortoFisso, lungo, 0, 0},
        {"fisso lungo contro lato corto", lungoFisso, corto, 0, 0},
        {"lato lungo prima del fisso", lungo, cortoFisso, 1, 0},
        {"due fissi", lungoFisso, cortoFisso, 2, 1},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        MagliaTriangoli maglia{ParametriMaglia{}};
        maglia.AggiungiLato(c.primo.a, c.primo.b, c.primo.stato);
        maglia.AggiungiLato(c.secondo.a, c.secondo.b, c.secondo.stato);
        const auto incroci = maglia.ControllaIntersezioni();
        EXPECT_EQ(incroci.size(), c.incrociFissi);
        if (c.resta == 2) {
            EXPECT_EQ(maglia.Lati().size(), 2u);
        } else {
            const LatoAtteso& resta = c.resta == 0 ? c.primo : c.secondo;
            VerificaLati(maglia, {resta});
        }
    }
}

// An edge AB with a third point on one side and two on the other lies in three triangles.
TEST(EvidenziaSottotriangoli, PiuDiDueTriangoliInRossoMaiIFissi) {
    for (StatoLato base : {S::Completo, S::Fisso}) {
        MagliaTriangoli maglia{ParametriMaglia{}};
        const PosizioneMaglia a = P(0, 0), b = P(10, 0);
        maglia.AggiungiLato(a, b, base);
        for (const PosizioneMaglia& c : {P(5, 5), P(5, -5), P(5, -2)}) {
            maglia.AggiungiLato(a, c, S::Completo);
            maglia.AggiungiLato(b, c, S::Completo);
        }
        EXPECT_EQ(maglia.ContaTriangoli(0), 3);
        maglia.EvidenziaSottotriangoli();
        EXPECT_EQ(maglia.Lati()[0].stato, base == S::Fisso ? S::Fisso : S::Sottotriangoli);
        EXPECT_EQ(maglia.Lati()[1].stato, S::Completo);
    }
}

// A survey on a square grid: every side is parallel to an axis and every diagonal at 45
// degrees; the finished mesh has no two edges that cross.
TEST(Costruisci, RilievoAGrigliaSenzaTriangoliIncrociati) {
    MagliaTriangoli maglia{ParametriMaglia{}};
    constexpr int lato = 6;
    for (int i = 0; i < lato; ++i)
        for (int j = 0; j < lato; ++j)
            maglia.AggiungiPunto(P(100.0 + 5 * i, 200.0 + 5 * j, i + j));
    maglia.AggiungiLineaFissa(P(100, 200), P(100, 205));
    maglia.AggiungiLineaFissa(P(110, 210), P(115, 210));
    EXPECT_TRUE(maglia.Costruisci().empty());
    const auto& lati = maglia.Lati();
    for (std::size_t i = 0; i < lati.size(); ++i)
        for (std::size_t j = i + 1; j < lati.size(); ++j)
            EXPECT_FALSE(Incrocia(lati[i].estremo[0], lati[i].estremo[1], lati[j].estremo[0],
                                  lati[j].estremo[1])
                             .incrocia)
                << i << " " << j;
    EXPECT_GE(lati.size(), 2u * (lato - 1) * lato);
}

// A jittered 12 × 12 grid with 2 passes: edges the last pass of a phase appended stay
// unvisited and the mesh keeps holes; every pass added visits them, and at 4 none is left,
// with the mesh closing more triangles than at 2.
TEST(ComponiTriangoli, LatiNonVisitatiDallUltimoPassaggio) {
    const auto triangoli = [](int passaggi, std::size_t& nonVisitati) {
        ParametriMaglia parametri;
        parametri.NumeroPassaggi = passaggi;
        MagliaTriangoli maglia(parametri);
        std::mt19937 caso(12345);
        std::uniform_real_distribution<double> scarto(-2.0, 2.0);
        for (int i = 0; i < 12; ++i)
            for (int j = 0; j < 12; ++j)
                maglia.AggiungiPunto({10.0 * i + scarto(caso), 10.0 * j + scarto(caso), 0});
        maglia.Costruisci();
        nonVisitati = maglia.LatiNonVisitati();
        int chiusi = 0;
        for (std::size_t k = 0; k < maglia.Lati().size(); ++k)
            chiusi += maglia.ContaTriangoli(k);
        return chiusi; // three times the triangles
    };
    std::size_t dueNonVisitati = 0, quattroNonVisitati = 0;
    const int due = triangoli(2, dueNonVisitati);
    const int quattro = triangoli(4, quattroNonVisitati);
    EXPECT_GT(dueNonVisitati, 0u);
    EXPECT_EQ(quattroNonVisitati, 0u);
    EXPECT_GT(quattro, due);
}

using Angolo = std::pair<double, double>;
bool Dentro(const std::array<Angolo, 3>& t, double x, double y);

// The faces of a finished mesh: three edges joined end to end, found by their plan corners,
// but for a triangle drawn around a corner of the mesh (the terrain model leaves those out).
std::vector<std::array<Angolo, 3>> TriangoliDiPianta(const MagliaTriangoli& maglia) {
    std::map<Angolo, std::set<Angolo>> vicini;
    for (const LatoMaglia& l : maglia.Lati()) {
        const Angolo a{l.estremo[0].X, l.estremo[0].Y}, b{l.estremo[1].X, l.estremo[1].Y};
        vicini[a].insert(b);
        vicini[b].insert(a);
    }
    std::vector<std::array<Angolo, 3>> triangoli;
    for (const auto& [a, da] : vicini)
        for (const Angolo& b : da)
            for (const Angolo& c : vicini[b])
                if (a < b && b < c && da.count(c)) {
                    const std::array<Angolo, 3> t{a, b, c};
                    const bool avvolge =
                        std::any_of(vicini.begin(), vicini.end(), [&](const auto& v) {
                            return Dentro(t, v.first.first, v.first.second);
                        });
                    if (!avvolge)
                        triangoli.push_back(t);
                }
    return triangoli;
}

double Area(const std::array<Angolo, 3>& t) {
    const auto [a, b, c] = t;
    return std::abs((b.first - a.first) * (c.second - a.second) -
                    (b.second - a.second) * (c.first - a.first)) /
           2;
}

bool Dentro(const std::array<Angolo, 3>& t, double x, double y) {
    auto giro = [&](const Angolo& a, const Angolo& b) {
        return (b.first - a.first) * (y - a.second) - (b.second - a.second) * (x - a.first);
    };
    const double g0 = giro(t[0], t[1]), g1 = giro(t[1], t[2]), g2 = giro(t[2], t[0]);
    return (g0 > 0 && g1 > 0 && g2 > 0) || (g0 < 0 && g1 < 0 && g2 < 0);
}

// The edges of a finished mesh, their ends counted in micrometres from (e0, n0), with their
// states, in plan order: the same mesh drawn elsewhere gives the same list. (The order of the
// edges and of their ends follows the texts of the coordinates, whose decimals differ there.)
std::vector<std::array<long long, 5>> LatiDallOrigine(const MagliaTriangoli& maglia, double e0,
                                                      double n0) {
    std::vector<std::array<long long, 5>> lati;
    for (const LatoMaglia& l : maglia.Lati()) {
        std::array<long long, 2> a = {std::llround((l.estremo[0].X - e0) * 1e6),
                                      std::llround((l.estremo[0].Y - n0) * 1e6)};
        std::array<long long, 2> b = {std::llround((l.estremo[1].X - e0) * 1e6),
                                      std::llround((l.estremo[1].Y - n0) * 1e6)};
        if (b < a)
            std::swap(a, b);
        lati.push_back({a[0], a[1], b[0], b[1], static_cast<int>(l.stato)});
    }
    std::sort(lati.begin(), lati.end());
    return lati;
}

// Points of the box from (e0, n0) to (e0 + lato, n0 + lato) that lie inside more than one of the
// triangles, on a fine lattice set off every edge.
int PuntiCopertiDueVolte(const std::vector<std::array<Angolo, 3>>& triangoli, double e0, double n0,
                         double lato) {
    int doppi = 0;
    for (int a = 0; a < 150; ++a)
        for (int b = 0; b < 150; ++b) {
            const double x = e0 + lato * (a + 0.3713) / 150, y = n0 + lato * (b + 0.5291) / 150;
            int sopra = 0;
            for (const auto& t : triangoli)
                sopra += Dentro(t, x, y);
            doppi += sopra > 1;
        }
    return doppi;
}

// A square grid of 5 × 5 points 10 m apart, bounded on CONTORNO by its sixteen 10 m sides: the
// surface is 32 triangles over the 40 × 40 m square, none over another. Edges that meet an
// edge inside it, or run along it, used to pass as not crossing and overlap the triangles
// beside them; and a side let through past its first crossed edge crossed the next. The same
// grid at national-grid coordinates gives the same mesh; so do a grid without fixed lines, one
// bounded by four lines through the side points, and a jittered 12 × 12 grid, where holes may
// stay but no ground is covered twice.
TEST(Costruisci, GrigliaRegolareSenzaFacceSovrapposte) {
    enum class Contorno { Nessuno, Lati, Angoli };
    const struct {
        const char* nome;
        int punti;
        double passo, scarto;
        Contorno contorno;
        std::size_t triangoli; // 0: not known, a hole may stay
    } casi[] = {
        {"contorno a lati di 10 m", 5, 10, 0, Contorno::Lati, 32},
        {"senza linee fisse", 5, 10, 0, Contorno::Nessuno, 0},
        {"contorno da angolo ad angolo", 5, 10, 0, Contorno::Angoli, 0},
        {"griglia 12 x 12 spostata", 12, 10, 2, Contorno::Nessuno, 0},
    };
    for (const auto& caso : casi)
        for (int passaggi : {2, 3}) {
            SCOPED_TRACE(std::string(caso.nome) + ", passaggi " + std::to_string(passaggi));
            std::vector<std::array<long long, 5>> locale;
            for (const auto& [e0, n0] :
                 {std::pair{100.0, 200.0}, std::pair{1500000.35, 5000000.74}}) {
                ParametriMaglia parametri;
                parametri.NumeroPassaggi = passaggi;
                MagliaTriangoli maglia(parametri);
                std::mt19937 generatore(12345);
                std::uniform_real_distribution<double> scarto(-caso.scarto, caso.scarto);
                const int n = caso.punti;
                for (int i = 0; i < n; ++i)
                    for (int j = 0; j < n; ++j) {
                        // Whole millimetres, as a drawing holds them.
                        const double dx = std::round(scarto(generatore) * 1000) / 1000;
                        const double dy = std::round(scarto(generatore) * 1000) / 1000;
                        maglia.AggiungiPunto(
                            P(e0 + caso.passo * i + dx, n0 + caso.passo * j + dy, i));
                    }
                const double l = caso.passo * (n - 1);
                const PosizioneMaglia angoli[] = {P(e0, n0), P(e0 + l, n0), P(e0 + l, n0 + l),
                                                  P(e0, n0 + l)};
                for (int k = 0; k < 4; ++k) {
                    const PosizioneMaglia a = angoli[k], b = angoli[(k + 1) % 4];
                    if (caso.contorno == Contorno::Angoli)
                        maglia.AggiungiLineaFissa(a, b);
                    if (caso.contorno == Contorno::Lati)
                        for (int t = 0; t < n - 1; ++t)
                            maglia.AggiungiLineaFissa(
                                P(a.X + (b.X - a.X) * t / (n - 1), a.Y + (b.Y - a.Y) * t / (n - 1)),
                                P(a.X + (b.X - a.X) * (t + 1) / (n - 1),
                                  a.Y + (b.Y - a.Y) * (t + 1) / (n - 1)));
                }
                EXPECT_TRUE(maglia.Costruisci().empty());
                const auto triangoli = TriangoliDiPianta(maglia);
                EXPECT_EQ(PuntiCopertiDueVolte(triangoli, e0 - 5, n0 - 5, l + 10), 0);
                if (caso.triangoli) {
                    EXPECT_EQ(triangoli.size(), caso.triangoli);
                    double area = 0;
                    for (const auto& t : triangoli)
                        area += Area(t);
                    EXPECT_NEAR(area, l * l, 1e-6);
                }
                if (locale.empty())
                    locale = LatiDallOrigine(maglia, e0, n0);
                else
                    EXPECT_EQ(LatiDallOrigine(maglia, e0, n0), locale) << "in coordinate nazionali";
            }
        }
}

} // namespace
} // namespace gravo
