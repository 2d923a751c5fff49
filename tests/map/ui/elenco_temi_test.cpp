// The theme dialog over a map of base themes and backgrounds: the tree, the details of each
// kind of layer, "Applica" seen in the drawn map, the removal of a background and the position
// it keeps in GRAVO.INI.
#include "map/ui/elenco_temi.h"

#include "app/ui/menu_popup.h"
#include "map/ui/casella_colore.h"
#include "platform/ini/file_ini.h"
#include "platform/interazione/interazione_scritta.h"
#include "platform/twips.h"
#include "support/archivio_prova.h"
#include "support/mappa_prova.h"
#include "support/stampa_qt.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace gravo {
namespace {

using prova::ZonaConColore;
using prova::ZonaPunto;

class ElencoTemiTest : public ::testing::Test {
protected:
    void SetUp() override {
        mappa.resize(200, 200);
        const QString shape = CartellaShape(archivio.stato.CartellaProgramma);
        quadrato = new LayerVettoriale;
        std::unique_ptr<LayerMappa> proprio(quadrato);
        EXPECT_TRUE(quadrato->ImpostaFile(prova::ScriviPoligono(shape, "quadrato", 120, 120, 60)));
        quadrato->Tag = "Sfondo";
        quadrato->Symbol.Tipo = GenereSimbolo::Riempimento;
        mappa.AggiungiLayer(std::move(proprio));
        strade = prova::AggiungiTema(mappa, shape, "strade", {"0\t0\t0\t190\t0\t200\t190\t0"}, true,
                                     "Sfondo");
        punti =
            prova::AggiungiTema(mappa, shape, "punti", {"P1\t50\t50\t0\t10\t0\t255\tPunti"}, false);
        punti->Symbol = {255, 0, false, 9, 3, GenereSimbolo::Marcatore};
        linee = prova::AggiungiTema(mappa, shape, "linee", {"0\t0\t0\t100\t0\t200\t100\t0"}, true);
        linee->Symbol.Color = 0;
        linee->Symbol.Size = 3;
        mappa.ImpostaEstensione(Rettangolo::Da(0, 0, 200, 200));
        mappa.show();
    }
    void TearDown() override {
        if (dialogo)
            dialogo->close();
        dialogo.reset();
        EXPECT_EQ(interazione.errori(), QStringList());
    }

    void Apri() {
        dialogo = std::make_unique<ElencoTemi>(archivio.stato, interazione, mappa, &popup, nullptr);
        dialogo->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialogo.get()));
    }
    QTreeWidgetItem* Nodo(const QString& nome) const {
        const auto trovati =
            dialogo->Navig()->findItems(nome, Qt::MatchExactly | Qt::MatchRecursive);
        return trovati.isEmpty() ? nullptr : trovati.first();
    }
    void Clic(const QString& nome) {
        QTreeWidgetItem* nodo = Nodo(nome);
        ASSERT_NE(nodo, nullptr) << nome.toStdString();
        const QRect riga = dialogo->Navig()->visualItemRect(nodo);
        QTest::mouseClick(dialogo->Navig()->viewport(), Qt::LeftButton, {}, riga.center());
    }
    void Scrivi(int casella, const QString& testo) { dialogo->ImpostaTesto(casella, testo); }
    // A right press on the tree, the popup answered by `tasto` (Return chooses its one item).
    void MenuDestro(std::optional<Qt::Key> tasto) {
        if (tasto)
            QTimer::singleShot(50, [t = *tasto] {
                QWidget* aperto = QApplication::activePopupWidget();
                ASSERT_NE(aperto, nullptr);
                if (t == Qt::Key_Return)
                    QTest::keyClick(aperto, Qt::Key_Down);
                QTest::keyClick(aperto, t);
            });
        QTest::mousePress(dialogo->Navig()->viewport(), Qt::RightButton, {}, {5, 5});
    }
    QImage Schermo() { return mappa.grab().toImage(); }

    prova::ArchivioProva archivio;
    InterazioneScritta interazione;
    QWidget principale;
    MenuPopup popup{archivio.stato, &principale};
    Mappa mappa;
    LayerVettoriale* quadrato = nullptr;
    LayerVettoriale* strade = nullptr;
    LayerVettoriale* punti = nullptr;
    LayerVettoriale* linee = nullptr;
    std::unique_ptr<ElencoTemi> dialogo;
};

// Both groups open, their themes in the map's order; the details start hidden, show for a
// theme and hide again for a group.
TEST_F(ElencoTemiTest, TreeOfBaseAndBackgroundThemes) {
    Apri();
    EXPECT_EQ(dialogo->windowTitle(), "Elenco temi");
    QTreeWidget* albero = dialogo->Navig();
    ASSERT_EQ(albero->topLevelItemCount(), 2);
    const QStringList gruppi = {"Elementi di base", "Elementi di sfondo"};
    const QList<QStringList> temi = {{"linee", "punti"}, {"strade", "quadrato"}};
    for (int g = 0; g < 2; ++g) {
        QTreeWidgetItem* gruppo = albero->topLevelItem(g);
        EXPECT_EQ(gruppo->text(0), gruppi[g]);
        EXPECT_TRUE(gruppo->isExpanded());
        QStringList figli;
        for (int i = 0; i < gruppo->childCount(); ++i)
            figli.append(gruppo->child(i)->text(0));
        EXPECT_EQ(figli, temi[g]);
    }
    EXPECT_FALSE(dialogo->Dettagli()->isVisible());
    Clic("punti");
    EXPECT_TRUE(dialogo->Dettagli()->isVisible());
    EXPECT_EQ(dialogo->Dettagli()->title(), "Dettagli [punti]");
    Clic("Elementi di sfondo");
    EXPECT_FALSE(dialogo->Dettagli()->isVisible());
    dialogo->ClicApplica();
    EXPECT_EQ(linee->Symbol.Style, 0);
}

// "Applica" by the kind of layer: a point takes marker, size (2,5 reads 2), outline and colour;
// a line its style from the picker and its size; a polygon outline and fill but no size. Each
// shows in the map drawn.
TEST_F(ElencoTemiTest, ApplicaByShapeType) {
    Apri();
    Clic("punti");
    EXPECT_TRUE(dialogo->Stile()->isVisible());
    EXPECT_FALSE(dialogo->TL()->isVisible());
    EXPECT_EQ(dialogo->Stile()->count(), 4);
    EXPECT_EQ(dialogo->Stile()->currentText(), "Croci");
    EXPECT_EQ(dialogo->Testo(ElencoTemi::DimensioneSimbolo), "9");
    EXPECT_TRUE(dialogo->Bordo()->isVisible());
    EXPECT_TRUE(dialogo->Etichette()->isVisible());
    dialogo->Stile()->setCurrentIndex(1);
    Scrivi(ElencoTemi::DimensioneSimbolo, "12,5");
    interazione.attendiColore(65280);
    QTest::mouseClick(dialogo->Colore(1), Qt::LeftButton);
    EXPECT_EQ(interazione.coloriIniziali(), QList<std::int32_t>({255}));
    QTest::mouseClick(dialogo->Applica(), Qt::LeftButton);
    EXPECT_EQ(punti->Symbol.Style, 1);
    EXPECT_EQ(punti->Symbol.Size, 12);
    EXPECT_EQ(punti->Symbol.Color, 65280);
    EXPECT_TRUE(ZonaConColore(Schermo(), ZonaPunto(mappa, {52, 52}, 1), QColor(0, 255, 0)))
        << "a green square where a red cross was";

    Clic("linee");
    EXPECT_TRUE(dialogo->TL()->isVisible());
    EXPECT_FALSE(dialogo->Stile()->isVisible());
    EXPECT_FALSE(dialogo->Bordo()->isVisible());
    EXPECT_FALSE(dialogo->Etichette()->isVisible());
    EXPECT_EQ(dialogo->TL()->currentText(), "0");
    dialogo->TL()->setCurrentIndex(1);
    // A size beyond reason stops at 100 pixels, a negative one at 0.
    Scrivi(ElencoTemi::DimensioneSimbolo, "1e9");
    QTest::mouseClick(dialogo->Applica(), Qt::LeftButton);
    EXPECT_EQ(linee->Symbol.Size, 100);
    Scrivi(ElencoTemi::DimensioneSimbolo, "-3");
    QTest::mouseClick(dialogo->Applica(), Qt::LeftButton);
    EXPECT_EQ(linee->Symbol.Size, 0);
    Scrivi(ElencoTemi::DimensioneSimbolo, "2");
    QTest::mouseClick(dialogo->Applica(), Qt::LeftButton);
    EXPECT_EQ(linee->Symbol.Style, 1);
    EXPECT_EQ(linee->Symbol.Size, 2);
    const QImage schermo = Schermo();
    int neri = 0;
    for (int x = 10; x < 190; ++x)
        neri +=
            schermo.pixelColor(mappa.PuntoControllo({double(x), 100}).toPoint()).lightness() < 80;
    EXPECT_GT(neri, 20);
    EXPECT_LT(neri, 160) << "dashed";

    Clic("quadrato");
    EXPECT_EQ(dialogo->Stile()->count(), 11);
    EXPECT_EQ(dialogo->Testo(ElencoTemi::DimensioneSimbolo), "2") << "left from the line";
    dialogo->Stile()->setCurrentIndex(1); // "Trasparente"
    dialogo->Bordo()->setChecked(true);
    interazione.attendiColore(255);
    QTest::mouseClick(dialogo->Colore(2), Qt::LeftButton);
    QTest::mouseClick(dialogo->Applica(), Qt::LeftButton);
    EXPECT_EQ(quadrato->Symbol.Style, 1);
    EXPECT_EQ(quadrato->Symbol.Size, 1) << "no size for a polygon";
    const QImage poligono = Schermo();
    // The one-pixel outline is smoothed across two columns: reddish, not pure red.
    bool bordoRosso = false;
    const QRect bordo = ZonaPunto(mappa, {120, 150}, 2);
    for (int x = bordo.left(); x <= bordo.right(); ++x)
        bordoRosso |= poligono.pixelColor(x, bordo.center().y()).red() >
                      poligono.pixelColor(x, bordo.center().y()).green() + 60;
    EXPECT_TRUE(bordoRosso);
    EXPECT_EQ(ColoreWindows(poligono.pixelColor(mappa.PuntoControllo({150, 150}).toPoint())),
              ColoreWindows(Qt::white))
        << "no fill";
}

// Details left for another theme without "Applica" are dropped; a cancelled colour dialog keeps
// the box's colour; the label group reaches the labels of a point layer.
TEST_F(ElencoTemiTest, EditsNotAppliedAreLostAndLabelsApply) {
    Apri();
    Clic("punti");
    dialogo->Visibile()->setChecked(false);
    interazione.attendiColore(std::nullopt);
    QTest::mouseClick(dialogo->Colore(1), Qt::LeftButton);
    EXPECT_EQ(dialogo->Colore(1)->Colore(), 255);
    Clic("linee");
    Clic("punti");
    EXPECT_TRUE(dialogo->Visibile()->isChecked());

    dialogo->Etichette()->setChecked(true);
    interazione.attendiFont(QStringLiteral("Liberation Serif"));
    QTest::mouseDClick(dialogo->Dati(ElencoTemi::FontEtichette), Qt::LeftButton);
    EXPECT_EQ(dialogo->Testo(ElencoTemi::FontEtichette), "Liberation Serif");
    interazione.attendiColore(16711680);
    QTest::mouseClick(dialogo->Colore(3), Qt::LeftButton);
    QTest::mouseClick(dialogo->Applica(), Qt::LeftButton);
    const auto& etichette = std::get<RenditoreEtichette>(punti->Renderer);
    EXPECT_TRUE(etichette.Attivo);
    EXPECT_EQ(etichette.Campo, "Punto");
    EXPECT_EQ(etichette.Testo.Font, "Liberation Serif");
    EXPECT_EQ(etichette.Testo.Color, 16711680);
}

// A right press on a background theme offers its removal alone: Esc removes nothing, the item
// removes that layer from the map and the tree; a base theme or a group offers nothing.
TEST_F(ElencoTemiTest, RemovingABackground) {
    Apri();
    Clic("linee");
    archivio.stato.ValoreScambio = "nessuno";
    MenuDestro(std::nullopt);
    EXPECT_EQ(archivio.stato.ValoreScambio, "nessuno") << "no menu for a base theme";
    Clic("Elementi di sfondo");
    MenuDestro(std::nullopt);
    EXPECT_EQ(archivio.stato.ValoreScambio, "nessuno") << "nor for a group";

    Clic("strade");
    MenuDestro(Qt::Key_Escape);
    EXPECT_EQ(popup.Zzpregeo(0)->text(), "Elimina tema di sfondo");
    EXPECT_FALSE(popup.Zzpregeo(1)->isVisible());
    EXPECT_EQ(mappa.NumeroLayer(), 4);

    MenuDestro(Qt::Key_Return);
    EXPECT_EQ(mappa.NumeroLayer(), 3);
    EXPECT_EQ(mappa.Layer("strade"), nullptr);
    EXPECT_EQ(Nodo("strade"), nullptr);
    EXPECT_NE(mappa.Layer("quadrato"), nullptr);
    const QString scelto = dialogo->LayerDettagli();
    EXPECT_TRUE(scelto.isEmpty() || mappa.Layer(scelto)) << scelto.toStdString();
}

// The dialog keeps its position in section "ElencoTemi" and opens there again.
TEST_F(ElencoTemiTest, PositionInTheSettings) {
    Apri();
    dialogo->move(PixelDaTwips(1500), PixelDaTwips(900));
    dialogo->close();
    const QString ini = archivio.stato.FileIni();
    EXPECT_EQ(LeggiIni("ElencoTemi", "Top", ini), "900");
    EXPECT_EQ(LeggiIni("ElencoTemi", "Left", ini), "1500");
    ScriviIni("ElencoTemi", "Left", ini, "3000");
    Apri();
    EXPECT_EQ(dialogo->pos(), QPoint(PixelDaTwips(3000), PixelDaTwips(900)));
}

} // namespace
} // namespace gravo
