#include "terrain/core/taglio_sezioni.h"

#include "platform/errore.h"
#include "platform/interazione/interazione_scritta.h"
#include "terrain/core/modello_terreno.h"

#include <gtest/gtest.h>

namespace gravo {
namespace {

using Vertice = std::array<double, 3>;

QString P(double x, double y, double z) {
    return PuntoSezione(x, y, z);
}

TEST(PuntoSezione, DecimillesimiInDieciCaratteri) {
    EXPECT_EQ(P(1.5, -2.25, 0), QStringLiteral("     15000    -22500         0"));
    // Halves go to the even ten-thousandth (values exact in binary: 312.5 and 937.5).
    EXPECT_EQ(P(0.03125, 0.09375, -0.03125), QStringLiteral("       312       938      -312"));
    // The largest value fills its 10 characters without the blank.
    EXPECT_EQ(P(214748.3647, -99999.9999, 0).left(20), QStringLiteral("2147483647-999999999"));
    EXPECT_EQ(CoordinataSezione(P(1, 2, 3) + P(4.5, -5.25, 6), 1, 1), -5.25);
}

// A value whose ten-thousandths would lose a digit or the sign is refused, naming the limits.
TEST(PuntoSezione, FuoriDalCampoRifiutato) {
    for (double valore : {214748.3648, 1500000.0, -100000.0, -5000000.0}) {
        SCOPED_TRACE(valore);
        try {
            P(0, valore, 0);
            ADD_FAILURE() << "accettato";
        } catch (const Errore& errore) {
            EXPECT_EQ(errore.numero(), 6);
            EXPECT_TRUE(errore.descrizione().contains(QStringLiteral("214748.3647")));
            EXPECT_TRUE(errore.descrizione().contains(QString::number(valore, 'f', 4)));
        }
    }
}

TEST(Incrocio, RettePerpendicolariParalleleECoincidenti) {
    const auto x = Incrocio({0, 0}, {10, 10}, {0, 10}, {10, 0}, true);
    ASSERT_TRUE(x);
    EXPECT_DOUBLE_EQ(x->x, 5);
    EXPECT_DOUBLE_EQ(x->y, 5);
    // A vertical line against a sloping one, either way round.
    const auto v = Incrocio({3, -5}, {3, 5}, {0, 0}, {10, 5}, false);
    ASSERT_TRUE(v);
    EXPECT_DOUBLE_EQ(v->y, 1.5);
    EXPECT_FALSE(Incrocio({0, 0}, {10, 0}, {0, 1}, {5, 1}, true)) << "orizzontali";
    EXPECT_FALSE(Incrocio({0, 0}, {0, 10}, {1, 0}, {1, 5}, true)) << "verticali";
    // On one line, with slopes that need not agree to the last bit.
    EXPECT_FALSE(Incrocio({-0.73, -0.29}, {8.03, 3.19}, {7.3, 2.9}, {0, 0}, true));
    EXPECT_FALSE(Incrocio({0, 0}, {10, 0}, {2, 0}, {6, 0}, true)) << "orizzontali allineate";
}

// A square 10 x 10 on the plane z = x, in two triangles over its diagonal (0,0)-(10,10).
const VerticiTriangoli Quadrato = {
    {{{0, 0, 0}, {10, 0, 10}, {10, 10, 10}}},
    {{{0, 0, 0}, {10, 10, 10}, {0, 10, 0}}},
};

std::vector<QString> Sezione(const VerticiTriangoli& triangoli,
                             const std::vector<PuntoPiano>& linea, int* beep = nullptr) {
    InterazioneScritta ui;
    PezziSezione pezzi;
    for (std::size_t k = 1; k < linea.size(); ++k)
        TagliaSegmento(linea[k - 1], linea[k], triangoli, pezzi, ui);
    if (beep)
        *beep = ui.contaBeep();
    return ConcatenaPezzi(pezzi, linea.front());
}

TEST(ConcatenaPezzi, SezioniDelQuadrato) {
    const struct Caso {
        const char* nome;
        std::vector<PuntoPiano> linea;
        std::vector<QString> attese;
    } casi[] = {
        // Horizontal (dy = 0): the crossings still lie on it.
        {"da ovest a est", {{-1, 5}, {11, 5}}, {P(0, 5, 0) + P(5, 5, 5) + P(10, 5, 10)}},
        {"da est a ovest", {{11, 5}, {-1, 5}}, {P(10, 5, 10) + P(5, 5, 5) + P(0, 5, 0)}},
        // Through the corners (0,10) and (10,0): each vertex once.
        {"per due vertici", {{-1, 11}, {11, -1}}, {P(0, 10, 0) + P(5, 5, 5) + P(10, 0, 10)}},
        // Along the common edge: both triangles give the same piece, kept once.
        {"sul lato comune", {{-1, -1}, {11, 11}}, {P(0, 0, 0) + P(10, 10, 10)}},
        // Along the horizontal border: no stray crossing with the edge it runs on.
        {"sul bordo orizzontale", {{-1, 0}, {11, 0}}, {P(0, 0, 0) + P(10, 0, 10)}},
        {"fuori dalla maglia", {{20, 0}, {20, 10}}, {}},
        // A profile that turns on the common edge: one line over both segments.
        {"profilo che piega sul lato comune",
         {{-1, 5}, {5, 5}, {5, 11}},
         {P(0, 5, 0) + P(5, 5, 5) + P(5, 10, 5)}},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        EXPECT_EQ(Sezione(Quadrato, caso.linea), caso.attese);
    }
}

// A profile whose section line ends at (0,5) and (5,0), both sqrt(37) from its first point
// (-1,-1): on equal distances the line keeps the order it was joined in, from the first piece
// met. Its two turns lie on the diagonal, where the other triangle meets each segment in one
// point only: two beeps.
TEST(ConcatenaPezzi, EstremiEquidistantiDalPrimoPunto) {
    int beep = 0;
    EXPECT_EQ(Sezione(Quadrato, {{-1, -1}, {-1, 5}, {5, 5}, {5, -1}}, &beep),
              std::vector<QString>{P(0, 5, 0) + P(5, 5, 5) + P(5, 0, 5)});
    EXPECT_EQ(beep, 2);
}

// A section along an edge that slopes at no round angle, shared by two triangles.
TEST(ConcatenaPezzi, LungoUnLatoObliquo) {
    const Vertice a{0, 0, 1}, b{7.3, 2.9, 4}, c{1, 6, 2}, d{8, -3, 3};
    const VerticiTriangoli triangoli = {{{a, b, c}}, {{a, d, b}}};
    int beep = 0;
    EXPECT_EQ(Sezione(triangoli, {{-0.73, -0.29}, {8.03, 3.19}}, &beep),
              std::vector<QString>{P(0, 0, 1) + P(7.3, 2.9, 4)});
    EXPECT_EQ(beep, 0);
}

// Where the first two edges of a triangle meet (its vertex 1) the section passes through the
// vertex: their two crossings are one point, whatever the last digits of their heights, and
// the piece runs on to the opposite edge.
TEST(ConcatenaPezzi, VerticeUnoAttraversato) {
    const Vertice v0{0, 0, 1.1}, v1{4, 3, 2.7}, v2{0, 6, 0.3};
    int beep = 0;
    const auto catene = Sezione({{{v0, v1, v2}}}, {{6, 3}, {-2, 3}}, &beep);
    ASSERT_EQ(catene.size(), 1u);
    EXPECT_EQ(catene[0], P(4, 3, 2.7) + P(0, 3, 0.7));
    EXPECT_EQ(beep, 0);
}

// A gap between two triangles splits the section; a segment that ends inside a triangle beeps
// and leaves it out.
TEST(ConcatenaPezzi, BucoEFineDentroUnTriangolo) {
    const VerticiTriangoli separati = {
        {{{0, 0, 0}, {4, 0, 0}, {0, 4, 0}}},
        {{{10, 0, 2}, {14, 0, 2}, {14, 4, 2}}},
    };
    int beep = 0;
    EXPECT_EQ(Sezione(separati, {{-1, 1}, {15, 1}}, &beep),
              (std::vector<QString>{P(0, 1, 0) + P(3, 1, 0), P(11, 1, 2) + P(14, 1, 2)}));
    EXPECT_EQ(beep, 0);
    EXPECT_EQ(Sezione(separati, {{-1, 1}, {12, 1}}, &beep),
              std::vector<QString>{P(0, 1, 0) + P(3, 1, 0)});
    EXPECT_EQ(beep, 1);
}

TEST(EliminaPezziDoppi, StessiEstremiInOgniOrdine) {
    auto estremo = [](std::int32_t x) { return EstremoPezzo{{x, 0, 0}}; };
    PezziSezione pezzi = {{{estremo(5), estremo(1)}, true},
                          {{estremo(1), estremo(5)}, false},
                          {{estremo(2), estremo(3)}, false}};
    EliminaPezziDoppi(pezzi);
    ASSERT_EQ(pezzi.size(), 2u);
    EXPECT_EQ(pezzi[0].estremi[0].valori[0], 1);
    EXPECT_EQ(pezzi[0].estremi[1].valori[0], 5);
    EXPECT_FALSE(pezzi[0].usato);
    EXPECT_EQ(pezzi[1].estremi[0].valori[0], 2);
}

TEST(LeggiVerticiTriangoli, DalleChiavi) {
    const QString chiave =
        ChiaveVertice(1, 2, 3) + ChiaveVertice(4.5, 5, 6) + ChiaveVertice(-7, 8, 9.25);
    const VerticiTriangoli t = LeggiVerticiTriangoli({chiave});
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0][1][0], 4.5);
    EXPECT_EQ(t[0][2][0], -7);
    EXPECT_EQ(t[0][2][2], 9.25);
}

} // namespace
} // namespace gravo
