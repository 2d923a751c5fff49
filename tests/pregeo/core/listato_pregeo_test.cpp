// PREGEO's elaboration listing read into the points grid: the two kinds of line told apart by
// length and marker, the values taken as written, heights matched by exact name.
#include "pregeo/core/listato_pregeo.h"

#include "platform/errore.h"
#include "platform/modello_griglia/modello_griglia.h"
#include "support/cartella_prova.h"

#include <gtest/gtest.h>

namespace gravo {
namespace {

// The fixture (written by a Python script, CR LF) holds, in order: a title, an empty line, a
// height line of 101 before its point, the point 101, coordinate lines of 90 and 92 characters
// and one of 91 with the marker at 29..31, a height line of 101 with the marker at 29..31, the
// point "  PF12/0034/A123" (leading blanks in the name), 101 again, a height line of
// "pf12/0034/a123" (other case), the heights of PF12/0034/A123 and of 101, and a 38-character
// height line of 102. Worked by hand from its columns: north 17..26, east 37..46, height
// 17..26, each ten characters with its blanks.
const std::vector<PuntoArchiviato> PuntiFixture = {
    {"1", "101", "  1523.450", "  5012.340", "    46.000"},
    {"2", "PF12/0034/A123", "         7", "      12.5", "   210.250"},
    {"3", "101", "  1600.000", "  5099.000", "    46.000"},
};

TEST(ListatoPregeo, FixtureListingGivesItsPointsAndHeights) {
    const QString testo =
        LeggiFileElaborazione(prova::fixture(QStringLiteral("pregeo/elaborazione.txt")));
    EXPECT_EQ(testo.count(QLatin1Char('\n')), 14);
    EXPECT_FALSE(testo.contains(QLatin1Char('\r')));
    EXPECT_EQ(PuntiDellElaborazione(testo), PuntiFixture);
}

TEST(ListatoPregeo, LineEndsAndShortTexts) {
    // A 91-character coordinate line of point 7 (north at 20..26, east at 40..46) and a
    // 37-character height line for it (height at 22..26, marker at 29..31).
    const QString punto = QStringLiteral("7                  100.000 +/-         200.000") +
                          QString(45, QLatin1Char(' '));
    const QString quota = QStringLiteral("7                    3.500  +/-      ");
    ASSERT_EQ(punto.size(), 91);
    ASSERT_EQ(quota.size(), 37);
    const PuntoArchiviato conQuota{"1", "7", "   200.000", "   100.000", "     3.500"};
    const PuntoArchiviato senzaQuota{"1", "7", "   200.000", "   100.000", ""};
    const struct {
        QString testo;
        std::vector<PuntoArchiviato> attesi;
    } casi[] = {
        {punto + "\r\n" + quota + "\r\n", {conQuota}},
        {punto + "\n" + quota, {conQuota}},
        {punto + "\r" + quota + "\r", {conQuota}},
        {quota + "\r\n" + punto + "\r\n", {senzaQuota}},
        {punto + " \r\n", {}},         // 92 characters
        {punto.left(90) + "\r\n", {}}, // 90 characters
        {QString(), {}},
        {QStringLiteral("\r\n\r\n"), {}},
    };
    for (const auto& caso : casi)
        EXPECT_EQ(PuntiDellElaborazione(caso.testo), caso.attesi) << caso.testo.toStdString();
}

TEST(ListatoPregeo, MissingFileIsError53) {
    try {
        LeggiFileElaborazione(QStringLiteral("/nessuna/cartella/elaborazione.txt"));
        FAIL() << "no error";
    } catch (const Errore& e) {
        EXPECT_EQ(e.numero(), 53);
    }
}

TEST(ListatoPregeo, PointsGridIsRefilledAndToldOccupied) {
    ModelloGriglia g;
    g.setCols(5);
    EXPECT_FALSE(GrigliaPuntiOccupata(g));
    MettiPuntiInGriglia(g, PuntiFixture);
    EXPECT_TRUE(GrigliaPuntiOccupata(g));
    ASSERT_EQ(g.Rows(), 4);
    EXPECT_EQ(g.TextMatrix(2, 1), QStringLiteral("PF12/0034/A123"));
    EXPECT_EQ(g.TextMatrix(3, 4), QStringLiteral("    46.000"));
    MettiPuntiInGriglia(g, {});
    EXPECT_EQ(g.Rows(), 2);
    EXPECT_FALSE(GrigliaPuntiOccupata(g));
}

} // namespace
} // namespace gravo
