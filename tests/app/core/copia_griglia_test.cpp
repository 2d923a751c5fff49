#include "app/core/copia_griglia.h"
#include "platform/modello_griglia/modello_griglia.h"

#include <gtest/gtest.h>

namespace gravo {
namespace {

// A grid with a header row, cells A, B in row 1 and C, D in row 2.
class CopiaGrigliaTest : public ::testing::Test {
protected:
    void SetUp() override {
        griglia.setCols(3);
        griglia.setFixedRows(0);
        griglia.setRows(1);
        griglia.AddItem("A\tB\tx");
        griglia.AddItem("C\tD\ty");
        griglia.setFixedRows(1);
    }
    ModelloGriglia griglia;
};

TEST_F(CopiaGrigliaTest, BloccoInTestoERitorno) {
    const QString testo = CopiaGriglia(griglia, 1, 2, 0, 1);
    EXPECT_EQ(testo, "A\tB\r\nC\tD\r\n");
    EXPECT_EQ(griglia.Row(), 2);
    EXPECT_EQ(griglia.Col(), 1);

    ModelloGriglia copia;
    copia.setFixedRows(0);
    copia.setRows(1);
    IncollaGriglia(testo, copia);
    ASSERT_EQ(copia.Rows(), 3); // the trailing CR LF adds no row
    EXPECT_EQ(copia.TextMatrix(1, 0), "A");
    EXPECT_EQ(copia.TextMatrix(1, 1), "B ");
    EXPECT_EQ(copia.TextMatrix(2, 0), "C");
    EXPECT_EQ(copia.TextMatrix(2, 1), "D ");
}

TEST_F(CopiaGrigliaTest, IntervalliVuotiEFuoriGriglia) {
    griglia.setRow(1);
    griglia.setCol(2);
    EXPECT_EQ(CopiaGriglia(griglia, 2, 1, 0, 1), "");
    EXPECT_EQ(griglia.Row(), 1); // nothing copied, the current cell stays
    EXPECT_EQ(CopiaGriglia(griglia, 0, 0, 1, 1), "\r\n");
    EXPECT_THROW(CopiaGriglia(griglia, 1, 3, 0, 1), Errore);
}

TEST(VociIncolla, UnaVoceARigaSeguitaDaUnoSpazio) {
    struct Caso {
        const char* testo;
        QStringList voci;
    } casi[] = {
        {"A\tB\r\nC\tD\r\n", {"A\tB ", "C\tD "}},
        {"uno\r\n\r\ndue", {"uno ", " ", "due "}}, // an empty line in the middle: one blank
        {"\r\n", {" "}},
        {"solo", {"solo "}},
        {"a\nb\r\n", {"a\nb "}}, // only CR LF ends a line
        {"", {}},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(VociIncolla(QString::fromUtf8(c.testo)), c.voci) << c.testo;
}

TEST(VociIncolla, TestoLungoInTempoLineare) {
    QString testo;
    for (int i = 0; i < 20000; ++i)
        testo += QStringLiteral("P%1\t12.345\t678.901\r\n").arg(i);
    const QStringList voci = VociIncolla(testo);
    ASSERT_EQ(voci.size(), 20000);
    EXPECT_EQ(voci.last(), "P19999\t12.345\t678.901 ");
}

} // namespace
} // namespace gravo
