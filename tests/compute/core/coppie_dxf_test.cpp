#include "compute/core/coppie_dxf.h"

#include "platform/errore.h"
#include "support/cartella_prova.h"

#include <gtest/gtest.h>

namespace gravo {
namespace {

using namespace prova;

// A drawing with a layer table (whose pairs must not be taken for entities), a LINE with its
// third coordinates, a TEXT in Windows-1252 longer than 16 characters, an entity of another
// kind, and the closing ENDSEC. Group codes carry the blanks that CAD programs put before them.
QByteArray Disegno(const QByteArray& fineRiga) {
    const QList<QByteArray> righe = {"  0", "SECTION",    "  2", "TABLES",
                                     "  0", "LAYER",      "  2", "LN",
                                     " 10", "99",         " 20", "99",
                                     "  0", "ENDSEC",     "  0", "SECTION",
                                     "  2", "ENTITIES",   "  0", "LINE",
                                     "  8", "ln",         " 10", "1150.00004",
                                     " 20", "2200.00005", " 30", "0.0",
                                     " 11", "1080",       " 21", "-2050.12345",
                                     " 31", "0.0",        "  0", "TEXT",
                                     "  8", "LN ",        " 10", "1.5",
                                     " 20", "2.5",        "  1", "  perch\xE8 un testo lungo ",
                                     "  0", "CIRCLE",     "  8", "0",
                                     " 10", "5",          " 40", "2",
                                     "  0", "ENDSEC",     "  0", "EOF"};
    return righe.join(fineRiga) + fineRiga;
}

// CR LF, LF and a lone CR give the same entities: only those of the ENTITIES section, values
// upper case and trimmed, coordinates rounded to four decimals (a half to the even digit), the
// text cut to 16 characters.
TEST(CoppieDxfTest, EntitaUgualiConOgniFineRiga) {
    for (const QByteArray fine : {"\r\n", "\n", "\r"}) {
        CartellaProva cartella;
        cartella.scrivi("d.dxf", Disegno(fine));
        const std::vector<EntitaDxf> entita = LeggiEntitaDxf(cartella.file("d.dxf"));
        ASSERT_EQ(entita.size(), 4u) << fine.toHex().toStdString();
        EXPECT_EQ(entita[0].tipo, "LINE");
        EXPECT_EQ(entita[0].layer, "LN");
        EXPECT_EQ(entita[0].primo, (PuntoDisegno{11500000, 22000000}));
        EXPECT_EQ(entita[0].secondo, (PuntoDisegno{10800000, -20501234}));
        EXPECT_EQ(entita[1].tipo, "TEXT");
        EXPECT_EQ(entita[1].layer, "LN");
        EXPECT_EQ(entita[1].primo, (PuntoDisegno{15000, 25000}));
        EXPECT_EQ(entita[1].secondo, (PuntoDisegno{0, 0}));
        EXPECT_EQ(entita[1].testo, QString::fromUtf8("PERCHÈ UN TESTO "));
        EXPECT_EQ(entita[2].tipo, "CIRCLE");
        EXPECT_EQ(entita[3].tipo, "ENDSEC");
    }
}

// Rounding to ten-thousandths: to the nearest, and a half to the even neighbour.
TEST(CoppieDxfTest, DecimillesimiArrotondati) {
    const struct {
        double metri;
        std::int64_t atteso;
    } casi[] = {{1150.00004, 11500000}, {1150.0001, 11500001},  {0.00005, 0},       {0.00025, 2},
                {1.00125, 10012},       {2050.12345, 20501234}, {-2.00006, -20001}, {0, 0}};
    for (const auto& c : casi) {
        EXPECT_EQ(InDecimillesimi(c.metri), c.atteso) << c.metri;
    }
    EXPECT_THROW(InDecimillesimi(1e300), Errore);
}

// A drawing cut after a group code, and a coordinate beyond range: the failure names the file
// and the line.
TEST(CoppieDxfTest, DisegnoGuastoNominaFileERiga) {
    CartellaProva cartella;
    const struct {
        QByteArray contenuto;
        long numero;
        const char* testo;
    } casi[] = {
        {"0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n", 62, "riga 7: il file termina dopo un codice"},
        {"0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n1e300\n0\nEOF\n", 6, "riga 8: coordinata fuori"},
        // Beyond any survey, though a count of ten-thousandths would hold it: a stray point
        // would become a reading of as many metres.
        {"0\nSECTION\n2\nENTITIES\n0\nTEXT\n10\n1e12\n0\nEOF\n", 6,
         "riga 8: coordinata fuori misura (1E12): nessun rilievo supera 1.000.000.000 m"},
        {"0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n0\n20\n0\n11\n1\n21\n-1000000000.1\n0\nEOF\n", 6,
         "riga 14: coordinata fuori misura"},
    };
    for (const auto& c : casi) {
        cartella.scrivi("g.dxf", c.contenuto);
        try {
            LeggiEntitaDxf(cartella.file("g.dxf"));
            ADD_FAILURE() << c.testo;
        } catch (const Errore& errore) {
            EXPECT_EQ(errore.numero(), c.numero);
            EXPECT_TRUE(errore.descrizione().contains("g.dxf")) << errore.what();
            EXPECT_TRUE(errore.descrizione().contains(c.testo)) << errore.what();
        }
    }
}

// The largest coordinate a survey holds is read, national-grid values among them.
TEST(CoppieDxfTest, CoordinateFinoAlLimite) {
    CartellaProva cartella;
    cartella.scrivi("n.dxf", "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\nLN\n10\n1500000.1234\n20\n"
                             "5000000.5678\n11\n-1000000000\n21\n1e9\n0\nEOF\n");
    const std::vector<EntitaDxf> entita = LeggiEntitaDxf(cartella.file("n.dxf"));
    ASSERT_EQ(entita.size(), 1u);
    EXPECT_EQ(entita[0].primo, (PuntoDisegno{15000001234, 50000005678}));
    EXPECT_EQ(entita[0].secondo, (PuntoDisegno{-10000000000000, 10000000000000}));
}

// The last entity is taken only when a code 0 follows it; nothing before the ENTITIES section
// counts, even an entity-like pair; the huge extents of an entity other than a line or a text
// are no failure.
TEST(CoppieDxfTest, UltimaEntitaSoloConCodiceZero) {
    CartellaProva cartella;
    cartella.scrivi("t.dxf", "0\nLINE\n8\nLN\n2\nENTITIES\n0\nVIEWPORT\n10\n1e+20\n"
                             "0\nTEXT\n1\nA\n0\nLINE\n8\nLN\n");
    const std::vector<EntitaDxf> entita = LeggiEntitaDxf(cartella.file("t.dxf"));
    ASSERT_EQ(entita.size(), 2u);
    EXPECT_EQ(entita[0].tipo, "VIEWPORT");
    EXPECT_EQ(entita[1].tipo, "TEXT");
    EXPECT_EQ(entita[1].testo, "A               ");
}

} // namespace
} // namespace gravo
