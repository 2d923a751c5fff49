// The survey computations' menu items on a job opened through the File menu: "Visualizza
// Poligonale", "Visualizza Poligonale non Orientata" and the two exports of "Esporta dati".
#include "app/ui/programma_prova.h"
#include "app/ui/vid_arch.h"
#include "compute/core/esporta_listato.h"
#include "compute/core/lavoro_poligonale_prova.h"
#include "compute/core/poligonale_non_orientata_prova.h"
#include "platform/testo/file_testo.h"
#include "print/ui/mostra.h"
#include "support/finestra_modale.h"

#include <QFileInfo>
#include <QPlainTextEdit>
#include <QRegularExpression>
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

// The unoriented traverse from its menu item, then both exports of its listing from the
// Utilities menu: the viewer shows the listing, and the two files hold its stations and points.
TEST_F(ComandiCalcoloTest, NonOrientataEdEsportazioniDalMenu) {
    const QString percorso = lavoro(QStringLiteral("rilievo.mdb"));
    {
        db::Database db = db::OpenDatabase(percorso);
        ScriviLavoroNonOrientato(db, ScenaNonOrientata{}, true);
    }
    apri(percorso);
    QString titolo;
    const auto chiudi = QuandoModale<Mostra>([&](Mostra* mostra) {
        titolo = mostra->windowTitle();
        mostra->reject();
    });
    scegli(Menu::Poligonale, 13);
    EXPECT_EQ(titolo, QStringLiteral("VISUALIZZAZIONE POLIGONALE NON ORIENTATA"));
    EXPECT_TRUE(cartella.leggi("rilievo.out").startsWith("POLIGONALE NON ORIENTATA\r\n"));

    ui->attendiFile(cartella.file("rilievo.geo"));
    scegli(Menu::Esporta, 0);
    ui->attendiFile(cartella.file("rilievo.gsi"));
    scegli(Menu::Esporta, 1);
    QStringList geosoft;
    for (const RigaTesto& r : LeggiFileTesto(cartella.file("rilievo.geo"))) {
        geosoft.append(r.testo);
    }
    // The six stations and vertices with a radiated-points block, each with its points.
    EXPECT_EQ(geosoft.filter(QRegularExpression(QStringLiteral("^P"))),
              (QStringList{"PS1", "PS2", "PS3", "PS4", "PV1", "PV2"}));
    EXPECT_EQ(geosoft.filter(QRegularExpression(QStringLiteral("^D"))),
              (QStringList{"D1", "DCQ1", "D2", "D3"}));
    EXPECT_EQ(LeggiFileTesto(cartella.file("rilievo.gsi")).size(), 10u);
    EXPECT_EQ(ui->ultimoStato(), QStringLiteral("Pronto"));
}

// Exporting before any traverse command: the file is chosen, then the message, and nothing is
// written.
TEST_F(ComandiCalcoloTest, EsportazioneSenzaListato) {
    apri(lavoro(QStringLiteral("rilievo.mdb")));
    ui->attendiFile(cartella.file("rilievo.gsi"));
    ui->attendiMessaggio(QString::fromUtf8(testi_esportazione::ListatoMancante));
    scegli(Menu::Esporta, 1);
    EXPECT_FALSE(QFileInfo::exists(cartella.file("rilievo.gsi")));
}

} // namespace
} // namespace gravo
