#include "compute/core/stelle_disegno.h"

#include <gtest/gtest.h>

namespace gravo {
namespace {

PuntoDisegno P(double x, double y) {
    return {InDecimillesimi(x), InDecimillesimi(y)};
}

EntitaDxf Linea(PuntoDisegno a, PuntoDisegno b, const char* layer = "LN") {
    return {"LINE", layer, a, b, {}};
}

EntitaDxf Testo(const char* testo, PuntoDisegno p, const char* layer = "LN") {
    return {"TEXT", layer, p, {}, QString::fromUtf8(testo).leftJustified(16, u' ')};
}

// The three ways of drawing a star of three lines (from the station, towards it, mixed) give
// the same lines, each starting at the centre and in drawn order; a line elsewhere opens a
// star of its own and keeps its direction; other layers and kinds are not read.
TEST(StelleDisegnoTest, OgniLineaParteDalCentro) {
    const PuntoDisegno o = P(100, 200), a = P(110, 200), b = P(100, 230), c = P(90, 190);
    const std::vector<std::vector<EntitaDxf>> modi = {
        {Linea(o, a), Linea(o, b), Linea(o, c)},
        {Linea(a, o), Linea(b, o), Linea(c, o)},
        {Linea(a, o), Linea(o, b), Linea(c, o)},
        {Linea(o, a), Linea(b, o), Linea(o, c)},
    };
    for (size_t m = 0; m < modi.size(); ++m) {
        std::vector<EntitaDxf> entita = modi[m];
        entita.push_back(Linea(P(5, 5), P(1, 1)));
        entita.push_back(Linea(o, P(300, 300), "ALTRO"));
        entita.push_back({"CIRCLE", "LN", o, {}, {}});
        const DisegnoLetture d = RaccogliStelle(entita);
        ASSERT_EQ(d.stelle.size(), 2u) << m;
        ASSERT_EQ(d.stelle[0].linee.size(), 3u) << m;
        EXPECT_EQ(d.stelle[0].centro(), o) << m;
        const PuntoDisegno fini[] = {a, b, c};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(d.stelle[0].linee[i].inizio, o) << m << i;
            EXPECT_EQ(d.stelle[0].linee[i].fine, fini[i]) << m << i;
        }
        ASSERT_EQ(d.stelle[1].linee.size(), 1u);
        EXPECT_EQ(d.stelle[1].centro(), P(5, 5));
    }
}

// Two stations sighting one point: each line joins the star of its station, whatever the
// order and direction of drawing, and the shared point makes no star of its own.
TEST(StelleDisegnoTest, DueStazioniSuUnPunto) {
    const PuntoDisegno a = P(100, 100), b = P(200, 100), p = P(150, 150), q = P(100, 180),
                       s = P(260, 90);
    const std::vector<std::vector<EntitaDxf>> modi = {
        {Linea(a, p), Linea(b, p), Linea(a, q), Linea(b, s)},
        {Linea(p, a), Linea(p, b), Linea(q, a), Linea(s, b)},
        {Linea(a, p), Linea(p, b), Linea(a, q), Linea(b, s)},
    };
    for (size_t m = 0; m < modi.size(); ++m) {
        const DisegnoLetture d = RaccogliStelle(modi[m]);
        ASSERT_EQ(d.stelle.size(), 2u) << m;
        const std::pair<PuntoDisegno, std::vector<PuntoDisegno>> attese[] = {{a, {p, q}},
                                                                             {b, {p, s}}};
        for (size_t i = 0; i < 2; ++i) {
            const Stella& stella = d.stelle[i];
            EXPECT_EQ(stella.centro(), attese[i].first) << m << i;
            ASSERT_EQ(stella.linee.size(), 2u) << m << i;
            for (size_t j = 0; j < 2; ++j) {
                EXPECT_EQ(stella.linee[j].inizio, attese[i].first) << m << i << j;
                EXPECT_EQ(stella.linee[j].fine, attese[i].second[j]) << m << i << j;
            }
        }
    }
}

// Two stations sighting the same two points and nothing else: all four points meet two lines
// and none runs out to a new point. The job's names make S2 and S3 the centres (by coordinates
// alone the point 901 came first); without names the two ends of the first line are asked
// about, and the answer decides; with nobody to ask the first by its coordinates stays.
TEST(StelleDisegnoTest, StazioniDalNomeNelLavoro) {
    const PuntoDisegno p901 = P(100, 200), p902 = P(200, 200), s2 = P(150, 50), s3 = P(150, 350);
    const std::vector<EntitaDxf> entita = {
        Linea(s2, p901), Linea(s2, p902), Linea(s3, p901),    Linea(s3, p902),
        Testo("S2", s2), Testo("S3", s3), Testo("901", p901), Testo("902", p902),
    };
    QStringList domande;
    const auto risposta = [&domande](bool si) {
        return [&domande, si](const QStringList& punti, const QString& punto) {
            domande.append(punti.join(u',') + u'?' + punto);
            return si;
        };
    };
    struct Caso {
        const char* nome;
        SceltaCentri scelta;
        std::vector<PuntoDisegno> centri;
        QStringList domande;
    };
    const Caso casi[] = {
        {"stazioni del lavoro", {{"S1", "S2", "S3"}, risposta(true)}, {s2, s3}, {}},
        {"nessun nome, risposta no", {{"V9"}, risposta(false)}, {s2, s3}, {"901,S2?901"}},
        {"nessun nome, risposta sì", {{}, risposta(true)}, {p901, p902}, {"901,S2?901"}},
        {"entrambi del lavoro", {{"901", "S2", "S3"}, risposta(false)}, {s2, s3}, {"901,S2?901"}},
        {"nessuno a cui chiedere", {}, {p901, p902}, {}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        domande.clear();
        const DisegnoLetture d = RaccogliStelle(entita, c.scelta);
        ASSERT_EQ(d.stelle.size(), c.centri.size());
        for (size_t i = 0; i < c.centri.size(); ++i) {
            EXPECT_EQ(d.stelle[i].centro(), c.centri[i]) << i;
            ASSERT_EQ(d.stelle[i].linee.size(), 2u) << i;
        }
        EXPECT_EQ(domande, c.domande);
    }
}

// The first label at a point wins; a label names a point only when it agrees with it to four
// decimals.
TEST(StelleDisegnoTest, EtichettePerPuntoEsatto) {
    const DisegnoLetture d = RaccogliStelle(
        {Testo("S1", P(1150.00004, 10)), Testo("S2", P(1150, 10)), Testo("S3", P(1150.0001, 10))});
    ASSERT_EQ(d.etichette.size(), 2u);
    ASSERT_NE(EtichettaIn(d.etichette, P(1150, 10)), nullptr);
    EXPECT_EQ(EtichettaIn(d.etichette, P(1150, 10))->testo, "S1              ");
    EXPECT_EQ(EtichettaIn(d.etichette, P(1150.0001, 10))->testo, "S3              ");
    EXPECT_EQ(EtichettaIn(d.etichette, P(1150.0002, 10)), nullptr);
}

// Azimuth and distance of a line in every quadrant and along the axes.
TEST(StelleDisegnoTest, AzimutEDistanza) {
    const struct {
        double dx, dy, azimut, distanza;
    } casi[] = {
        {10, 0, 100, 10},
        {-10, 0, 300, 10},
        {0, 0, 300, 0},
        {0, 10, 0, 10},
        {0, -10, 200, 10},
        {30, 40, 40.96655294, 50},
        {30, -40, 159.03344706, 50},
        {-30, -40, 240.96655294, 50},
        {-30, 40, 359.03344706, 50},
    };
    for (const auto& c : casi) {
        const LetturaPolare l = LetturaLinea({P(500, 500), P(500 + c.dx, 500 + c.dy)});
        EXPECT_NEAR(l.azimut, c.azimut, 1e-7) << c.dx << " " << c.dy;
        EXPECT_NEAR(l.distanza, c.distanza, 1e-9) << c.dx << " " << c.dy;
    }
}

// Circle readings: the azimuth at four decimals plus the correction, kept within 0 to 400.
TEST(StelleDisegnoTest, LetturaDiCerchioNelGiro) {
    const struct {
        double azimut;
        double correzione;
        std::int64_t attesa;
    } casi[] = {{395, 10, 50000},      {3, -10, 3930000},
                {390, 10, 4000000},    {225.26222765, -18.3722, 2068900},
                {0, -0.0001, 3999999}, {0, 0, 0}};
    for (const auto& c : casi) {
        EXPECT_EQ(LetturaCerchio(c.azimut, InDecimillesimi(c.correzione)), c.attesa) << c.azimut;
    }
}

// A star drawn around (1100, 2100) whose station is computed at east 1110, north 2105, with
// the opening PF at east 1000, north 2000: stretched by 1.1 along x and 1.05 along y.
TEST(StelleDisegnoTest, StellaPortataSullaStazioneCalcolata) {
    const auto scala = CalcolaScala(P(1100, 2100), 2105, 1110, 2000, 1000);
    ASSERT_TRUE(scala.has_value());
    EXPECT_NEAR(scala->x, 1.1, 1e-12);
    EXPECT_NEAR(scala->y, 1.05, 1e-12);
    const LineaDisegno p1 = Riscala({P(1100, 2100), P(1150, 2200)}, *scala, 2105, 1110);
    EXPECT_EQ(p1.inizio, P(1110, 2105));
    EXPECT_EQ(p1.fine, P(1165, 2210));
    EXPECT_EQ(InDecimillesimi(LetturaLinea(p1).azimut), 307178);
    EXPECT_EQ(InDecimillesimi(LetturaLinea(p1).distanza), 1185327);
    const LineaDisegno p2 = Riscala({P(1100, 2100), P(1080, 2050)}, *scala, 2105, 1110);
    EXPECT_EQ(p2.fine, P(1088, 2052.5));
    EXPECT_EQ(InDecimillesimi(LetturaLinea(p2).azimut), 2252622);
    // A centre on the PF's x or y leaves no divisor.
    EXPECT_FALSE(CalcolaScala(P(1000, 2100), 2105, 1110, 2000, 1000).has_value());
    EXPECT_FALSE(CalcolaScala(P(1100, 2000), 2105, 1110, 2000, 1000).has_value());
}

} // namespace
} // namespace gravo
