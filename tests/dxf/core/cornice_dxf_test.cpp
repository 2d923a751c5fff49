/*
 * Writes the frame of a drawing's extents to a temporary file, reads its LINE and TEXT entities
 * back and compares them with coordinates worked out by hand. Three of the frame tests go through
 * ScriviELeggi, which hands the written lines to LeggiCornice. The checks pick lines by position,
 * so they fix the order of writing as well: inner rectangle, outer rectangle, then two lines for
 * each tick, eastings before northings. The other tests cover the rounding of extents to hundreds,
 * the refusal of oversized extents, and a whole drawing audited by ezdxf.
 */
#include "dxf/core/cornice_dxf.h"
#include "dxf/core/disegno_prova.h"
#include "dxf/core/estensione_disegno.h"
#include "dxf/core/globali_dxf.h"
#include "dxf/core/scrittori_dxf.h"
#include "platform/testo/numeri_runtime.h"
#include "support/cartella_prova.h"
#include "support/strumento_esterno.h"

#include <QFileInfo>
#include <array>
#include <limits>
#include <gtest/gtest.h>

namespace gravo {
namespace {

using namespace prova;

// Equality is exact and follows the direction of drawing: a line with its ends swapped is a
// different line. Exact doubles work here because the expected coordinates are whole numbers or
// halves.
struct Linea {
    double x1, y1, x2, y2;
    bool operator==(const Linea&) const = default;
};

struct Etichetta {
    double x, y;
    QString testo;
    QString rotazione;
    bool operator==(const Etichetta&) const = default;
};

// GoogleTest finds PrintTo by the argument's namespace, so both overloads must stay beside their
// types; without them a failed comparison would show raw bytes.
void PrintTo(const Linea& l, std::ostream* os) {
    *os << "(" << l.x1 << ", " << l.y1 << ") - (" << l.x2 << ", " << l.y2 << ")";
}
void PrintTo(const Etichetta& e, std::ostream* os) {
    *os << e.testo.toStdString() << " at (" << e.x << ", " << e.y << ") rot '"
        << e.rotazione.toStdString() << "'";
}

// The frame read back from the drawing's pairs, as a reader sees it.
struct Cornice {
    std::vector<Linea> linee;
    std::vector<Etichetta> etichette;
    // Runs parallel to etichette and stays text, so that "2" also checks how the number is
    // written.
    QStringList altezze;
    // Runs parallel to linee: the layer's name, with a "+" where the line has its own colour or
    // linetype.
    QStringList layerLinee;
};

// Lines come in pairs, group code then value, and code 0 opens an entity. The pairs up to the next
// code 0 are gathered in a map, where a repeated code keeps its last value; entities other than
// LINE and TEXT are passed over.
Cornice LeggiCornice(const QStringList& righe) {
    Cornice c;
    for (qsizetype i = 0; i + 1 < righe.size(); i += 2) {
        // Codes may be padded, as in "  0", so they are trimmed before comparison; values are
        // taken as they stand.
        if (righe[i].trimmed() != "0")
            continue;
        QMap<QString, QString> v;
        qsizetype j = i + 2;
        for (; j + 1 < righe.size() && righe[j].trimmed() != "0"; j += 2)
            v[righe[j].trimmed()] = righe[j + 1];
        if (righe[i + 1] == "LINE") {
            c.linee.push_back(
                {Val(v["10"]), Val(v["20"]), Val(v["11"]), Val(v["21"])});
            // Folding codes 62 and 6 into the layer's text lets one list comparison check the
            // layer and the absence of both.
            c.layerLinee << v["8"] + (v.contains("62") || v.contains("6") ? "+" : "");
        } else if (righe[i + 1] == "TEXT") {
            EXPECT_EQ(v["8"], "TESTO");
            EXPECT_EQ(v["41"], "0.8");
            EXPECT_FALSE(v.contains("62"));
            // An absent rotation reads as a null string, which compares equal to the "" of the
            // expected labels.
            c.etichette.push_back({Val(v["10"]), Val(v["20"]), v["1"], v.value("50")});
            c.altezze << v["40"];
        }
        // j stands on the next code 0, and the loop's own step of 2 brings i back to it; without
        // the -2 every second entity would be missed.
        i = j - 2;
    }
    return c;
}

Cornice ScriviELeggi(const GlobaliDxf& g, const QString& percorso) {
    ScriviDisegno(percorso, [&](ScritturaTesto& canale) { ScriviCorniceDXF(g, canale); });
    return LeggiCornice(RigheDisegno(percorso));
}

// The order is east minimum and maximum, then north minimum and maximum, then label height.
GlobaliDxf Estensione(float e0, float e1, float n0, float n1, float h) {
    GlobaliDxf g;
    g.DxfXMin = e0;
    g.DxfXMax = e1;
    g.DxfYMin = n0;
    g.DxfYMax = n1;
    g.DxfAltezzaTesto = h;
    return g;
}

// Extents 1000 to 1500 by 2000 to 2300, label height 2: margin 4, six vertical and four
// horizontal ticks, labels but on the last tick of each axis.
TEST(ScriviCorniceDXF, CorniceDiEsempio) {
    CartellaProva cartella;
    const Cornice c =
        ScriviELeggi(Estensione(1000, 1500, 2000, 2300, 2), cartella.file("cornice.dxf"));

    // Two rectangles of 4 sides, 6 ticks from 1000 to 1500 and 4 from 2000 to 2300, each on two
    // opposite sides: 8 + 12 + 8 = 28. It must be an ASSERT, since the fixed positions below would
    // otherwise run past the end.
    ASSERT_EQ(c.linee.size(), 8u + 6 * 2 + 4 * 2);
    const std::vector<Linea> rettangoli(c.linee.begin(), c.linee.begin() + 8);
    const std::vector<Linea> attesi = {
        {1000, 2000, 1500, 2000}, {1500, 2000, 1500, 2300}, {1500, 2300, 1000, 2300},
        {1000, 2300, 1000, 2000}, {996, 1996, 1504, 1996},  {1504, 1996, 1504, 2304},
        {1504, 2304, 996, 2304},  {996, 2304, 996, 1996},
    };
    EXPECT_EQ(rettangoli, attesi);
    EXPECT_EQ(c.layerLinee, QStringList(28, "PARAM")) << "no colour, no linetype";
    // The ticks of the hundred 1500: across the bottom and the top side.
    EXPECT_EQ(c.linee[8 + 5 * 2], (Linea{1500, 1996, 1500, 2004}));
    EXPECT_EQ(c.linee[8 + 5 * 2 + 1], (Linea{1500, 2296, 1500, 2304}));
    // The tick of the hundred 2300 across the right side.
    EXPECT_EQ(c.linee.back(), (Linea{1496, 2300, 1504, 2300}));

    // Labels start half a height, here 1, from the tick and from the edge of the margin: 1000 + 1
    // and 1996 + 1 at the bottom. Northing labels are turned 90 degrees, so their x is taken back
    // from the right edge of each margin band: 1000 - 1 and 1504 - 1.
    const std::vector<Etichetta> etichette = {
        {1001, 1997, "1000", ""},   {1001, 2301, "1000", ""},   {1101, 1997, "1100", ""},
        {1101, 2301, "1100", ""},   {1201, 1997, "1200", ""},   {1201, 2301, "1200", ""},
        {1301, 1997, "1300", ""},   {1301, 2301, "1300", ""},   {1401, 1997, "1400", ""},
        {1401, 2301, "1400", ""},   {999, 2001, "2000", "90.0"}, {1503, 2001, "2000", "90.0"},
        {999, 2101, "2100", "90.0"}, {1503, 2101, "2100", "90.0"}, {999, 2201, "2200", "90.0"},
        {1503, 2201, "2200", "90.0"},
    };
    EXPECT_EQ(c.etichette, etichette);
    EXPECT_EQ(c.altezze, QStringList(16, "2"));
}

TEST(ScriviCorniceDXF, EstremiParticolari) {
    CartellaProva cartella;
    // Label height 0: the outer rectangle on the inner one, ticks of no length, labels of
    // height 0 still written.
    const Cornice piatta =
        ScriviELeggi(Estensione(0, 100, 0, 100, 0), cartella.file("piatta.dxf"));
    EXPECT_EQ(piatta.linee[4], (Linea{0, 0, 100, 0}));
    EXPECT_EQ(piatta.linee[8], (Linea{0, 0, 0, 0}));
    EXPECT_EQ(piatta.altezze, QStringList(4, "0"));

    // From -150: ticks from the hundred below, -200, which lies outside the inner rectangle.
    const Cornice negativa =
        ScriviELeggi(Estensione(-150, -50, 20, 80, 1), cartella.file("negativa.dxf"));
    // The ticks are -200 and -100 in east, and only 0 in north, since 100 is past 80.
    ASSERT_EQ(negativa.linee.size(), 8u + 2 * 2 + 1 * 2);
    EXPECT_EQ(negativa.linee[8], (Linea{-200, 18, -200, 22}));
    const std::vector<Etichetta> etichette = {{-199.5, 18.5, "-200", ""},
                                              {-199.5, 80.5, "-200", ""}};
    EXPECT_EQ(negativa.etichette, etichette) << "the only northern tick (0) is the last";
}

// Gauss-Boaga coordinates: the extents start from the points themselves, and the frame's
// tick numbers go well beyond a 16-bit counter.
TEST(ScriviCorniceDXF, CoordinateGaussBoaga) {
    EstensioneDisegno estensione;
    // Floats near 5 million are half a metre apart, yet whole hundreds of this size are exact, so
    // the rounded extents can be compared with equality.
    estensione.Aggiungi(1512345.6f, 5012345.7f);
    estensione.Aggiungi(1513020.2f, 5011890.1f);
    GlobaliDxf g;
    g.DxfAltezzaTesto = 5.0f;
    estensione.Imposta(g);
    EXPECT_EQ(g.DxfXMin, 1512300.0f);
    EXPECT_EQ(g.DxfXMax, 1513100.0f);
    EXPECT_EQ(g.DxfYMin, 5011800.0f);
    EXPECT_EQ(g.DxfYMax, 5012400.0f);

    CartellaProva cartella;
    const Cornice c = ScriviELeggi(g, cartella.file("gauss_boaga.dxf"));
    EXPECT_EQ(c.linee.size(), 8u + 9 * 2 + 7 * 2);
    ASSERT_EQ(c.etichette.size(), 8u * 2 + 6 * 2);
    // Height 5 gives a margin of 10 and an offset of 2.5: 5011800 - 10 + 2.5 = 5011792.5.
    EXPECT_EQ(c.etichette.front(), (Etichetta{1512302.5, 5011792.5, "1512300", ""}));
    EXPECT_EQ(c.etichette.back(), (Etichetta{1513107.5, 5012302.5, "5012300", "90.0"}));
}

TEST(EstensioneDisegno, CentinaiaVersoLEsterno) {
    // The minimum goes down to its hundred, while the maximum goes to the hundred strictly above:
    // 1300 gives 1300 and 1400, -50 gives -100 and 0. With no points the extents are 0 to 100 on
    // both axes.
    const struct {
        std::vector<std::pair<float, float>> punti;
        double xMin, xMax, yMin, yMax;
    } casi[] = {
        {{{1234.5f, 987.6f}}, 1200, 1300, 900, 1000},
        {{{1300.0f, 1000.0f}}, 1300, 1400, 1000, 1100}, // a whole hundred steps on
        {{{-50.0f, -150.0f}}, -100, 0, -200, -100},
        {{{10.0f, 20.0f}, {-310.0f, 499.9f}, {5.0f, -0.5f}}, -400, 100, -100, 500},
        {{}, 0, 100, 0, 100},
    };
    for (const auto& c : casi) {
        EstensioneDisegno estensione;
        for (const auto& [e, n] : c.punti)
            estensione.Aggiungi(e, n);
        GlobaliDxf g;
        estensione.Imposta(g);
        // Both arrays deduce their element type, so this compiles only while the four extents are
        // doubles like the expected values.
        EXPECT_EQ((std::array{g.DxfXMin, g.DxfXMax, g.DxfYMin, g.DxfYMax}),
                  (std::array{c.xMin, c.xMax, c.yMin, c.yMax}))
            << c.punti.size() << " punti";
    }
}

// Extents no survey has: refused before a single line reaches the drawing.
TEST(ScriviCorniceDXF, EstensioneTroppoGrandeRifiutata) {
    CartellaProva cartella;
    const struct {
        GlobaliDxf g;
        const char* asse;
    } casi[] = {
        {Estensione(0, 100000, 0, 100, 1), "est"},
        {Estensione(0, 100, -30000, 30000, 1), "nord"},
        {Estensione(0, std::numeric_limits<float>::infinity(), 0, 100, 1), "est"},
        {Estensione(0, 100, 1e30f, 1e30f, 1), "nord"}, // one tick, beyond any counter
    };
    for (const auto& c : casi) {
        const QString percorso = cartella.file(QStringLiteral("%1.dxf").arg(c.asse));
        ScritturaTesto canale(percorso);
        try {
            ScriviCorniceDXF(c.g, canale);
            ADD_FAILURE() << "frame written for " << c.asse;
        } catch (const Errore& e) {
            EXPECT_EQ(e.numero(), ErroreCornice);
            EXPECT_TRUE(e.descrizione().contains(QStringLiteral("in %1").arg(c.asse)))
                << e.descrizione().toStdString();
        }
        // Confirming after the refusal puts in place whatever the channel had received. A missing
        // file also reports size 0, so without this step the check below would prove nothing.
        canale.conferma();
        EXPECT_EQ(QFileInfo(percorso).size(), 0);
    }
}

// The frame drawn in a whole drawing, which an independent reader finds sound.
TEST(ScriviCorniceDXF, CorniceLettaDaEzdxf) {
    CartellaProva cartella;
    const QString percorso = cartella.file("cornice.dxf");
    const GlobaliDxf g = Estensione(1000, 1500, 2000, 2300, 2);
    // The frame writer gives entities only, so the ENTITIES section is opened and closed by hand
    // around it, after the header and tables.
    ScriviDisegno(percorso, [&](ScritturaTesto& canale) {
        ScriviIntestazioneDXF(g, canale);
        ScriviTabellaTipiLinea(canale);
        ScriviTabellaLayer(canale);
        ScriviTabellaStili("ARIAL", canale);
        ScriviCoppiaDXF("  0", "SECTION", canale);
        ScriviCoppiaDXF("  2", "ENTITIES", canale);
        ScriviCorniceDXF(g, canale);
        ScriviCoppiaDXF("  0", "ENDSEC", canale);
        ScriviCoppiaDXF("  0", "EOF", canale);
    });
    // The audit's words are checked only when the tool gives a result.
    if (const auto verifica = EseguiStrumento("ezdxf", "python3-ezdxf", {"audit", percorso})) {
        EXPECT_TRUE(verifica->testo.contains("No errors found.")) << verifica->testo.toStdString();
    }
}

} // namespace
} // namespace gravo
