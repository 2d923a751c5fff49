// The survey export dialog opened from its two menu items, as the user meets it.
#include "dxf/ui/expo_pt.h"

#include "app/core/stato_programma.h"
#include "app/ui/programma_prova.h"
#include "dxf/core/stato_dxf.h"
#include "support/finestra_modale.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace gravo {
namespace {

namespace T = testi_esporta_dxf;

class ExpoPTTest : public prova::ProgrammaProva {
protected:
    void SetUp() override {
        ProgrammaProva::SetUp();
        apri(lavoro(QStringLiteral("LAVORO.mdb")));
    }
    // Chooses the item and acts on the dialog once it shows.
    void Apri(Menu menu, int indice, const std::function<void(ExpoPT*)>& azione) {
        bool aperto = false;
        auto timer = prova::QuandoModale<ExpoPT>([&](ExpoPT* dialogo) {
            aperto = true;
            azione(dialogo);
        });
        scegli(menu, indice);
        EXPECT_TRUE(aperto);
    }
    QLineEdit* Box(ExpoPT* d, int i) { return qobject_cast<QLineEdit*>(d->Dati(i)); }
};

// From the coordinates item only the radius, height and distance can be set; Esc closes
// without writing, and the item puts the source back to none.
TEST_F(ExpoPTTest, DaCoordinateSoloRaggioAltezzaDistanza) {
    Apri(Menu::Poligonale, 20, [&](ExpoPT* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Esporta coordinate rettangolari in DXF"));
        EXPECT_EQ(stato().TabellaSorgente, TabellaCoordinateDxf);
        EXPECT_TRUE(d->FormatoDXF()->isHidden());
        EXPECT_FALSE(d->Combo1()->isEnabled());
        EXPECT_FALSE(d->Dati(ExpoPT::Inclinazione)->isEnabled());
        EXPECT_FALSE(d->Dati(ExpoPT::Decimali)->isEnabled());
        EXPECT_TRUE(d->Dati(ExpoPT::Raggio)->isEnabled());
        QTest::keyClick(d, Qt::Key_Escape);
    });
    EXPECT_EQ(stato().TabellaSorgente, 0);
    EXPECT_FALSE(QFileInfo::exists(cartella.file("LAVORO.dxf")));
}

// Defaults on every opening; keys a box cannot hold beep; a value the export cannot use keeps
// the dialog open on its box; "&Elabora" with good values runs the export and closes.
TEST_F(ExpoPTTest, PredefinitiControlliEdElabora) {
    Apri(Menu::Grafica, 0, [&](ExpoPT* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Esporta rilievo in DXF"));
        EXPECT_FALSE(d->FormatoDXF()->isHidden());
        const QStringList predefiniti = {"1", "2", "2", "10", "2"};
        for (int i = 0; i < predefiniti.size(); ++i)
            EXPECT_EQ(d->Testo(i), predefiniti[i]) << i;
        EXPECT_EQ(d->Combo1()->currentText(), QStringLiteral("Solo codice punto"));
        EXPECT_TRUE(d->TipDXF(0)->isChecked());

        d->ImpostaTesto(ExpoPT::Raggio, QStringLiteral("1.5"));
        d->ImpostaTesto(ExpoPT::Decimali, QString());
        const int beep = ui->contaBeep();
        Box(d, ExpoPT::Raggio)->setCursorPosition(3);
        QTest::keyClick(Box(d, ExpoPT::Raggio), Qt::Key_Period);
        QTest::keyClick(Box(d, ExpoPT::Decimali), Qt::Key_Period);
        EXPECT_EQ(ui->contaBeep(), beep + 2);
        EXPECT_EQ(d->Testo(ExpoPT::Raggio), QStringLiteral("1.5"));
        EXPECT_EQ(d->Testo(ExpoPT::Decimali), QString());

        d->ImpostaTesto(ExpoPT::AltezzaTesto, QStringLiteral("0"));
        d->Stampa()->click();
        EXPECT_TRUE(d->isVisible()) << "a text height of 0 is refused";
        EXPECT_EQ(ui->contaBeep(), beep + 3);
        d->ImpostaTesto(ExpoPT::AltezzaTesto, QStringLiteral("2.5"));
        d->ImpostaTesto(ExpoPT::Decimali, QStringLiteral("7"));
        d->Stampa()->click();
        EXPECT_TRUE(d->isVisible()) << "7 decimals are refused";
        d->ImpostaTesto(ExpoPT::Decimali, QStringLiteral("3"));
        d->Combo1()->setCurrentIndex(2);
        d->TipDXF(1)->setChecked(true);
        const ParametriEsportazione p = d->Parametri();
        EXPECT_EQ(p.raggio, 1.5);
        EXPECT_EQ(p.altezza, 2.5);
        EXPECT_EQ(p.decimali, 3);
        EXPECT_EQ(p.etichetta, EtichettaPunto::CodiceEDescrizione);
        EXPECT_TRUE(p.treDimensioni);
        ui->attendiMessaggio(QString::fromUtf8(T::ListatoMancante)
                                 .arg(QDir::toNativeSeparators(cartella.file("LAVORO.out"))));
        d->Stampa()->click();
    });
    EXPECT_EQ(stato().TabellaSorgente, TabellaRilievoDxf);
    EXPECT_EQ(DxfDi(stato()).DxfAltezzaTesto, 2.5f);
    Apri(Menu::Grafica, 0, [&](ExpoPT* d) {
        EXPECT_EQ(d->Testo(ExpoPT::Raggio), QStringLiteral("1"));
        EXPECT_EQ(d->Combo1()->currentIndex(), 0);
        d->Chiudi()->click();
    });
}

} // namespace
} // namespace gravo
