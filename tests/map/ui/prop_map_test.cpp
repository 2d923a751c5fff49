// The layer-property dialog over a map of a point and a line layer: the grid it shows, the
// changes that reach the layers at the click and show in the map drawn after "Applica", and the
// section "PropMap" it keeps in GRAVO.INI.
#include "map/ui/prop_map.h"

#include "app/core/mostra_errore.h"
#include "map/core/verifica_db_pf.h"
#include "platform/errore.h"
#include "platform/ini/file_ini.h"
#include "platform/interazione/interazione_scritta.h"
#include "platform/twips.h"
#include "support/archivio_prova.h"
#include "support/mappa_prova.h"
#include "support/stampa_qt.h"

#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace gravo {
namespace {

using prova::ZonaConColore;
using prova::ZonaPunto;

class PropMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        VerificaDB_PF(*archivio.stato.DbArchivio);
        mappa.resize(200, 200);
        const QString shape = CartellaShape(archivio.stato.CartellaProgramma);
        linee = prova::AggiungiTema(mappa, shape, "linee", {"0\t0\t0\t100\t0\t200\t100\t0"}, true);
        linee->Symbol.Color = 0;
        linee->Symbol.Size = 3;
        linee->Symbol.Style = 1;
        punti =
            prova::AggiungiTema(mappa, shape, "punti", {"P1\t50\t50\t0\t10\t0\t255\tPunti"}, false);
        punti->Symbol = {255, 0, false, 9, 1, GenereSimbolo::Marcatore};
        mappa.ImpostaEstensione(Rettangolo::Da(0, 0, 200, 200));
        mappa.show();
    }
    void TearDown() override {
        if (dialogo)
            dialogo->close();
        dialogo.reset();
        EXPECT_EQ(interazione.errori(), QStringList());
    }

    void Apri(const QString& tabella = QStringLiteral("PF_LAYER")) {
        dialogo = std::make_unique<PropMap>(archivio.stato, interazione, mappa,
                                            *archivio.stato.DbArchivio, tabella, nullptr);
        dialogo->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialogo.get()));
    }
    void Clic(int riga, int colonna) {
        QTableWidget* prop = dialogo->Prop();
        const QRect cella = prop->visualRect(prop->model()->index(riga, colonna));
        QTest::mouseClick(prop->viewport(), Qt::LeftButton, {}, cella.center());
    }
    int Riga(const QString& nome) const {
        for (int r = 0; r < dialogo->Prop()->rowCount(); ++r)
            if (dialogo->Prop()->item(r, PropMap::ColonnaNome)->text() == nome)
                return r;
        return -1;
    }
    QImage Schermo() { return mappa.grab().toImage(); }
    // The dark pixels along the line, fewer when it is dashed.
    int PixelLinea() {
        const QImage schermo = Schermo();
        int neri = 0;
        for (int x = 10; x < 190; ++x)
            neri +=
                schermo.pixelColor(mappa.PuntoControllo({double(x), 100}).toPoint()).lightness() <
                80;
        return neri;
    }

    prova::ArchivioProva archivio;
    InterazioneScritta interazione;
    Mappa mappa;
    LayerVettoriale* linee = nullptr;
    LayerVettoriale* punti = nullptr;
    std::unique_ptr<PropMap> dialogo;
};

// One row a layer in the map's order under seven headings ("Dim.testo" has no column): the
// name, the symbol colour as the cell's background, the layer's own line style.
TEST_F(PropMapTest, GridOfTheLayers) {
    Apri();
    EXPECT_EQ(dialogo->windowTitle(), "Proprietà del disegno");
    QTableWidget* prop = dialogo->Prop();
    QStringList intestazioni;
    for (int c = 0; c < prop->columnCount(); ++c)
        intestazioni.append(prop->horizontalHeaderItem(c)->text());
    EXPECT_EQ(intestazioni, QStringList({"Stato", "Nome", "Descrizione", "Colore", "Tipo di linea",
                                         "Dim.TL", "Testo"}));
    ASSERT_EQ(prop->rowCount(), 2);
    EXPECT_EQ(prop->item(0, PropMap::ColonnaNome)->text(), "punti");
    EXPECT_EQ(prop->item(1, PropMap::ColonnaNome)->text(), "linee");
    EXPECT_EQ(ColoreWindows(prop->item(0, PropMap::ColonnaColore)->background().color()), 255);
    EXPECT_EQ(prop->item(1, PropMap::ColonnaTipoLinea)->textAlignment(),
              int(Qt::AlignLeft | Qt::AlignVCenter));
    EXPECT_EQ(prop->item(1, PropMap::ColonnaDimensioneLinea)->textAlignment(),
              int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_FALSE(prop->item(1, PropMap::ColonnaTipoLinea)->icon().isNull());
    EXPECT_FALSE(dialogo->TL()->isVisible());
}

// Two clicks on "Stato" bring the layer back; one click and "Applica" hide it in the map.
// A line style picked reaches the layer and shows dashed or solid.
TEST_F(PropMapTest, VisibilityAndLineStyleSeenInTheMap) {
    Apri();
    const QRect punto = ZonaPunto(mappa, {50, 50});
    const QColor rosso(255, 0, 0);
    EXPECT_TRUE(ZonaConColore(Schermo(), punto, rosso));
    const int riga = Riga("punti");
    Clic(riga, PropMap::ColonnaStato);
    Clic(riga, PropMap::ColonnaStato);
    EXPECT_TRUE(punti->Visible);
    Clic(riga, PropMap::ColonnaStato);
    EXPECT_FALSE(punti->Visible);
    QTest::mouseClick(dialogo->Applica(), Qt::LeftButton);
    EXPECT_FALSE(ZonaConColore(Schermo(), punto, rosso));

    const int tratteggiata = PixelLinea();
    Clic(Riga("linee"), PropMap::ColonnaTipoLinea);
    ASSERT_TRUE(dialogo->TL()->isVisible());
    EXPECT_EQ(dialogo->TL()->currentIndex(), 1) << "the layer's dashes";
    EXPECT_EQ(dialogo->TL()->count(), 5);
    dialogo->TL()->setCurrentIndex(0);
    emit dialogo->TL()->activated(0);
    EXPECT_FALSE(dialogo->TL()->isVisible());
    EXPECT_EQ(linee->Symbol.Style, 0);
    QTest::mouseClick(dialogo->Applica(), Qt::LeftButton);
    EXPECT_GT(PixelLinea(), tratteggiata + 40) << "solid now";

    // A point layer takes the code as its marker style.
    Clic(riga, PropMap::ColonnaTipoLinea);
    emit dialogo->TL()->activated(3);
    EXPECT_EQ(punti->Symbol.Style, 3);
}

// A colour chosen in "Colore" colours the cell and the layer's symbol; a cancelled dialog
// changes nothing. A map without layers shows one empty row on which clicks do nothing.
TEST_F(PropMapTest, ColourReachesTheLayerAndEmptyMap) {
    Apri();
    const int riga = Riga("punti");
    interazione.attendiColore(std::nullopt);
    Clic(riga, PropMap::ColonnaColore);
    EXPECT_EQ(punti->Symbol.Color, 255);
    interazione.attendiColore(65280);
    Clic(riga, PropMap::ColonnaColore);
    EXPECT_EQ(interazione.coloriIniziali(), QList<std::int32_t>({255, 255}));
    EXPECT_EQ(punti->Symbol.Color, 65280);
    QTest::mouseClick(dialogo->Applica(), Qt::LeftButton);
    EXPECT_TRUE(ZonaConColore(Schermo(), ZonaPunto(mappa, {50, 50}), QColor(0, 255, 0)));
    dialogo->close();

    mappa.RimuoviTutti();
    Apri();
    ASSERT_EQ(dialogo->Prop()->rowCount(), 1);
    for (int c = 0; c < PropMap::NumeroColonne; ++c)
        Clic(0, c);
    EXPECT_FALSE(dialogo->TL()->isVisible());
}

// Size, position and column widths go to section "PropMap" at every closing and come back;
// the window never gets smaller than 2000 twips a side.
TEST_F(PropMapTest, SettingsOfTheDialog) {
    Apri();
    dialogo->Prop()->setColumnWidth(1, PixelDaTwips(3000));
    dialogo->resize(PixelDaTwips(9000), PixelDaTwips(5010));
    dialogo->move(PixelDaTwips(600), PixelDaTwips(450));
    dialogo->close();
    const QString ini = archivio.stato.FileIni();
    EXPECT_EQ(LeggiIni("PropMap", "Larghezza", ini), "9000");
    EXPECT_EQ(LeggiIni("PropMap", "Altezza", ini), "5010");
    EXPECT_EQ(LeggiIni("PropMap", "Top", ini), "450");
    EXPECT_EQ(LeggiIni("PropMap", "Left", ini), "600");
    EXPECT_EQ(LeggiIni("PropMap", "Colonna1", ini), "3000");
    EXPECT_TRUE(LeggiIni("PropMap", "Colonna6", ini));

    Apri();
    EXPECT_EQ(dialogo->Prop()->columnWidth(1), PixelDaTwips(3000));
    EXPECT_EQ(dialogo->size(), QSize(PixelDaTwips(9000), PixelDaTwips(5010)));
    EXPECT_EQ(dialogo->pos(), QPoint(PixelDaTwips(600), PixelDaTwips(450)));
    dialogo->resize(50, 50);
    EXPECT_EQ(dialogo->size(), QSize(PixelDaTwips(2000), PixelDaTwips(2000)));
}

// A map window whose layer-style table is missing is told so; the grid still shows the layers.
TEST_F(PropMapTest, MissingLayerTableIsReported) {
    QString atteso;
    try {
        archivio.stato.DbArchivio->OpenRecordset("Pregeo8_LAYER");
    } catch (const Errore& errore) {
        atteso = TestoErrore(errore.numero(), errore.descrizione());
    }
    ASSERT_FALSE(atteso.isEmpty());
    interazione.attendiMessaggio(atteso);
    Apri("Pregeo8_LAYER");
    EXPECT_EQ(dialogo->Prop()->rowCount(), 2);
}

} // namespace
} // namespace gravo
