#include "platform/griglia/griglia.h"
#include "platform/tastiera/codice_tasto.h"

#include <QKeyEvent>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <gtest/gtest.h>

namespace gravo {
namespace {

// A record list as the table browser shows it: a header row, a number column, three records.
class GrigliaTest : public ::testing::Test {
protected:
    void SetUp() override {
        ModelloGriglia& m = griglia.modello();
        m.setCols(3);
        m.setFixedRows(0);
        m.setRows(1);
        m.setTextMatrix(0, 1, "CODICE");
        m.setTextMatrix(0, 2, "DESCRIZIONE");
        for (int i = 1; i <= 3; ++i)
            m.AddItem(QStringLiteral("%1\tC%1\tDescrizione %1").arg(i));
        m.setFixedRows(1);
        m.setFixedCols(1);
        m.setRow(1);
        m.setCol(1);
        griglia.resize(400, 300);
        griglia.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&griglia));
        griglia.setFocus();
    }
    QPoint centro(int riga, int colonna) const {
        return griglia.visualRect(griglia.model()->index(riga, colonna)).center();
    }
    Griglia griglia;
};

// A value wider than its column widens it once the load has ended: an angle shows all its
// digits, a description stays on one line; a hidden column stays hidden, and a column wider
// than its texts keeps its width.
TEST_F(GrigliaTest, ColonneLargheQuantoIValoriSuUnaRiga) {
    ModelloGriglia& m = griglia.modello();
    m.setCols(5);
    m.setColWidth(1, 300);
    m.setColWidth(2, 300);
    m.setColWidth(3, 0);
    m.setColWidth(4, 3000);
    const int larga = griglia.columnWidth(4);
    m.AddItem("4\t102.55131234\tANG-CHIESA01 VIA ROMA\tnascosto\tx");
    QCoreApplication::processEvents();
    EXPECT_FALSE(griglia.wordWrap());
    // The text's room in a cell, as the style paints it: the column less the grid line and a
    // margin each side.
    const int margine = griglia.style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1;
    const auto spazio = [&](int c) { return griglia.columnWidth(c) - 1 - 2 * margine; };
    const QFontMetrics metriche(griglia.font());
    EXPECT_GE(spazio(1), metriche.horizontalAdvance("102.55131234"));
    EXPECT_GE(spazio(2), metriche.horizontalAdvance("ANG-CHIESA01 VIA ROMA"));
    EXPECT_EQ(griglia.columnWidth(3), 0);
    EXPECT_EQ(griglia.columnWidth(4), larga);
    EXPECT_EQ(m.ColWidth(1), griglia.columnWidth(1) * 15) << "the model knows the new width";
}

TEST_F(GrigliaTest, CellaCorrenteCondivisaTraModelloEVista) {
    griglia.modello().setRow(3);
    griglia.modello().setCol(2);
    EXPECT_EQ(griglia.currentIndex(), griglia.model()->index(3, 2));

    QTest::mouseClick(griglia.viewport(), Qt::LeftButton, {}, centro(2, 1));
    EXPECT_EQ(griglia.modello().Row(), 2);
    EXPECT_EQ(griglia.modello().Col(), 1);
    EXPECT_EQ(griglia.modello().Text(), "C2");

    // Fixed cells take no click and no arrow: Up from the first record stays there.
    QTest::mouseClick(griglia.viewport(), Qt::LeftButton, {}, centro(0, 2));
    EXPECT_EQ(griglia.modello().Row(), 2);
    griglia.modello().setRow(1);
    QTest::keyClick(&griglia, Qt::Key_Up);
    EXPECT_EQ(griglia.modello().Row(), 1);
    QTest::keyClick(&griglia, Qt::Key_Left);
    EXPECT_EQ(griglia.modello().Col(), 1);

    // Rows removed under the current cell: it moves to the last row in both.
    griglia.modello().setRow(3);
    griglia.modello().setRows(2);
    EXPECT_EQ(griglia.modello().Row(), 1);
    EXPECT_EQ(griglia.currentIndex().row(), 1);
}

TEST_F(GrigliaTest, TastoPrimaDellaGrigliaCheSiFermaSeAccettato) {
    QSignalSpy premuti(&griglia, &Griglia::tastoPremuto);
    bool ferma = true;
    QObject::connect(&griglia, &Griglia::tastoPremuto, [&](int codice, QKeyEvent* evento) {
        if (codice == TastoGiu && ferma)
            evento->accept();
    });
    QTest::keyClick(&griglia, Qt::Key_Down);
    EXPECT_EQ(griglia.modello().Row(), 1); // the window took the key
    ferma = false;
    QTest::keyClick(&griglia, Qt::Key_Down);
    EXPECT_EQ(griglia.modello().Row(), 2); // left to the grid, it moves down
    QTest::keyClick(&griglia, Qt::Key_C);  // typing does not jump to "C3"
    EXPECT_EQ(griglia.modello().Row(), 2);
    ASSERT_EQ(premuti.count(), 3);
    EXPECT_EQ(premuti.at(0).at(0).toInt(), TastoGiu);
    EXPECT_EQ(premuti.at(2).at(0).toInt(), 'C');

    QSignalSpy rilasciati(&griglia, &Griglia::tastoRilasciato);
    QTest::keyRelease(&griglia, Qt::Key_F2);
    ASSERT_EQ(rilasciati.count(), 1);
    EXPECT_EQ(rilasciati.at(0).at(0).toInt(), TastoF2);
}

TEST_F(GrigliaTest, DoppioClicSullaCellaCheDiventaCorrente) {
    QString riga;
    QObject::connect(&griglia, &Griglia::doppioClic,
                     [&] { riga = griglia.modello().TextMatrix(griglia.modello().Row(), 1); });
    QTest::mouseDClick(griglia.viewport(), Qt::LeftButton, {}, centro(3, 2));
    EXPECT_EQ(riga, "C3");
}

// A double click that lands on no cell the user can pick, below the last row, right of the
// last column or on the fixed header and number cells, opens nothing: it would act on the
// current row, perhaps scrolled out of sight.
TEST_F(GrigliaTest, DoppioClicFuoriDalleCelleNonAgisce) {
    QSignalSpy doppi(&griglia, &Griglia::doppioClic);
    const QRect ultima = griglia.visualRect(griglia.model()->index(3, 2));
    ASSERT_LT(ultima.bottom() + 20, griglia.viewport()->height());
    ASSERT_LT(ultima.right() + 20, griglia.viewport()->width());
    for (const QPoint punto :
         {QPoint(ultima.center().x(), ultima.bottom() + 20),
          QPoint(ultima.right() + 20, ultima.center().y()), centro(0, 2), centro(2, 0)}) {
        QTest::mouseDClick(griglia.viewport(), Qt::LeftButton, {}, punto);
        EXPECT_EQ(doppi.count(), 0) << punto.x() << "," << punto.y();
    }
    EXPECT_EQ(griglia.modello().Row(), 1);
}

TEST_F(GrigliaTest, LarghezzeInTwipsSulloSchermo) {
    griglia.modello().setColWidth(2, 3000);
    EXPECT_EQ(griglia.columnWidth(2), 200);
    griglia.modello().setCols(4); // a new column comes with the default width
    EXPECT_EQ(griglia.columnWidth(3), griglia.modello().larghezzaPixel(3));
    griglia.setColumnWidth(1, 50); // a column resized on screen reads back in twips
    EXPECT_EQ(griglia.modello().ColWidth(1), 750);
    const QRect cella = griglia.rettangoloCella(1, 2);
    EXPECT_EQ(cella.width(), 200);
    EXPECT_EQ(griglia.childAt(cella.center()), griglia.viewport());
}

} // namespace
} // namespace gravo
