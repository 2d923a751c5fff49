#include "app/core/tabelle_modulo.h"
#include "app/ui/dati_generali.h"
#include "app/ui/f6.h"
#include "platform/interazione/interazione_scritta.h"
#include "support/archivio_prova.h"
#include "support/finestra_attiva.h"
#include "support/finestra_modale.h"
#include "support/stampa_qt.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace gravo {
namespace {

using prova::QuandoModale;

class DatiGeneraliTest : public ::testing::Test {
protected:
    void SetUp() override { archivio.ApriLavoro(0.03f, "R"); }
    void TearDown() override {
        EXPECT_FALSE(archivio.stato.Tabelle[0].has_value()) << "the slot closes with the form";
        EXPECT_EQ(interazione.errori(), QStringList());
    }
    QVariant Campo(const char* nome) {
        db::Recordset rs = archivio.stato.DbLavoro->OpenRecordset("Dati_generali");
        return rs.Fields(QString::fromLatin1(nome)).Value();
    }
    static void Scrivi(QWidget* casella, const QString& testo) {
        casella->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        qobject_cast<QLineEdit*>(casella)->selectAll();
        QTest::keyClicks(casella, testo);
        QTest::keyClick(casella, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }

    prova::ArchivioProva archivio;
    InterazioneScritta interazione;
};

TEST_F(DatiGeneraliTest, NuovoLavoroScegliParametriOperativi) {
    int scheda = -1;
    bool ridotta = false;
    QString tolleranza;
    int beepRifiuto = 0;
    auto timer = QuandoModale<DatiGenerali>([&](DatiGenerali* modulo) {
        prova::Riattiva(modulo);
        scheda = modulo->TabStrip1()->currentIndex();
        ridotta = modulo->Ridotta()->isChecked();
        tolleranza = modulo->Testo(6);
        Scrivi(modulo->Dati(6), "0");
        beepRifiuto = interazione.contaBeep();
        EXPECT_TRUE(modulo->Dati(6)->hasFocus()) << "a tolerance of 0 is refused";
        QTest::mouseClick(modulo->Inclinata(), Qt::LeftButton);
        Scrivi(modulo->Dati(6), "0,05");
        EXPECT_EQ(modulo->Testo(6), "005") << "typed \",\" is refused";
        Scrivi(modulo->Dati(6), "0.05");
        interazione.attendiDomanda("Vuoi salvare i cambiamenti?", true);
        QTest::mouseClick(modulo->BtUscita(), Qt::LeftButton);
    });
    ApriDatiGeneraliParametri(archivio.stato, interazione, nullptr);
    EXPECT_EQ(scheda, 2) << "Parametri operativi";
    EXPECT_TRUE(ridotta);
    EXPECT_EQ(tolleranza, "0.03");
    EXPECT_EQ(beepRifiuto, 1);
    EXPECT_EQ(archivio.stato.ModoCalcolo, "I");
    EXPECT_FLOAT_EQ(archivio.stato.Tolleranza, 0.05f);
    EXPECT_EQ(Campo("Modo calcolo"), "I");
    EXPECT_FLOAT_EQ(Campo("Tolleranza").toFloat(), 0.05f);
    EXPECT_TRUE(Campo("Descrizione").isNull()) << "an empty box stores Null";
}

TEST_F(DatiGeneraliTest, SenzaCambiamentiNonChiedeNulla) {
    archivio.stato.Tolleranza = 0.02f;
    DatiGenerali modulo(archivio.stato, interazione, false, nullptr);
    ASSERT_TRUE(modulo.Carica());
    modulo.show();
    prova::Riattiva(&modulo);
    EXPECT_EQ(modulo.TabStrip1()->currentIndex(), 0);
    modulo.Dati(0)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(modulo.Dati(0), Qt::Key_Escape);
    EXPECT_FALSE(modulo.isVisible());
    EXPECT_FLOAT_EQ(archivio.stato.Tolleranza, 0.02f);
}

TEST_F(DatiGeneraliTest, LaRelazioneTestoDalCatalogoEDataCompletata) {
    prova::AggiungiRiga(*archivio.stato.DbArchivio, "Relazioni",
                        {"FRAZ      ", "FRAZ", "Frazionamento", "Testo\r\nsu due righe"});
    DatiGenerali modulo(archivio.stato, interazione, false, nullptr);
    ASSERT_TRUE(modulo.Carica());
    modulo.show();
    prova::Riattiva(&modulo);
    auto timer = QuandoModale<F6>([&](F6* picker) {
        EXPECT_TRUE(picker->Nuovo()->isVisible());
        EXPECT_EQ(picker->Lista()->item(0)->text(), "FRAZ       - frazionamento");
        QTest::keyClick(picker->Lista(), Qt::Key_Return);
    });
    modulo.Dati(4)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(modulo.Dati(4), Qt::Key_F6);
    prova::Riattiva(&modulo);
    EXPECT_EQ(modulo.Testo(4), "Testo\r\nsu due righe");
    QTest::keyClick(modulo.Dati(4), Qt::Key_Return);
    EXPECT_TRUE(modulo.Dati(4)->hasFocus()) << "Enter is a new line in a multi-line box";
    const QString relazione = modulo.Testo(4);
    EXPECT_EQ(relazione.count("\r\n"), 2);

    Scrivi(modulo.Dati(3), "010320");
    EXPECT_EQ(modulo.Testo(3), "01/03/2020");
    interazione.attendiDomanda("Vuoi salvare i cambiamenti?", true);
    modulo.close();
    EXPECT_EQ(Campo("Data").toDate(), QDate(2020, 3, 1));
    EXPECT_EQ(Campo("Relazione"), relazione);
}

} // namespace
} // namespace gravo
