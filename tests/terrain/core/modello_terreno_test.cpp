#include "terrain/core/modello_terreno.h"

#include "dxf/core/globali_dxf.h"
#include "platform/errore.h"
#include "platform/interazione/interazione_scritta.h"
#include "support/cartella_prova.h"
#include "support/strumento_ezdxf.h"

#include <QFileInfo>
#include <chrono>
#include <cmath>
#include <gtest/gtest.h>
#include <set>

namespace gravo {
namespace {

using namespace prova;

QString V(double x, double y, double z) {
    return ChiaveVertice(x, y, z);
}

// An entity-list line of a LINE on TRI.
QString Linea(double x1, double y1, double z1, double x2, double y2, double z2) {
    return QStringLiteral("linea\tTRI\t\t%1,%2,%3\t%4,%5,%6")
        .arg(x1)
        .arg(y1)
        .arg(z1)
        .arg(x2)
        .arg(y2)
        .arg(z2);
}

TEST(ChiaveVertice, CampiDiQuattordiciCaratteri) {
    EXPECT_EQ(V(1234.5, -20, 0), QStringLiteral("     1234.5000      -20.0000        0.0000"));
    // Halves go away from zero; a value that rounds to nothing has no sign.
    EXPECT_EQ(V(2.00005, -2.00005, -0.00001),
              QStringLiteral("        2.0001       -2.0001        0.0000"));
    EXPECT_EQ(V(12345678.5, 5000000.25, -1234567.0),
              QStringLiteral(" 12345678.5000  5000000.2500 -1234567.0000"));
    EXPECT_EQ(CoordinataChiave(V(12345678.5, 5000000.25, -1234567.0), 0, 1), 5000000.25);
    // A number the 13 characters cannot hold is refused, never cut into another coordinate.
    EXPECT_THROW(V(123456789.0, 0, 0), Errore);
    EXPECT_THROW(V(0, -12345678.0, 0), Errore);
    // A field past the end of the text reads 0.
    EXPECT_EQ(CoordinataChiave(V(1, 2, 3), 1, 0), 0.0);
}

// Duplicates (the same line twice, once reversed), ends that round to the same key, height
// variants of one end, and lines that are no LINE.
TEST(LatiDaElenco, LatiUniciNellOrdineDelDisegno) {
    InterazioneScritta ui;
    const std::vector<QString> elenco = {
        Linea(0, 0, 1, 10, 0, 2),
        Linea(10, 0, 2, 0, 0, 1),             // reversed
        Linea(0, 0, 1, 10, 0, 2),             // repeated
        Linea(0.00001, 0, 1, 10, 0, 2.00004), // rounds to the first
        Linea(0, 0, 1, 10, 0, 2.5),           // another height: another edge
        QStringLiteral("punto\tTRI\t\t5,5,5"),
        Linea(5, 5, 0, 0, 0, 1),
        QStringLiteral("blocchi_non_espansi\t2"),
    };
    const std::vector<QString> lati = LatiDaElenco(elenco, ui);
    ASSERT_EQ(lati.size(), 3u);
    EXPECT_EQ(lati[0], V(0, 0, 1) + V(10, 0, 2));
    EXPECT_EQ(lati[1], V(0, 0, 1) + V(10, 0, 2.5));
    // The lower key first: "    " < "   5" since a blank comes before digits.
    EXPECT_EQ(lati[2], V(0, 0, 1) + V(5, 5, 0));
    EXPECT_EQ(ui.stati(),
              QStringList({"Linea n. 1, Prego attendere...", "Linea n. 2, Prego attendere...",
                           "Linea n. 3, Prego attendere..."}));
}

std::vector<QString> Lati(const std::vector<std::array<std::array<double, 3>, 2>>& linee) {
    InterazioneScritta ui;
    std::vector<QString> elenco;
    for (const auto& [a, b] : linee)
        elenco.push_back(Linea(a[0], a[1], a[2], b[0], b[1], b[2]));
    return LatiDaElenco(elenco, ui);
}

std::set<QString> Insieme(const std::vector<QString>& v) {
    return {v.begin(), v.end()};
}

QString Triangolo(QString a, QString b, QString c) {
    std::array<QString, 3> k = {a, b, c};
    std::sort(k.begin(), k.end());
    return k[0] + k[1] + k[2];
}

TEST(CercaTriangoli, CasiDelLayerTRI) {
    const std::array<double, 3> A{0, 0, 1}, B{10, 0, 2}, C{5, 8, 3}, D{5, -8, 4};
    const std::array<double, 3> C2{5, 8, 9}, B2{10, 0, 7}, X{5, -6, 0};
    const std::array<double, 3> Bvicino{10.0009, 0, 2}, Bdistante{10.001, 0, 2};
    const QString kA = V(0, 0, 1), kB = V(10, 0, 2), kC = V(5, 8, 3), kD = V(5, -8, 4);
    struct Caso {
        const char* nome;
        std::vector<std::array<std::array<double, 3>, 2>> linee;
        std::set<QString> attesi;
    } casi[] = {
        {"triangolo in ogni verso", {{C, B}, {A, C}, {B, A}}, {Triangolo(kA, kB, kC)}},
        {"quadrilatero con diagonale",
         {{A, C}, {C, B}, {B, D}, {D, A}, {A, B}},
         {Triangolo(kA, kB, kC), Triangolo(kA, kB, kD)}},
        {"quadrilatero senza diagonale", {{A, C}, {C, B}, {B, D}, {D, A}}, {}},
        {"terzo vertice a due quote",
         {{A, B}, {A, C}, {B, C2}},
         {Triangolo(kA, kB, kC), Triangolo(kA, kB, V(5, 8, 9))}},
        // A-B and A-B' meet in plan at B: X-A with either closes a triangle.
        {"estremi coincidenti in pianta",
         {{X, A}, {A, B}, {A, B2}, {X, B}},
         {Triangolo(V(5, -6, 0), kA, kB), Triangolo(V(5, -6, 0), kA, V(10, 0, 7))}},
        // Ends 0.9 mm apart touch, but each keeps its own key.
        {"a meno di un millimetro",
         {{A, B}, {Bvicino, C}, {C, A}},
         {Triangolo(kA, kB, kC), Triangolo(kA, V(10.0009, 0, 2), kC)}},
        {"a un millimetro", {{A, B}, {Bdistante, C}, {C, A}}, {}},
        // Far ends 2^32 ten-thousandths apart east-west (429 km): the square of that distance
        // is 2^64, which a 64-bit product wraps to 0.
        {"estremi lontani 2^32 decimillesimi", {{A, B}, {A, C}, {B, {429501.7296, 8, 3}}}, {}},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        InterazioneScritta ui;
        const std::vector<QString> triangoli = CercaTriangoli(Lati(caso.linee), ui);
        EXPECT_EQ(triangoli.size(), caso.attesi.size());
        EXPECT_EQ(Insieme(triangoli), caso.attesi);
    }
}

// The numbering follows the edges, and the third corner is taken from the first neighbour.
TEST(CercaTriangoli, NumerazioneEStato) {
    const std::array<double, 3> A{0, 0, 0}, B{10, 0, 0}, C{5, 8, 0}, D{15, 8, 0};
    InterazioneScritta ui;
    const std::vector<QString> lati = Lati({{B, D}, {C, D}, {A, B}, {B, C}, {C, A}});
    const std::vector<QString> triangoli = CercaTriangoli(lati, ui);
    ASSERT_EQ(triangoli.size(), 2u);
    EXPECT_EQ(triangoli[0], Triangolo(V(10, 0, 0), V(5, 8, 0), V(15, 8, 0)));
    EXPECT_EQ(triangoli[1], Triangolo(V(0, 0, 0), V(10, 0, 0), V(5, 8, 0)));
    EXPECT_EQ(ui.stati().last(), QStringLiteral("Triangolo logico n.     2, Prego attendere..."));

    // The diagonal B-C drawn first: its neighbours in edge order are A-B and C-A (both far
    // ends at A), then B-D and C-D (at D), so A B C is triangle 1 and B C D triangle 2.
    const std::vector<QString> diagonale =
        CercaTriangoli(Lati({{B, C}, {A, B}, {C, A}, {B, D}, {C, D}}), ui);
    ASSERT_EQ(diagonale.size(), 2u);
    EXPECT_EQ(diagonale[0], Triangolo(V(0, 0, 0), V(10, 0, 0), V(5, 8, 0)));
    EXPECT_EQ(diagonale[1], Triangolo(V(10, 0, 0), V(5, 8, 0), V(15, 8, 0)));
}

TEST(TrovaSovrapposizioni, VentaglioChiusoEIncroci) {
    const QString a = V(0, 0, 0), b = V(10, 0, 0), c = V(5, 9, 0), d = V(5, 3, 0);
    // A fan around d, and the outer triangle over it.
    const std::vector<QString> ventaglio = {Triangolo(a, b, d), Triangolo(b, c, d),
                                            Triangolo(c, a, d), Triangolo(a, b, c)};
    EXPECT_EQ(TrovaSovrapposizioni(ventaglio),
              (std::vector<SovrapposizioneTriangoli>{{1, 4}, {2, 4}, {3, 4}}));
    EXPECT_TRUE(TrovaSovrapposizioni({ventaglio.begin(), ventaglio.begin() + 3}).empty());
    // Two triangles that cross; one of no area lying over them; one touching at a corner.
    const std::vector<QString> altri = {
        Triangolo(V(5000000, 1500000, 0), V(5000010, 1500000, 0), V(5000005, 1500005, 0)),
        Triangolo(V(5000005, 1500001, 0), V(5000015, 1500001, 0), V(5000010, 1500009, 0)),
        Triangolo(V(5000000, 1500000, 0), V(5000015, 1500000, 0), V(5000030, 1500000, 0)),
        Triangolo(V(5000010, 1500000, 0), V(5000020, 1499990, 0), V(5000030, 1500000, 0)),
    };
    EXPECT_EQ(TrovaSovrapposizioni(altri), (std::vector<SovrapposizioneTriangoli>{{1, 2}}));
    EXPECT_TRUE(DescriviSovrapposizioni({{1, 4}}).contains(
        QStringLiteral("Triangolo n. 1 con triangolo n. 4")));
}

// A triangle is left out when it holds another's corner strictly inside: the outer triangle
// of a closed fan (here in national-grid coordinates, where the cross products of
// ten-thousandths pass 64 bits); neither of two triangles crossing as a six-pointed star.
TEST(TriangoliAvvolgenti, SoloChiContieneUnVertice) {
    const double E = 1512345.6789, N = 4987654.3211;
    const QString a = V(E, N, 0), b = V(E + 10, N, 0), c = V(E + 5, N + 9, 0),
                  d = V(E + 5, N + 3, 0);
    const std::vector<QString> ventaglio = {Triangolo(a, b, d), Triangolo(b, c, d),
                                            Triangolo(a, b, c), Triangolo(c, a, d)};
    EXPECT_EQ(TriangoliAvvolgenti(ventaglio, TrovaSovrapposizioni(ventaglio)), std::vector<int>{3});
    // At y = 6 the first spans x 4 to 8, at y = 0 the second does: no corner inside the other.
    const std::vector<QString> stella = {Triangolo(V(0, 0, 0), V(12, 0, 0), V(6, 9, 0)),
                                         Triangolo(V(0, 6, 0), V(12, 6, 0), V(6, -3, 0))};
    const auto coppie = TrovaSovrapposizioni(stella);
    EXPECT_EQ(coppie.size(), 1u);
    EXPECT_TRUE(TriangoliAvvolgenti(stella, coppie).empty());
}

// A strip of triangles along one axis: `n` squares 1 m wide, each in two triangles, east-west
// or north-south, at national-grid coordinates.
std::vector<QString> Striscia(int n, bool nordSud) {
    std::vector<QString> triangoli;
    const auto v = [nordSud](double lungo, double largo) {
        return nordSud ? V(1500000 + largo, 5000000 + lungo, 0)
                       : V(1500000 + lungo, 5000000 + largo, 0);
    };
    for (int k = 0; k < n; ++k) {
        triangoli.push_back(Triangolo(v(k, 0), v(k + 1, 0), v(k + 1, 1)));
        triangoli.push_back(Triangolo(v(k, 0), v(k + 1, 1), v(k, 1)));
    }
    return triangoli;
}

// The overlap check costs about as much on a north-south strip as on an east-west one: a
// sweep along x alone would compare every pair of a north-south strip (about 130 times the
// time at 30 000 triangles). Each strip is timed three times, the quickest kept.
TEST(TrovaSovrapposizioni, StrisciaNordSudComeEstOvest) {
    const auto tempo = [](const std::vector<QString>& triangoli) {
        double migliore = INFINITY;
        for (int prova = 0; prova < 3; ++prova) {
            const auto inizio = std::chrono::steady_clock::now();
            EXPECT_TRUE(TrovaSovrapposizioni(triangoli).empty());
            migliore = std::min(
                migliore,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count());
        }
        return migliore;
    };
    const double estOvest = tempo(Striscia(3000, false));
    const double nordSud = tempo(Striscia(3000, true));
    EXPECT_LT(nordSud, 4 * estOvest + 0.05) << estOvest << " s est-ovest";
}

class Visore : public VisoreGrafica {
public:
    explicit Visore(const QString& cartella) : cartella_(cartella) {}
    void MostraGrafica(int modo) override {
        modi.push_back(modo);
        // What the window would read at this moment.
        linee.push_back(QFileInfo::exists(cartella_ + QStringLiteral("/LINEE")));
        triangoli.push_back(QFileInfo(cartella_ + QStringLiteral("/TRIANG")).size());
    }
    std::vector<int> modi;
    std::vector<bool> linee;
    std::vector<qint64> triangoli;

private:
    QString cartella_;
};

// A job drawing by ezdxf: a square in two triangles on TRI, one side drawn twice and one
// reversed, a line on another layer, and a frozen layer's line.
const char* const ScriptDisegno = R"(
import sys, ezdxf
d = ezdxf.new("R2000")
d.layers.add("TRI")
d.layers.add("ALTRO")
g = d.layers.add("TRI2")
m = d.modelspace()
for a, b in [((0, 0, 1), (10, 0, 2)), ((10, 0, 2), (10, 10, 3)), ((10, 10, 3), (0, 0, 1)),
             ((0, 10, 4), (0, 0, 1)), ((10, 10, 3), (0, 10, 4)), ((0, 0, 1), (10, 0, 2)),
             ((10, 10, 3), (10, 0, 2))]:
    m.add_line(a, b, dxfattribs={"layer": "TRI"})
m.add_line((0, 0), (50, 50), dxfattribs={"layer": "ALTRO"})
d.saveas(sys.argv[1])
)";

TEST(CostruisciModelloTerreno, DalDisegnoALineeETriang) {
    CartellaProva cartella;
    const QString disegno = cartella.file(QStringLiteral("lavoro.dxf"));
    ASSERT_TRUE(EseguiEzdxf(ScriptDisegno, {disegno}));
    cartella.scrivi(QStringLiteral("TRIANG"), "vecchio\r\n");
    InterazioneScritta ui;
    GlobaliDxf globali;
    Visore visore(cartella.percorso());
    const ModelloTerreno modello = CostruisciModelloTerreno(
        disegno, cartella.percorso(), cartella.percorso(), globali, ui, visore);
    EXPECT_EQ(modello.lineeTRI, 7);
    const QByteArray linee = cartella.leggi(QStringLiteral("LINEE"));
    EXPECT_EQ(linee, (V(0, 0, 1) + V(10, 0, 2) + "\r\n" + V(10, 0, 2) + V(10, 10, 3) + "\r\n" +
                      V(0, 0, 1) + V(10, 10, 3) + "\r\n" + V(0, 0, 1) + V(0, 10, 4) + "\r\n" +
                      V(0, 10, 4) + V(10, 10, 3) + "\r\n")
                         .toLatin1());
    EXPECT_EQ(cartella.leggi(QStringLiteral("TRIANG")),
              (V(0, 0, 1) + V(10, 0, 2) + V(10, 10, 3) + "\r\n" + V(0, 0, 1) + V(0, 10, 4) +
               V(10, 10, 3) + "\r\n")
                  .toLatin1());
    ASSERT_EQ(modello.triangoli.size(), 2u);
    EXPECT_TRUE(modello.sovrapposizioni.empty());
    // The edges are shown before TRIANG is touched; then the triangles.
    EXPECT_EQ(visore.modi, (std::vector<int>{0, 1}));
    EXPECT_EQ(visore.triangoli, (std::vector<qint64>{9, 2 * 128}));
    EXPECT_EQ(globali.DxfXMax, 10.0f);
    EXPECT_EQ(globali.DxfYMax, 10.0f);

    // A drawing without TRI lines: empty files, both showings, no triangle.
    ASSERT_TRUE(EseguiEzdxf(R"(
import sys, ezdxf
d = ezdxf.new("R12")
d.modelspace().add_line((0, 0), (5, 5))
d.saveas(sys.argv[1])
)",
                            {disegno}));
    Visore vuoto(cartella.percorso());
    const ModelloTerreno nessuno = CostruisciModelloTerreno(
        disegno, cartella.percorso(), cartella.percorso(), globali, ui, vuoto);
    EXPECT_EQ(nessuno.lineeTRI, 0);
    EXPECT_TRUE(nessuno.triangoli.empty());
    EXPECT_EQ(vuoto.modi, (std::vector<int>{0, 1}));
    EXPECT_TRUE(cartella.leggi(QStringLiteral("LINEE")).isEmpty());
    EXPECT_TRUE(cartella.leggi(QStringLiteral("TRIANG")).isEmpty());
}

TEST(FileScambio, StessoFileSenzaRiguardoAlleMaiuscole) {
    CartellaProva cartella;
    EXPECT_EQ(FileScambio(cartella.percorso(), QStringLiteral("LINEE")),
              cartella.file(QStringLiteral("LINEE")));
    cartella.scrivi(QStringLiteral("Linee"), "x");
    EXPECT_EQ(FileScambio(cartella.percorso(), QStringLiteral("LINEE")),
              cartella.file(QStringLiteral("Linee")));
}

} // namespace
} // namespace gravo
