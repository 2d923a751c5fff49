// "Visualizza Poligonale" chosen from the Poligonale menu on a job opened through the File menu.
#include "app/ui/programma_prova.h"
#include "compute/core/lavoro_poligonale_prova.h"
#include "print/ui/mostra.h"
#include "support/finestra_modale.h"

#include <QFileInfo>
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
    const auto chiudi = QuandoModale<Mostra>([&](Mostra* mostra) {
        titolo = mostra->windowTitle();
        mostra->reject();
    });
    scegli(Menu::Poligonale, 10);
    EXPECT_EQ(titolo, QStringLiteral("VISUALIZZAZIONE POLIGONALE"));
    EXPECT_GT(QFileInfo(cartella.file(QStringLiteral("rilievo.out"))).size(), 1000);
}

} // namespace
} // namespace gravo
