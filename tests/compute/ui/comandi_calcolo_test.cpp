// "Visualizza Poligonale" chosen from the Poligonale menu on a job opened through the File menu.
#include "app/ui/programma_prova.h"
#include "app/ui/vid_arch.h"
#include "compute/core/lavoro_poligonale_prova.h"
#include "print/ui/mostra.h"
#include "support/finestra_modale.h"

#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace gravo {
namespace {

using namespace prova;

class ComandiCalcoloTest : public ProgrammaProva {};

TEST_F(ComandiCalcoloTest, VisualizzaPoligonaleDalMenuMostraIlListato) {
    const QString percorso = lavoro(QStringLiteral("rilievo.mdb"));
    {
        db::Database db = db::OpenDatabase(percorso);
        ScriviLavoroPoligonale(db);
    }
    apri(percorso);
    QString titolo;
    bool browserSulListato = false;
    std::unique_ptr<QTimer> browser;
    const auto chiudi = QuandoModale<Mostra>([&](Mostra* mostra) {
        titolo = mostra->windowTitle();
        browser = QuandoModale<VidArch>([&](VidArch* tabelle) {
            browserSulListato = qobject_cast<Mostra*>(tabelle->parentWidget()) != nullptr;
            tabelle->reject();
        });
        QTest::keyClick(mostra->findChild<QPlainTextEdit*>(QStringLiteral("Dati")), Qt::Key_F3);
        mostra->reject();
    });
    scegli(Menu::Poligonale, 10);
    EXPECT_EQ(titolo, QStringLiteral("VISUALIZZAZIONE POLIGONALE"));
    EXPECT_TRUE(browserSulListato) << "F3 in the listing opens the table browser over it";
    EXPECT_GT(QFileInfo(cartella.file(QStringLiteral("rilievo.out"))).size(), 1000);
}

} // namespace
} // namespace gravo
