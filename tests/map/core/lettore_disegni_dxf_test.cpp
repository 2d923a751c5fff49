// The map's reading of the shapes CAD draws beyond lines and texts, on drawings made by ezdxf:
// ellipses, bulged polylines, solids, hatches (their boundaries), multi-line texts, and the
// count of what the map leaves out.
#include "map/core/lettore_disegni_dxf.h"

#include "map/core/testo_mtext.h"
#include "support/cartella_prova.h"
#include "support/strumento_ezdxf.h"

#include <QDir>
#include <cmath>
#include <gtest/gtest.h>

namespace gravo {
namespace {

using namespace prova;

// Layers name the shapes. ELLISSE: an ellipse about (50, 50), major axis 20 along x, minor
// half as long; ARCOELL: the quarter of an ellipse about the origin, major axis 10 along y, from
// parameter 0 to pi/2; BULGE: a polyline from (0, -20) to (20, -20) bulged 1 (a half circle
// counter-clockwise, below the chord); SOLIDO: a solid of corners (0,0) (10,0) (0,10) (10,10);
// PIENO: a solid hatch, square 100..140 with a round island of radius 5 about (120, 120);
// RIGATO: a pattern hatch bounded by edges, a half circle of radius 20 about (220, 140) on
// top; two points and a spline (left out); a line on paper space (neither drawn nor counted);
// an insert whose attribute is invisible. The script prints what ezdxf itself says of the
// elliptic arc's ends and of the MTEXT's plain lines.
constexpr auto ScriptForme = R"(
import sys, math, ezdxf
from ezdxf.tools.text import plain_mtext
d = ezdxf.new("R2000")
m = d.modelspace()
m.add_ellipse((50, 50), major_axis=(20, 0), ratio=0.5, dxfattribs={"layer": "ELLISSE"})
a = m.add_ellipse((0, 0), major_axis=(0, 10), ratio=0.5, start_param=0,
                  end_param=math.pi / 2, dxfattribs={"layer": "ARCOELL"})
m.add_lwpolyline([(0, -20, 1), (20, -20, 0)], format="xyb", dxfattribs={"layer": "BULGE"})
m.add_solid([(0, 0), (10, 0), (0, 10), (10, 10)], dxfattribs={"layer": "SOLIDO"})
h = m.add_hatch(dxfattribs={"layer": "PIENO"})
h.paths.add_polyline_path([(100, 100), (140, 100), (140, 140), (100, 140)], is_closed=True)
isola = h.paths.add_edge_path()
isola.add_arc((120, 120), 5, 0, 360)
r = m.add_hatch(dxfattribs={"layer": "RIGATO"})
r.set_pattern_fill("ANSI31", scale=0.5)
bordo = r.paths.add_edge_path()
bordo.add_line((200, 100), (240, 100))
bordo.add_line((240, 100), (240, 140))
bordo.add_arc((220, 140), 20, 0, 180)
bordo.add_line((200, 140), (200, 100))
m.add_point((1, 1))
m.add_point((2, 2))
m.add_spline([(0, 0), (5, 5), (10, 0), (15, 5)])
d.layout("Layout1").add_line((900, 900), (950, 950))
testo = "Riga {\\fArial|b1;uno}\\PRiga due"
m.add_mtext(testo, dxfattribs={"insert": (10, 50), "char_height": 2, "attachment_point": 7,
                               "rotation": 90, "layer": "MT"})
b = d.blocks.new("SEGNO")
b.add_line((0, 0), (1, 0))
b.add_attdef("N", (0, 0))
ins = m.add_blockref("SEGNO", (300, 300))
ins.add_attrib("N", "NASCOSTO", (300, 300), dxfattribs={"flags": 1})
d.saveas(sys.argv[1])
print(a.start_point.x, a.start_point.y, a.end_point.x, a.end_point.y)
print("|".join(plain_mtext(testo, split=True)))
)";

struct Disegno {
    DatiLayer linee;
    DatiLayer testi;
    std::vector<double> estremiArco; // ezdxf's start and end of the elliptic arc
    QStringList righeMText;          // ezdxf's plain lines of the MTEXT
};

const Disegno& DisegnoForme() {
    static const CartellaProva cartella;
    static const Disegno disegno = [] {
        const QString dxf = cartella.file("forme.dxf");
        QString uscita;
        EXPECT_TRUE(EseguiEzdxf(QString::fromUtf8(ScriptForme), {dxf}, &uscita));
        const QStringList righe = uscita.split(u'\n');
        std::vector<double> estremi;
        for (const QString& n : righe.value(0).split(u' ', Qt::SkipEmptyParts))
            estremi.push_back(n.toDouble());
        return Disegno{LeggiLineeDisegno(dxf), LeggiTestiDisegno(dxf), estremi,
                       righe.value(1).trimmed().split(u'|')};
    }();
    return disegno;
}

const ElementoMappa& SulLayer(const DatiLayer& dati, const char* layer) {
    for (const ElementoMappa& e : dati.Elementi())
        if (e.attributi.value(0).toString() == QLatin1String(layer))
            return e;
    static const ElementoMappa nessuno;
    ADD_FAILURE() << "nessun elemento sul layer " << layer;
    return nessuno;
}

double Distanza(QPointF a, QPointF b) {
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

TEST(LettoreDisegniDxf, EllissiEPolilineeConBulge) {
    const Disegno& d = DisegnoForme();
    // The whole ellipse: x from 30 to 70, y from 40 to 60, every vertex on it.
    const ElementoMappa& ellisse = SulLayer(d.linee, "ELLISSE");
    EXPECT_NEAR(ellisse.box.xMin, 30, 1e-9);
    EXPECT_NEAR(ellisse.box.xMax, 70, 1e-9);
    EXPECT_NEAR(ellisse.box.yMin, 40, 1e-9);
    EXPECT_NEAR(ellisse.box.yMax, 60, 1e-9);
    for (const QPointF& p : ellisse.parti.at(0))
        EXPECT_NEAR(std::pow((p.x() - 50) / 20, 2) + std::pow((p.y() - 50) / 10, 2), 1, 1e-9);
    // The elliptic arc runs between the ends ezdxf gives.
    const ElementoMappa& arco = SulLayer(d.linee, "ARCOELL");
    ASSERT_EQ(d.estremiArco.size(), 4u);
    ASSERT_FALSE(arco.parti.at(0).empty());
    EXPECT_LT(Distanza(arco.parti[0].front(), {d.estremiArco[0], d.estremiArco[1]}), 1e-9);
    EXPECT_LT(Distanza(arco.parti[0].back(), {d.estremiArco[2], d.estremiArco[3]}), 1e-9);
    // A bulge of 1 is a half circle about the chord's middle (10, -20), through (10, -30).
    const ElementoMappa& bulge = SulLayer(d.linee, "BULGE");
    EXPECT_EQ(bulge.parti.at(0).front(), QPointF(0, -20));
    EXPECT_EQ(bulge.parti.at(0).back(), QPointF(20, -20));
    for (const QPointF& p : bulge.parti[0])
        EXPECT_NEAR(Distanza(p, {10, -20}), 10, 1e-9);
    EXPECT_NEAR(bulge.box.yMin, -30, 1e-9);
}

TEST(LettoreDisegniDxf, SolidiETratteggi) {
    const Disegno& d = DisegnoForme();
    const int pieno = d.linee.PosizioneCampo("Fill");
    ASSERT_GE(pieno, 0);
    // A solid's corners go round as 1, 2, 4, 3.
    const ElementoMappa& solido = SulLayer(d.linee, "SOLIDO");
    EXPECT_EQ(solido.parti.at(0),
              std::vector<QPointF>({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}));
    EXPECT_EQ(solido.attributi.value(pieno), 1);
    // The solid hatch: its square and its island, one feature to fill by the even-odd rule.
    const ElementoMappa& tratteggio = SulLayer(d.linee, "PIENO");
    EXPECT_EQ(tratteggio.attributi.value(pieno), 1);
    ASSERT_EQ(tratteggio.parti.size(), 2u);
    EXPECT_EQ(tratteggio.box, Rettangolo::Da(100, 100, 140, 140));
    for (const QPointF& p : tratteggio.parti[1])
        EXPECT_NEAR(Distanza(p, {120, 120}), 5, 1e-9);
    // The pattern hatch is its outline, closed, the arc over its top through (220, 160).
    const ElementoMappa& rigato = SulLayer(d.linee, "RIGATO");
    EXPECT_EQ(rigato.attributi.value(pieno), 0);
    ASSERT_EQ(rigato.parti.size(), 1u);
    EXPECT_EQ(rigato.parti[0].front(), rigato.parti[0].back());
    EXPECT_NEAR(rigato.box.yMax, 160, 1e-9);
    EXPECT_EQ(rigato.box.xMin, 200);
    EXPECT_EQ(rigato.box.xMax, 240);
}

// The MTEXT's lines as ezdxf reads them plain, placed by hand: height 2, baselines 10/3
// apart, the block 2 + 10/3 = 16/3 tall standing on its bottom left at (10, 50), turned by 90
// degrees (up is -x). Each line is aligned by its top: the first at 16/3 up, the second 10/3
// lower, its baseline on the insertion point.
TEST(LettoreDisegniDxf, TestoSuPiuRighe) {
    const Disegno& d = DisegnoForme();
    EXPECT_EQ(d.righeMText, QStringList({"Riga uno", "Riga due"}));
    QStringList scritte;
    std::vector<QPointF> punti;
    for (const ElementoMappa& e : d.testi.Elementi())
        if (e.attributi.value(0).toString() == QLatin1String("MT")) {
            scritte << e.attributi.value(d.testi.PosizioneCampo("Text")).toString();
            punti.push_back(e.parti.at(0).at(0));
            EXPECT_EQ(e.attributi.value(d.testi.PosizioneCampo("Height")).toDouble(), 2);
            EXPECT_EQ(e.attributi.value(d.testi.PosizioneCampo("Rotation")).toDouble(), 90);
            EXPECT_EQ(e.attributi.value(d.testi.PosizioneCampo("HAlign")).toInt(), 0);
            EXPECT_EQ(e.attributi.value(d.testi.PosizioneCampo("VAlign")).toInt(), 3);
        }
    EXPECT_EQ(scritte, d.righeMText);
    ASSERT_EQ(punti.size(), 2u);
    EXPECT_NEAR(punti[0].x(), 10 - 16.0 / 3, 1e-9);
    EXPECT_NEAR(punti[0].y(), 50, 1e-9);
    EXPECT_NEAR(punti[1].x(), 8, 1e-9);
    EXPECT_NEAR(punti[1].y(), 50, 1e-9);
    // The invisible attribute is not drawn; its block's line is.
    for (const ElementoMappa& e : d.testi.Elementi())
        EXPECT_NE(e.attributi.value(d.testi.PosizioneCampo("Text")).toString(), "NASCOSTO");
}

// What the map leaves out is counted by kind and said once, in the lines layer's note; paper
// space counts for nothing, and the texts' layer says nothing.
TEST(LettoreDisegniDxf, EntitaNonMostrateContate) {
    const Disegno& d = DisegnoForme();
    EXPECT_TRUE(d.linee.Nota().endsWith(
        QString::fromUtf8("contiene entità che la mappa non mostra: 2 POINT, 1 SPLINE.")))
        << d.linee.Nota().toStdString();
    EXPECT_TRUE(d.linee.Nota().contains("forme.dxf"));
    EXPECT_TRUE(d.testi.Nota().isEmpty());
    EXPECT_LT(d.linee.Estensione().xMax, 900) << "paper space drawn";
}

// The drawing's entities are placed as they are read once its layers are known; a drawing
// whose blocks come after its entities has its inserts drawn all the same, in the drawing's
// order: the line A, block B's side from (0,0) to (1,0) moved onto the insertion point
// (10,20), the line C.
TEST(LettoreDisegniDxf, BlocchiDopoLeEntita) {
    const CartellaProva cartella;
    cartella.scrivi("ordine.dxf", "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n0\nLAYER\n2\nA\n"
                                  "70\n0\n62\n1\n0\nENDTAB\n0\nENDSEC\n"
                                  "0\nSECTION\n2\nENTITIES\n"
                                  "0\nLINE\n8\nA\n10\n0\n20\n0\n11\n5\n21\n0\n"
                                  "0\nINSERT\n8\nB\n2\nB\n10\n10\n20\n20\n"
                                  "0\nLINE\n8\nC\n10\n0\n20\n0\n11\n0\n21\n5\n0\nENDSEC\n"
                                  "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nB\n10\n0\n20\n0\n"
                                  "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n0\n0\nENDBLK\n"
                                  "0\nENDSEC\n0\nEOF\n");
    const DatiLayer linee = LeggiLineeDisegno(cartella.file("ordine.dxf"));
    const std::vector<std::pair<QString, std::vector<QPointF>>> attese{
        {"A", {{0, 0}, {5, 0}}}, {"B", {{10, 20}, {11, 20}}}, {"C", {{0, 0}, {0, 5}}}};
    ASSERT_EQ(linee.Elementi().size(), attese.size());
    for (size_t i = 0; i < attese.size(); ++i) {
        const ElementoMappa& e = linee.Elementi()[i];
        EXPECT_EQ(e.attributi.value(0).toString(), attese[i].first) << i;
        ASSERT_EQ(e.parti.size(), 1u) << i;
        EXPECT_EQ(e.parti[0], attese[i].second) << i;
    }
}

// Format codes out, "\P" a new line, the special characters in.
TEST(LettoreDisegniDxf, TestoSempliceDelleScritte) {
    const struct {
        const char* mtext;
        QStringList righe;
    } casi[] = {
        {"Uno\\PDue", {"Uno", "Due"}},
        {"{\\fArial|b1|i0;Grassetto} e {\\H2.5x;\\C1;rosso}", {"Grassetto e rosso"}},
        {"A\\~B \\\\ \\{x\\}", {"A B \\ {x}"}},
        {"\\S1^2; m\\U+00B2", {"1/2 m\u00B2"}},
        {"\\LSotto\\l e %%d 45%%p", {"Sotto e \u00B0 45\u00B1"}},
        {"\\A1;\\pxqc;Centro\\P", {"Centro", ""}},
    };
    for (const auto& c : casi)
        EXPECT_EQ(RigheMText(QString::fromUtf8(c.mtext)), c.righe) << c.mtext;
    EXPECT_EQ(TestoSemplice("30%%d 100%%% %%uSotto%%u %%x"),
              QString::fromUtf8("30° 100% Sotto %%x"));
}

} // namespace
} // namespace gravo
