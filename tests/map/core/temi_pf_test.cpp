// The fiducial-point map's base themes written from a result grid: the points, the two frames
// with their ticks, and the ticks' labels, as texts and shapefiles of the folder `shape`.
#include "map/core/temi_pf.h"

#include "map/core/scrittore_shp.h"
#include "platform/errore.h"
#include "platform/modello_griglia/modello_griglia.h"
#include "platform/modello_mappa/sorgente_layer.h"
#include "platform/testo/file_testo.h"
#include "support/cartella_prova.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace gravo {
namespace {

struct PuntoGriglia {
    const char* comune;
    const char* foglio;
    const char* numero;
    const char* x; // Coord.X, north
    const char* y; // Coord.Y, east
};

// The catalogue grid as the window fills it: the header, then one row per point (an empty
// search leaves one empty row).
std::unique_ptr<ModelloGriglia> Griglia(const std::vector<PuntoGriglia>& punti) {
    auto tabella = std::make_unique<ModelloGriglia>();
    ModelloGriglia& griglia = *tabella;
    griglia.setFixedRows(0); // so that the header may stand alone
    griglia.setCols(15);
    griglia.setRows(1 + static_cast<int>(punti.size()));
    griglia.setTextMatrix(0, 0, QStringLiteral("Comune"));
    int riga = 1;
    for (const PuntoGriglia& p : punti) {
        griglia.setTextMatrix(riga, ColonnaComunePF, QString::fromLatin1(p.comune));
        griglia.setTextMatrix(riga, ColonnaFoglioPF, QString::fromLatin1(p.foglio));
        griglia.setTextMatrix(riga, ColonnaNumeroPF, QString::fromLatin1(p.numero));
        griglia.setTextMatrix(riga, ColonnaCoordXPF, QString::fromLatin1(p.x));
        griglia.setTextMatrix(riga, ColonnaCoordYPF, QString::fromLatin1(p.y));
        ++riga;
    }
    return tabella;
}

class TemiPFTest : public ::testing::Test {
protected:
    QString Shape() const { return CartellaShape(cartella.cartellaProgramma()); }
    QStringList Righe(const char* file) const {
        QStringList righe;
        for (const RigaTesto& r : LeggiFileTesto(QDir(Shape()).filePath(QString::fromLatin1(file))))
            righe.append(r.testo);
        return righe;
    }
    // The shapes of a written shapefile, read back through the map's reader.
    size_t Forme(const char* base) const {
        return LeggiShapefile(QDir(Shape()).filePath(QString::fromLatin1(base) + ".shp"))
            .Elementi()
            .size();
    }

    prova::CartellaProva cartella;
};

TEST_F(TemiPFTest, FrameTicksAndLabelsOfEachCase) {
    const struct {
        const char* caso;
        std::vector<PuntoGriglia> punti;
        float altezza;
        TelaioPF telaio;
        int linee;             // 8 frame lines + 2 per tick
        QStringList etichette; // the labels' texts, in the order written
        const char* primoPunto;
    } casi[] = {
        // E 1234.5 to 1300 (a whole hundred: E1 still lies above it): ticks at 1200, 1300,
        // 1400, labels at 1200 and 1300; N 5000 to 5050: ticks at 5000 and 5100.
        {"esempio",
         {{"A001", "5", "12", "5000", "1234.5"}, {"A001", "5", "13", "5050", "1300"}},
         10,
         {1200, 1400, 5000, 5100},
         8 + 2 * 3 + 2 * 2,
         {"1200", "1200", "1300", "1300", "5000", "5000"},
         "A001/5/12\t1234.5\t5000\t0\t10\t0\t255\tPunti"},
        {"negativo",
         {{"A001", "5", "1", "-50", "-150"}},
         10,
         {-200, -100, -100, 0},
         8 + 2 * 2 + 2 * 2,
         {"-200", "-200", "-100", "-100"},
         "A001/5/1\t-150\t-50\t0\t10\t0\t255\tPunti"},
        // Gauss-Boaga coordinates: hundreds beyond a 16-bit counter.
        {"Gauss-Boaga",
         {{"H501", "1", "1", "5012345.67", "1523456.78"}},
         5,
         {1523400, 1523500, 5012300, 5012400},
         16,
         {"1523400", "1523400", "5012300", "5012300"},
         "H501/1/1\t1523456.78\t5012345.67\t0\t5\t0\t255\tPunti"},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.caso);
        const auto griglia = Griglia(caso.punti);
        const std::optional<TelaioPF> telaio = ScriviTemiPF(Shape(), *griglia, caso.altezza);
        ASSERT_TRUE(telaio);
        EXPECT_EQ(telaio->e0, caso.telaio.e0);
        EXPECT_EQ(telaio->e1, caso.telaio.e1);
        EXPECT_EQ(telaio->n0, caso.telaio.n0);
        EXPECT_EQ(telaio->n1, caso.telaio.n1);
        EXPECT_EQ(Righe("punti.txt").size(), griglia->Rows() - 1);
        EXPECT_EQ(Righe("punti.txt").value(0), caso.primoPunto);
        EXPECT_EQ(Righe("linee.txt").size(), caso.linee);
        QStringList etichette;
        for (const QString& riga : Righe("testi.txt"))
            etichette.append(riga.section(u'\t', 0, 0));
        EXPECT_EQ(etichette, caso.etichette);
        // The shapefiles hold the same records as the texts.
        EXPECT_EQ(Forme("punti"), static_cast<size_t>(griglia->Rows() - 1));
        EXPECT_EQ(Forme("linee"), static_cast<size_t>(caso.linee));
        EXPECT_EQ(Forme("testi"), static_cast<size_t>(caso.etichette.size()));
    }
}

// The records themselves, on the worked example: h = 10, so the frames lie d = 20 apart, the
// ticks run 20 each side of the inner frame and the labels sit in the band between the frames.
TEST_F(TemiPFTest, RecordsOfTheWorkedExample) {
    ASSERT_TRUE(ScriviTemiPF(
        Shape(),
        *Griglia({{"A001", "5", "12", "5000", "1234.5"}, {"A001", "5", "13", " 5050", "1300"}}),
        10));
    EXPECT_EQ(Righe("punti.txt"), QStringList({"A001/5/12\t1234.5\t5000\t0\t10\t0\t255\tPunti",
                                               "A001/5/13\t1300\t5050\t0\t10\t0\t255\tPunti"}));
    const QStringList linee = Righe("linee.txt");
    ASSERT_EQ(linee.size(), 18);
    // Inner frame, then outer frame, each from the lower-left corner anticlockwise.
    EXPECT_EQ(linee[0], "0\t0\t 1200\t 5000\t0\t 1400\t 5000\t0");
    EXPECT_EQ(linee[3], "0\t0\t 1200\t 5100\t0\t 1200\t 5000\t0");
    EXPECT_EQ(linee[4], "0\t0\t 1180\t 4980\t0\t 1420\t 4980\t0");
    // The first east tick, below and above, then the north ticks left and right.
    EXPECT_EQ(linee[8], "0\t0\t 1200\t 4980\t0\t 1200\t 5020\t0");
    EXPECT_EQ(linee[9], "0\t0\t 1200\t 5080\t0\t 1200\t 5120\t0");
    EXPECT_EQ(linee[14], "0\t0\t 1180\t 5000\t0\t 1220\t 5000\t0");
    EXPECT_EQ(linee[15], "0\t0\t 1380\t 5000\t0\t 1420\t 5000\t0");
    const QStringList testi = Righe("testi.txt");
    EXPECT_EQ(testi[0], "1200\t1205\t4985\t0\t10\t0\t16711680\tTesto") << "below";
    EXPECT_EQ(testi[1], "1200\t1205\t5105\t0\t10\t0\t16711680\tTesto") << "above";
    EXPECT_EQ(testi[4], "5000\t1195\t5005\t0\t10\t90\t16711680\tTesto") << "left";
    EXPECT_EQ(testi[5], "5000\t1415\t5005\t0\t10\t90\t16711680\tTesto") << "right";
}

// A point with a blank coordinate stays off the map: read as 0 it would draw the frame from
// the origin of the grid.
TEST_F(TemiPFTest, PointWithoutCoordinatesLeftOut) {
    const auto telaio = ScriviTemiPF(Shape(),
                                     *Griglia({{"A001", "5", "12", "5000", "1234.5"},
                                               {"A001", "5", "13", "  ", "1300"},
                                               {"A001", "5", "14", "5050", ""}}),
                                     10);
    ASSERT_TRUE(telaio);
    EXPECT_EQ(std::tuple(telaio->e0, telaio->e1, telaio->n0, telaio->n1),
              std::tuple(1200.0, 1300.0, 5000.0, 5100.0));
    EXPECT_EQ(Righe("punti.txt"), QStringList({"A001/5/12\t1234.5\t5000\t0\t10\t0\t255\tPunti"}));
}

TEST_F(TemiPFTest, NothingToDrawOrOutOfRange) {
    // The header alone: nothing written, the earlier themes stay.
    ScriviFileTesto(QDir(Shape()).filePath("punti.txt"), {"prima"});
    EXPECT_FALSE(ScriviTemiPF(Shape(), *Griglia({}), 10));
    EXPECT_EQ(Righe("punti.txt"), QStringList({"prima"}));
    EXPECT_FALSE(QFileInfo::exists(QDir(Shape()).filePath("linee.txt")));
    // Points without coordinates are none, as is the one empty row of an empty search.
    EXPECT_FALSE(ScriviTemiPF(Shape(), *Griglia({{"A", "1", "1", "", "1300"}}), 10));
    EXPECT_FALSE(ScriviTemiPF(Shape(), *Griglia({{"", "", "", "", ""}}), 10));
    EXPECT_EQ(Righe("punti.txt"), QStringList({"prima"}));

    // A frame beyond the tick counters, or one side of more than 500 ticks (a point 50 km
    // from the others: 502 ticks from 1200 to 51300), is refused before anything is written.
    for (const auto& punti : {std::vector<PuntoGriglia>{{"A", "1", "1", "0", "1e12"}},
                              std::vector<PuntoGriglia>{{"A", "1", "1", "5000", "1234.5"},
                                                        {"A", "1", "2", "5000", "51234.5"}}}) {
        try {
            ScriviTemiPF(Shape(), *Griglia(punti), 10);
            ADD_FAILURE() << "no error";
        } catch (const Errore& e) {
            EXPECT_EQ(e.numero(), 6);
        }
        EXPECT_FALSE(QFileInfo::exists(QDir(Shape()).filePath("linee.txt")));
        EXPECT_EQ(Righe("punti.txt"), QStringList({"prima"}));
    }
    // 500 ticks are drawn: from 1200 to 51100.
    EXPECT_TRUE(ScriviTemiPF(
        Shape(), *Griglia({{"A", "1", "1", "5000", "1234.5"}, {"A", "1", "2", "5000", "51034.5"}}),
        10));
}

TEST(AltezzaTestiMappa, LeadingNumberOfTheBox) {
    EXPECT_EQ(AltezzaTestiMappa(QStringLiteral(" 2.5 m")), 2.5f);
    EXPECT_EQ(AltezzaTestiMappa(QStringLiteral("10")), 10.0f);
    EXPECT_EQ(AltezzaTestiMappa(QStringLiteral("")), 0.0f);
    EXPECT_EQ(AltezzaTestiMappa(QStringLiteral("m")), 0.0f);
}

} // namespace
} // namespace gravo
