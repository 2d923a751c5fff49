// The survey computations' menu items on a job opened through the File menu: "Visualizza
// Poligonale", "Visualizza Poligonale non Orientata", the two exports of "Esporta dati", the
// field book and the polar readings.
#include "app/ui/programma_prova.h"
#include "app/ui/vid_arch.h"
#include "compute/core/esporta_listato.h"
#include "compute/core/lavoro_poligonale_prova.h"
#include "compute/core/poligonale_non_orientata_prova.h"
#include "platform/testo/file_testo.h"
#include "print/ui/frm_preview.h"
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

// The field book and the polar readings from their menu items: the previews with their pages,
// the viewer with the listing; the field book's pages numbered on after the polar pages.
TEST_F(ComandiCalcoloTest, LibrettoEPolariDalMenu) {
    const QString percorso = lavoro(QStringLiteral("rilievo.mdb"));
    {
        db::Database db = db::OpenDatabase(percorso);
        ScriviLavoroPoligonale(db);
        AggiungiCoordinata(db, "S1", {}, {"1000", "2000", "10"});
        AggiungiCoordinata(db, "S1", "1", {"1010", "2010"});
    }
    apri(percorso);
    int pagine = 0;
    auto anteprima = [&pagine] {
        return QuandoModale<frmPreview>([&pagine](frmPreview* finestra) {
            pagine = finestra->contaPagine();
            finestra->reject();
        });
    };
    {
        const auto chiudi = anteprima();
        scegli(Menu::Poligonale, 19);
    }
    EXPECT_EQ(pagine, 1);
    {
        const auto chiudi = anteprima();
        scegli(Menu::Poligonale, 8);
    }
    // Cover, tie-ins, five stations and vertices with readings, and X9, measured from outside
    // the traverse.
    EXPECT_EQ(pagine, 8);
    EXPECT_EQ(stato().NumPagina, 1 + 7);
    QString titolo;
    QString testo;
    const auto chiudi = QuandoModale<Mostra>([&](Mostra* mostra) {
        titolo = mostra->windowTitle();
        testo = mostra->findChild<QPlainTextEdit*>(QStringLiteral("Dati"))->toPlainText();
        mostra->reject();
    });
    scegli(Menu::Poligonale, 18);
    EXPECT_EQ(titolo, QStringLiteral("VISUALIZZAZIONE LETTURE POLARI"));
    EXPECT_TRUE(testo.contains(QStringLiteral(" VERTICE - S1 -   PUNTI BATTUTI")))
        << testo.toStdString();
    EXPECT_EQ(ui->ultimoStato(), QStringLiteral("Pronto"));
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
    // One GSI record a station or point.
    EXPECT_EQ(ui->ultimoStato(), "10 punti esportati nel file " + cartella.file("rilievo.gsi"));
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
