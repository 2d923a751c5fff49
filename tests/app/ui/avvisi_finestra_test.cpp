// The status text, the hourglass and the error box as the main window shows them.
#include "app/core/cursore_attesa.h"
#include "app/core/elenco_recenti.h"
#include "app/core/messaggio_stato.h"
#include "app/core/mostra_errore.h"
#include "app/core/stato_programma.h"
#include "app/core/tabella_comandi.h"
#include "app/ui/finestra_principale.h"
#include "platform/errore.h"
#include "platform/interazione/qt/interazione_qt.h"
#include "support/finestra_modale.h"

#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <gtest/gtest.h>

namespace gravo {
namespace {

// A real main window with an interaction bound to it, shown before each test; if it is never
// exposed, the ASSERT in SetUp keeps the test body from running.
class AvvisiFinestraTest : public ::testing::Test {
protected:
    void SetUp() override {
        finestra.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&finestra));
    }
    StatoProgramma stato;
    ElencoRecenti recenti;
    TabellaComandi comandi;
    // Declared after the three objects it refers to and before ui, which takes its panel and the
    // window itself; reordering these members would break construction.
    FinestraPrincipale finestra{stato, recenti, comandi};
    InterazioneQt ui{finestra.pannello(1), &finestra};
};

TEST_F(AvvisiFinestraTest, ComandoOccupatoPoiErroreRiportaProntoEFreccia) {
    CursoreAttesa(ui);
    // The true argument is what adds ", Prego attendere..." to the text in the panel.
    MessaggioStato(ui, "Recupero letture punti", true);
    EXPECT_EQ(finestra.pannello(1)->text(), "Recupero letture punti, Prego attendere...");
    EXPECT_NE(QApplication::overrideCursor(), nullptr);

    QString testo, titolo;
    QWidget* sopra = nullptr;
    // Armed before the error is raised, since the modal box holds up ConcludiConErrore until
    // accept() closes it. Text, title and parent are copied out while the box still exists.
    auto timer = prova::QuandoModale<QMessageBox>([&](QMessageBox* box) {
        testo = box->text();
        titolo = box->windowTitle();
        sopra = box->parentWidget();
        box->accept();
    });
    ConcludiConErrore(ui, Errore(3021, "Nessun record corrente."));
    EXPECT_EQ(finestra.pannello(1)->text(), "Pronto");
    // Null means no override cursor is left, so the hourglass set at the start was undone.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(testo, "The following Error occurred:\n\nNessun record corrente.\nNumber: 3021");
    EXPECT_EQ(titolo, "");
    EXPECT_EQ(sopra, &finestra);
}

} // namespace
} // namespace gravo
