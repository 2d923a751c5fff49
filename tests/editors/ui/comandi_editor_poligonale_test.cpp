#include "app/core/mostra_errore.h"
#include "app/ui/finestra_principale.h"
#include "app/ui/programma_prova.h"
#include "editors/ui/edit_isolati.h"
#include "editors/ui/edit_polig.h"
#include "platform/griglia/griglia.h"
#include "platform/modello_griglia/modello_griglia.h"
#include "support/strumento_sqlite3.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

namespace gravo {
namespace {

class ComandiEditorPoligonaleTest : public prova::ProgrammaProva {
protected:
    QList<QMdiSubWindow*> figli() { return finestra().areaFigli()->subWindowList(); }
};

// The two items open one child window each, brought to the front when open already; opening
// another job closes them first through their save question, into the job they belong to.
TEST_F(ComandiEditorPoligonaleTest, FinestreFiglieChiuseAlCambioLavoro) {
    const QString primo = lavoro("PRIMO.mdb");
    const QString secondo = lavoro("SECONDO.mdb");
    apri(primo);
    scegli(Menu::Poligonale, 3);
    scegli(Menu::Poligonale, 4);
    scegli(Menu::Poligonale, 3);
    ASSERT_EQ(figli().size(), 2);
    auto* polig = qobject_cast<EditPolig*>(figli()[0]->widget());
    ASSERT_NE(polig, nullptr);
    EXPECT_NE(qobject_cast<EditIsolati*>(figli()[1]->widget()), nullptr);
    EXPECT_EQ(finestra().areaFigli()->activeSubWindow(), figli()[0]);

    QTest::keyClick(polig->Lavori(), 'P');
    QTest::keyClick(polig->TxtEdit(), Qt::Key_Return);
    ASSERT_TRUE(polig->Modificato());
    ui->attendiFile(secondo);
    ui->attendiDomanda("Confermi aggiornamento poligonale?", true);
    scegli(Menu::File, 1);
    EXPECT_EQ(stato().PercorsoLavoro, secondo);
    QCoreApplication::processEvents();
    EXPECT_TRUE(figli().isEmpty());
    EXPECT_EQ(prova::Sqlite3(primo, "SELECT Vertice FROM Poligonale;"), "P\n");
    EXPECT_EQ(prova::Sqlite3(secondo, "SELECT count(*) FROM Poligonale;"), "0\n");
}

// A save that fails at a job change or at the program's exit stops them: the job stays
// open with the window and its rows, after the error box; once the save works, both go on.
TEST_F(ComandiEditorPoligonaleTest, SalvataggioFallitoFermaCambioLavoroEUscita) {
    const QString primo = lavoro("PRIMO.mdb");
    const QString secondo = lavoro("SECONDO.mdb");
    apri(primo);
    stato().DbLavoro->Execute(
        "CREATE TEMP TRIGGER rotto BEFORE INSERT ON main.\"Poligonale\" "
        "WHEN NEW.\"Vertice\" = 'ROTTO' BEGIN SELECT RAISE(ABORT, 'rifiutato'); END");
    scegli(Menu::Poligonale, 3);
    ASSERT_EQ(figli().size(), 1);
    auto* polig = qobject_cast<EditPolig*>(figli()[0]->widget());
    ASSERT_NE(polig, nullptr);
    QTest::keyClick(polig->Lavori(), 'R');
    QTest::keyClicks(polig->TxtEdit(), "OTTO");
    QTest::keyClick(polig->TxtEdit(), Qt::Key_Return);
    const QString errore = TestoErrore(3000, "Errore del motore di database. (SQLite: rifiutato)");

    ui->attendiFile(secondo);
    ui->attendiDomanda("Confermi aggiornamento poligonale?", true);
    ui->attendiMessaggio(errore);
    scegli(Menu::File, 1);
    EXPECT_EQ(stato().PercorsoLavoro, primo);
    ASSERT_EQ(figli().size(), 1);
    EXPECT_TRUE(polig->isVisible());
    EXPECT_TRUE(polig->Modificato());
    EXPECT_EQ(polig->Lavori()->modello().TextMatrix(1, 1), "ROTTO");

    ui->attendiDomanda("Confermi aggiornamento poligonale?", true);
    ui->attendiMessaggio(errore);
    scegli(Menu::File, 16);
    EXPECT_TRUE(finestra().isVisible()) << "the program stays open";
    EXPECT_EQ(figli().size(), 1);

    polig->Lavori()->modello().setTextMatrix(1, 1, "S1");
    ui->attendiFile(secondo);
    ui->attendiDomanda("Confermi aggiornamento poligonale?", true);
    scegli(Menu::File, 1);
    EXPECT_EQ(stato().PercorsoLavoro, secondo);
    EXPECT_EQ(prova::Sqlite3(primo, "SELECT Vertice FROM Poligonale;"), "S1\n");
}

} // namespace
} // namespace gravo
