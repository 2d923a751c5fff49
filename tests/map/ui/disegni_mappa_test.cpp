// Drawings made by ezdxf shown on the map as CAD shows them: the closing side of closed
// polylines, frozen and off layers left out, a text as tall as its capitals.
#include "map/core/lettore_disegni_dxf.h"
#include "platform/mappa/mappa.h"
#include "support/cartella_prova.h"
#include "support/mappa_prova.h"
#include "support/strumento_ezdxf.h"

#include <QImage>
#include <gtest/gtest.h>

namespace gravo {
namespace {

using namespace prova;

// A closed LWPOLYLINE (square 0..100), a closed 2D POLYLINE (square 10..20), a line on layer
// 0 at y 60 and the same line on a frozen layer at y 70 and on an off layer at y 80, and the
// text "HHHH" 10 high at (30, 30), a quarter arc of radius 10 about (100, 100) from 180 to 270
// degrees; the block SIMBOLO (a line 10 long from its base, an attribute definition) inserted
// at (60, 10) twice its size with the attribute "PF12", inside the block NIDO turned by 90
// degrees and inserted at (90, 5) one and a half times its size, and at (30, 50) on the frozen
// layer; "R" 5 high hanging left of and below its alignment point (95, 50) (top right; its
// insertion point elsewhere), "MM" 5 high three times its width from (5, 86).
constexpr auto ScriptDisegno = R"(
import sys, ezdxf
from ezdxf.enums import TextEntityAlignment
d = ezdxf.new("R2000")
d.layers.add("GELATO").freeze()
d.layers.add("SPENTO").off()
m = d.modelspace()
m.add_lwpolyline([(0, 0), (100, 0), (100, 100), (0, 100)], close=True)
m.add_polyline2d([(10, 10), (20, 10), (20, 20), (10, 20)], close=True)
m.add_line((20, 60), (80, 60))
m.add_line((20, 70), (80, 70), dxfattribs={"layer": "GELATO"})
m.add_line((20, 80), (80, 80), dxfattribs={"layer": "SPENTO"})
m.add_text("HHHH", dxfattribs={"insert": (30, 30), "height": 10})
m.add_arc((100, 100), 10, 180, 270)
simbolo = d.blocks.new("SIMBOLO")
simbolo.add_line((0, 0), (10, 0))
simbolo.add_attdef("NOME", (0, 2), dxfattribs={"height": 1})
nido = d.blocks.new("NIDO")
nido.add_blockref("SIMBOLO", (0, 0), dxfattribs={"rotation": 90})
pf = m.add_blockref("SIMBOLO", (60, 10), dxfattribs={"xscale": 2, "yscale": 2})
pf.add_attrib("NOME", "PF12", (62, 12), dxfattribs={"height": 2})
m.add_blockref("NIDO", (90, 5), dxfattribs={"xscale": 1.5, "yscale": 1.5})
m.add_blockref("SIMBOLO", (30, 50), dxfattribs={"layer": "GELATO"})
r = m.add_text("R", dxfattribs={"height": 5})
r.set_placement((95, 50), align=TextEntityAlignment.TOP_RIGHT)
r.dxf.insert = (70, 90)  # CAD places an aligned text by its alignment point alone
m.add_text("MM", dxfattribs={"insert": (5, 86), "height": 5, "width": 3})
d.saveas(sys.argv[1])
)";

// A drawing made by a script shown on a 400-pixel map, its lines and its texts.
class MappaDiDisegno : public ::testing::Test {
protected:
    void Apri(const char* script, const Rettangolo& estensione) {
        mappa.resize(400, 400);
        mappa.show();
        disegno = cartella.file("estratto.dxf");
        ASSERT_TRUE(EseguiEzdxf(QString::fromUtf8(script), {disegno}));
        const LettoreDisegniDxf lettore;
        for (const char* genere : {"[CADLine]", "[CADText]"}) {
            auto layer = std::make_unique<LayerVettoriale>();
            ASSERT_TRUE(layer->ImpostaFile(disegno + QString::fromLatin1(genere), &lettore));
            layer->Symbol.Color = 0;
            if (layer->ShapeType() == static_cast<int>(TipoForma::Punto)) {
                RenditoreTestiDisegno testi;
                testi.Attivo = testi.TestoAttivo = true;
                layer->Renderer = testi;
            }
            mappa.AggiungiLayer(std::move(layer));
        }
        mappa.ImpostaEstensione(estensione);
        schermo = mappa.grab().toImage();
        if (qEnvironmentVariableIsSet("GRAVO_SALVA_SCHERMO"))
            schermo.save(qEnvironmentVariable("GRAVO_SALVA_SCHERMO"));
    }
    // Whether something is drawn about the map point: a thin line is smoothed to grey.
    bool Nero(QPointF punto) const { return NeroIn(ZonaPunto(mappa, punto)); }
    // Whether something is drawn in the map rectangle from (x0, y0) to (x1, y1).
    bool NeroTra(double x0, double y0, double x1, double y1) const {
        return NeroIn(
            QRectF(mappa.PuntoControllo({x0, y1}), mappa.PuntoControllo({x1, y0})).toRect());
    }
    bool NeroIn(const QRect& pixel) const {
        const QRect zona = pixel.intersected(schermo.rect());
        for (int y = zona.top(); y <= zona.bottom(); ++y)
            for (int x = zona.left(); x <= zona.right(); ++x)
                if (schermo.pixelColor(x, y).lightness() < 180)
                    return true;
        return false;
    }

    CartellaProva cartella;
    QString disegno;
    Mappa mappa;
    QImage schermo;
};

class DisegniMappaTest : public MappaDiDisegno {
protected:
    void SetUp() override { Apri(ScriptDisegno, Rettangolo::Da(-10, -10, 110, 110)); }
};

TEST_F(DisegniMappaTest, PolilineeChiuseELayerNascosti) {
    EXPECT_TRUE(Nero({50, 0})) << "a side drawn as a side";
    EXPECT_TRUE(Nero({0, 50})) << "the closing side of the closed LWPOLYLINE";
    EXPECT_TRUE(Nero({10, 15})) << "the closing side of the closed POLYLINE";
    EXPECT_TRUE(Nero({50, 60})) << "the line of layer 0";
    EXPECT_FALSE(Nero({50, 70})) << "the frozen layer";
    EXPECT_FALSE(Nero({50, 80})) << "the off layer";
    // The arc through the middle of its quarter, 10 from its centre at 225 degrees.
    EXPECT_TRUE(Nero({100 - 7.0711, 100 - 7.0711})) << "the arc";
    EXPECT_FALSE(Nero({100 - 3.5, 100 - 3.5})) << "inside the arc";
}

// A block at both its places: scaled at (60, 10) to 20 along x; turned by its nest and scaled
// to 15 along y at (90, 5); not at all on the frozen layer. Its attribute is a text.
TEST_F(DisegniMappaTest, BlocchiInseritiEAnnidati) {
    EXPECT_TRUE(Nero({75, 10})) << "SIMBOLO twice its size";
    EXPECT_FALSE(Nero({85, 10})) << "SIMBOLO no longer than twice";
    EXPECT_TRUE(Nero({90, 17})) << "SIMBOLO in NIDO, turned and scaled";
    EXPECT_FALSE(Nero({96, 5})) << "SIMBOLO in NIDO not left unturned";
    EXPECT_FALSE(Nero({35, 50})) << "the insert on the frozen layer";
    const auto* testi = static_cast<const LayerVettoriale*>(mappa.Layer(0));
    ASSERT_NE(testi->Dati(), nullptr);
    QStringList scritte;
    for (const ElementoMappa& e : testi->Dati()->Elementi())
        scritte << e.attributi.value(2).toString();
    EXPECT_EQ(scritte, QStringList({"HHHH", "PF12", "R", "MM"}));
}

// Texts placed by their alignment and widened by their width factor; the capitals of "HHHH"
// stand the text's height, 10 m, as CAD draws them (within 10%).
TEST_F(DisegniMappaTest, AltezzaDelTestoNelleMaiuscole) {
    // Aligned top right on its alignment point, not from its insertion point.
    EXPECT_TRUE(NeroTra(91, 45, 95, 50)) << "R left of and below its point";
    EXPECT_FALSE(NeroTra(95.5, 50.5, 98, 56)) << "R not drawn from its point";
    // Three times as wide: "MM" of 5 reaches past 25 m only so widened (about 12 m plain).
    EXPECT_TRUE(NeroTra(25, 86, 38, 91)) << "MM widened";

    const QPointF base = mappa.PuntoControllo({30, 30});
    const double attesi = base.y() - mappa.PuntoControllo({30, 40}).y();
    int alto = schermo.height();
    int basso = -1;
    for (int y = 0; y < schermo.height(); ++y)
        for (int x = static_cast<int>(base.x()); x < static_cast<int>(base.x() + attesi * 3); ++x)
            if (y > mappa.PuntoControllo({0, 60}).y() + 3 &&
                y < mappa.PuntoControllo({0, 20}).y() &&
                schermo.pixelColor(x, y).lightness() < 100) {
                alto = std::min(alto, y);
                basso = std::max(basso, y);
            }
    ASSERT_GE(basso, alto) << "no text drawn";
    EXPECT_NEAR(basso - alto + 1, attesi, attesi * 0.1);
}

// A solid (corners 10..30, filled), a solid hatch (square 40..80 with a round island of
// radius 6 about (60, 60)), a pattern hatch bounded by the square 10..30 x 50..70 (its
// outline), an ellipse about (50, 20), major axis 20 along x and minor 5, and an MTEXT of two
// lines 5 high from (10, 95) hanging down (top left).
constexpr auto ScriptForme = R"(
import sys, ezdxf
d = ezdxf.new("R2000")
m = d.modelspace()
m.add_solid([(10, 80), (30, 80), (10, 90), (30, 90)])
h = m.add_hatch()
h.paths.add_polyline_path([(40, 40), (80, 40), (80, 80), (40, 80)], is_closed=True)
h.paths.add_edge_path().add_arc((60, 60), 6, 0, 360)
r = m.add_hatch()
r.set_pattern_fill("ANSI31", scale=0.5)
r.paths.add_polyline_path([(10, 50), (30, 50), (30, 70), (10, 70)], is_closed=True)
m.add_ellipse((50, 20), major_axis=(20, 0), ratio=0.25)
m.add_mtext("HHH\\PHHH", dxfattribs={"insert": (10, 35), "char_height": 5,
                                      "attachment_point": 1})
d.saveas(sys.argv[1])
)";

class FormeMappaTest : public MappaDiDisegno {
protected:
    void SetUp() override { Apri(ScriptForme, Rettangolo::Da(0, 0, 100, 100)); }
};

TEST_F(FormeMappaTest, SolidiTratteggiEdEllissi) {
    EXPECT_TRUE(NeroTra(18, 83, 22, 87)) << "the solid filled";
    EXPECT_TRUE(NeroTra(43, 43, 47, 47)) << "the solid hatch filled";
    EXPECT_FALSE(NeroTra(58, 58, 62, 62)) << "its island left empty";
    EXPECT_TRUE(Nero({20, 50})) << "the pattern hatch's outline";
    EXPECT_FALSE(NeroTra(17, 57, 23, 63)) << "the pattern hatch not filled";
    EXPECT_TRUE(Nero({70, 20})) << "the ellipse's major axis end";
    EXPECT_TRUE(Nero({50, 25})) << "the ellipse's minor axis end";
    EXPECT_FALSE(Nero({50, 30})) << "not a circle";
}

// The MTEXT hangs from its insertion point: its capitals 5 high, the first line's top on the
// point, the second line's baselines 5/3 of the height lower (35 - 5 - 25/3 = 21.67 its
// baseline, 26.67 its top).
TEST_F(FormeMappaTest, TestoSuPiuRighe) {
    // The rows with dark pixels between x 10 and 20, y 40 and 15 (the text's strip alone).
    const auto righeNere = [&] {
        std::vector<int> righe;
        const int a = static_cast<int>(mappa.PuntoControllo({10, 0}).x());
        const int b = static_cast<int>(mappa.PuntoControllo({20, 0}).x());
        const int alto = static_cast<int>(mappa.PuntoControllo({0, 40}).y());
        const int basso = static_cast<int>(mappa.PuntoControllo({0, 15}).y());
        for (int y = alto; y <= basso; ++y)
            for (int x = a; x <= b; ++x)
                if (schermo.pixelColor(x, y).lightness() < 100) {
                    righe.push_back(y);
                    break;
                }
        return righe;
    };
    const std::vector<int> nere = righeNere();
    ASSERT_FALSE(nere.empty()) << "no text drawn";
    const double pixel = mappa.PuntoControllo({0, 0}).y() - mappa.PuntoControllo({0, 1}).y();
    const double cima = mappa.PuntoControllo({0, 35}).y();
    const double base = mappa.PuntoControllo({0, 35 - 5 - 25.0 / 3}).y();
    EXPECT_NEAR(nere.front(), cima, 0.1 * 5 * pixel) << "the first line's top on the point";
    EXPECT_NEAR(nere.back(), base, 0.1 * 5 * pixel) << "the second line's baseline";
    // Between the first line's baseline (30) and the second's top (26.67): nothing.
    const double varco = mappa.PuntoControllo({0, 35 - 5 - 25.0 / 12}).y();
    EXPECT_EQ(std::count(nere.begin(), nere.end(), static_cast<int>(varco)), 0);
}

} // namespace
} // namespace gravo
