// The text viewer: 400 lines a page, paging, keys, and a file that cannot be read.
#include "platform/errore.h"
#include "print/ui/mostra.h"
#include "print/ui/scorri_pagine.h"
#include "support/cartella_prova.h"
#include "support/stampa_qt.h"

#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace gravo {
namespace {

using prova::CartellaProva;

// Every line, the last one too, ends in CR LF: Righe(2) is "riga 1", "riga 2" and nothing after
// the final line end. Zero gives an empty array.
QByteArray Righe(int quante) {
    QByteArray testo;
    for (int i = 1; i <= quante; ++i)
        testo += "riga " + QByteArray::number(i) + "\r\n";
    return testo;
}

TEST(Mostra, QuattrocentoUnaRigheInDuePagine) {
    CartellaProva cartella;
    // One line more than a page holds, the smallest file that needs a second page.
    cartella.scrivi("poligonale.out", Righe(401));
    int tabelle = 0;
    QWidget* sopra = nullptr;
    // The last argument is the function that F3 runs further down; it counts its calls and keeps
    // the window it is given. The variables it captures by reference are declared first and so
    // outlive the viewer.
    Mostra mostra(cartella.file("poligonale.out"), "VISUALIZZAZIONE POLIGONALE", nullptr,
                  [&](QWidget* finestra) {
                      ++tabelle;
                      sopra = finestra;
                  });
    mostra.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&mostra));
    auto* scorri = mostra.findChild<ScorriPagine*>("ScorriPagine");
    auto* dati = mostra.findChild<QPlainTextEdit*>("Dati");
    EXPECT_EQ(mostra.windowTitle(), "VISUALIZZAZIONE POLIGONALE");
    EXPECT_EQ(scorri->didascalia(), "Pagina 1/2");
    EXPECT_EQ(dati->document()->blockCount(), 401); // 400 lines and the empty one after
    EXPECT_TRUE(dati->toPlainText().startsWith("riga 1\nriga 2\n"));

    QTest::mouseClick(mostra.findChild<QToolButton*>("Ultimo"), Qt::LeftButton);
    EXPECT_EQ(scorri->didascalia(), "Pagina 2/2");
    EXPECT_EQ(dati->toPlainText(), "riga 401\n");
    // Going on from the last page must change nothing.
    QTest::mouseClick(mostra.findChild<QToolButton*>("Successivo"), Qt::LeftButton);
    EXPECT_EQ(scorri->didascalia(), "Pagina 2/2");

    dati->setFocus();
    // Typed letters must leave the text as it was, while F3 and Escape sent to the same widget
    // still act.
    QTest::keyClicks(dati, "xyz");
    EXPECT_EQ(dati->toPlainText(), "riga 401\n");
    QTest::keyClick(dati, Qt::Key_F3);
    EXPECT_EQ(tabelle, 1);
    EXPECT_EQ(sopra, &mostra) << "the browser opens over the viewer";
    QTest::keyClick(dati, Qt::Key_Escape);
    EXPECT_FALSE(mostra.isVisible());
}

// A listing's lines are read whole without scrolling sideways where the screen has room: the
// viewer opens as wide as its widest line (100 characters here), within the screen.
TEST(Mostra, LargaQuantoLaRigaPiuLunga) {
    CartellaProva cartella;
    // The widest line stands between two short ones, so a width taken from the first or last line
    // would fail. The three blanks after it are not part of the width measured below.
    cartella.scrivi("poligonale.out", "breve\r\n" + QByteArray(100, 'X') + "   \r\nfine\r\n");
    Mostra mostra(cartella.file("poligonale.out"), "VISUALIZZAZIONE POLIGONALE", nullptr);
    mostra.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&mostra));
    auto* dati = mostra.findChild<QPlainTextEdit*>("Dati");
    // Measured with the widget's own font, so the check holds whatever font the machine has.
    const int riga = dati->fontMetrics().horizontalAdvance(QString(100, 'X'));
    // The 100 pixels leave room for what surrounds the text; on a narrower screen the checks below
    // could not be expected to hold.
    ASSERT_LT(riga + 100, mostra.screen()->availableGeometry().width()) << "the screen has room";
    EXPECT_GE(dati->viewport()->width(), riga);
    // A maximum of 0 means there is nothing left to scroll to sideways.
    EXPECT_EQ(dati->horizontalScrollBar()->maximum(), 0);
    EXPECT_LE(mostra.width(), mostra.screen()->availableGeometry().width());
    EXPECT_LE(mostra.height(), mostra.screen()->availableGeometry().height());
}

TEST(Mostra, FileVuotoUnaPaginaVuota) {
    CartellaProva cartella;
    cartella.scrivi("vuoto.out", "");
    Mostra mostra(cartella.file("vuoto.out"), "MOSTRA");
    // An empty file still counts as one page, so the caption never reads "1/0". The pages are
    // ready after construction, without showing the window.
    EXPECT_EQ(mostra.contaPagine(), 1);
    EXPECT_EQ(mostra.findChild<ScorriPagine*>("ScorriPagine")->didascalia(), "Pagina 1/1");
    EXPECT_EQ(mostra.findChild<QPlainTextEdit*>("Dati")->toPlainText(), "");
}

TEST(Mostra, FileMancanteEErroreDelComando) {
    CartellaProva cartella;
    try {
        // The constructor itself must throw, so no viewer exists after the error; reaching FAIL
        // means it did not.
        Mostra mostra(cartella.file("manca.out"), "MOSTRA");
        FAIL() << "nessun errore";
    } catch (const Errore& errore) {
        EXPECT_EQ(errore.numero(), 53);
    }
}

} // namespace
} // namespace gravo
