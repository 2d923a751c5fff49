// The number boxes of the program's forms, typed into as a surveyor types: a "," is the decimal
// point in every decimal box, whatever the system's separator, and a whole-number box says
// where the user looks that it takes no decimals; the editing shortcuts arrive as the
// keyboard sends them (with their control characters) and act in every box without a beep.
#include "app/ui/dati_generali.h"
#include "app/ui/modulo_campi.h"
#include "editors/ui/stazioni_non_orientate.h"
#include "fiducial/ui/catalogo_fiduciali.h"
#include "fiducial/ui/elenco_pf.h"
#include "platform/interazione/interazione_scritta.h"
#include "pregeo/ui/frm_riga9.h"
#include "pregeo/ui/pregeo8.h"
#include "support/archivio_prova.h"
#include "support/finestra_attiva.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace gravo {
namespace {

QString U(const char* testo) {
    return QString::fromUtf8(testo);
}

// A key as the keyboard sends it with Ctrl held: its control character as the text.
void ConControl(QWidget* casella, Qt::Key tasto) {
    const QString testo(QChar(static_cast<char16_t>(tasto - Qt::Key_A + 1)));
    QKeyEvent premuto(QEvent::KeyPress, tasto, Qt::ControlModifier, testo);
    QApplication::sendEvent(casella, &premuto);
    QKeyEvent rilasciato(QEvent::KeyRelease, tasto, Qt::ControlModifier, testo);
    QApplication::sendEvent(casella, &rilasciato);
}

class CaselleNumericheTest : public ::testing::Test {
protected:
    CaselleNumericheTest() {
        archivio.ApriLavoro();
        // The system's separator is the point: the comma is the decimal point all the same.
        archivio.stato.Separatori = {u'.', u','};
    }
    void TearDown() override { EXPECT_EQ(interazione.errori(), QStringList()); }

    // The form on screen with the box of that caption in front, focused and emptied.
    QLineEdit* Casella(std::unique_ptr<ModuloCampi> nuovo, const QString& didascalia) {
        modulo = std::move(nuovo);
        modulo->show();
        prova::Riattiva(modulo.get());
        int trovata = -1;
        for (int i = 0; i <= modulo->UltimoCampo(); ++i)
            if (modulo->Deslbl(i) && modulo->Deslbl(i)->text().trimmed() == didascalia.trimmed())
                trovata = i;
        EXPECT_GE(trovata, 0) << didascalia.toStdString();
        if (trovata < 0)
            return nullptr;
        QWidget* dati = modulo->Dati(trovata);
        for (QTabBar* schede : modulo->findChildren<QTabBar*>())
            for (int s = 0; s < schede->count() && !dati->isVisible(); ++s) {
                schede->setCurrentIndex(s);
                QCoreApplication::processEvents();
            }
        EXPECT_TRUE(dati->isVisible()) << didascalia.toStdString();
        auto* casella = qobject_cast<QLineEdit*>(dati);
        casella->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        casella->selectAll();
        QTest::keyClick(casella, Qt::Key_Backspace);
        return casella;
    }

    prova::ArchivioProva archivio;
    InterazioneScritta interazione;
    std::unique_ptr<ModuloCampi> modulo;
};

TEST_F(CaselleNumericheTest, VirgolaDecimaleEScorciatoie) {
    StatoProgramma& stato = archivio.stato;
    struct Caso {
        const char* modulo;
        std::function<std::unique_ptr<ModuloCampi>()> crea;
        const char* didascalia;
        const char* battuto;
        const char* atteso;
    };
    const Caso casi[] = {
        {"dati generali",
         [&] {
             auto m = std::make_unique<DatiGenerali>(stato, interazione, false, nullptr);
             EXPECT_TRUE(m->Carica());
             return m;
         },
         " Tolleranza ribattuta per distanza e dislivello", "0,05", "0.05"},
        {"scheda DXF", [&] { return std::make_unique<Pregeo8>(stato, interazione, nullptr); },
         " Dimensione testo", "2,5", "2.5"},
        {"ricerca per distanza",
         [&] { return std::make_unique<ElencoPF>(stato, interazione, nullptr); },
         " Distanza di riferimento (m)", "150,25", "150.25"},
        {"catalogo dell'utente",
         [&] {
             auto m = std::make_unique<CatalogoFiduciali>(stato, interazione, nullptr);
             EXPECT_TRUE(m->Carica());
             return m;
         },
         " Coordinata X", "3127,482", "3127.482"},
        {"stazioni non orientate",
         [&] {
             auto m = std::make_unique<StazioniNonOrientate>(stato, interazione, 4, nullptr);
             EXPECT_TRUE(m->Carica());
             return m;
         },
         " Coordinata X", "-1500000,125", "-1500000.125"},
    };
    QClipboard* appunti = QGuiApplication::clipboard();
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.modulo);
        QLineEdit* casella = Casella(c.crea(), U(c.didascalia));
        ASSERT_NE(casella, nullptr);
        const int beep = interazione.contaBeep();
        QTest::keyClicks(casella, U(c.battuto));
        EXPECT_EQ(casella->text(), U(c.atteso));
        EXPECT_EQ(interazione.contaBeep(), beep);
        QTest::keyClicks(casella, QStringLiteral(",."));
        EXPECT_EQ(casella->text(), U(c.atteso)) << "one decimal point";
        EXPECT_EQ(interazione.contaBeep(), beep + 2);

        ConControl(casella, Qt::Key_A);
        EXPECT_EQ(casella->selectedText(), U(c.atteso));
        ConControl(casella, Qt::Key_C);
        EXPECT_EQ(appunti->text(), U(c.atteso));
        ConControl(casella, Qt::Key_X);
        EXPECT_EQ(casella->text(), QString());
        ConControl(casella, Qt::Key_Z);
        EXPECT_EQ(casella->text(), U(c.atteso));
        EXPECT_EQ(interazione.contaBeep(), beep + 2) << "no shortcut beeped";

        // A number copied from a text with a decimal comma keeps its decimals.
        appunti->setText(QStringLiteral("12,75"));
        ConControl(casella, Qt::Key_A);
        QTest::keyClick(casella, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(casella->text(), QStringLiteral("12.75"));
        EXPECT_EQ(interazione.contaBeep(), beep + 2);
        modulo.reset();
    }
}

// A whole-number box (the book's mean height) refuses a decimal point, typed or pasted, and
// says so beside the box and in the status bar: a beep alone goes unheard and the digits typed
// next would make another number.
TEST_F(CaselleNumericheTest, InteroRifiutaIDecimaliDicendolo) {
    QLineEdit* quota = Casella(std::make_unique<FrmRiga9>(archivio.stato, interazione, nullptr,
                                                          U("50|10|100|1000000|v|MC|n|")),
                               U(" Quota in metri:"));
    ASSERT_NE(quota, nullptr);
    const auto avviso = [&] { return modulo->findChild<QLabel*>(QStringLiteral("AvvisoRifiuto")); };
    const QString motivo = U("Valore non accettato: un numero intero, senza decimali");
    const int beep = interazione.contaBeep();
    QTest::keyClicks(quota, QStringLiteral("-235,"));
    EXPECT_EQ(quota->text(), QStringLiteral("-235"));
    EXPECT_EQ(interazione.contaBeep(), beep + 1);
    EXPECT_EQ(interazione.ultimoStato(), motivo);
    ASSERT_NE(avviso(), nullptr);
    EXPECT_TRUE(avviso()->isVisible());
    EXPECT_EQ(avviso()->text(), motivo);

    ConControl(quota, Qt::Key_A);
    QGuiApplication::clipboard()->setText(QStringLiteral("-235,5"));
    QTest::keyClick(quota, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(quota->text(), QStringLiteral("-235")) << "the decimal number refused whole";
    EXPECT_EQ(interazione.contaBeep(), beep + 2);
    EXPECT_EQ(interazione.ultimoStato(), motivo);

    QTest::keyClicks(quota, QStringLiteral("6"));
    QTest::keyClick(quota, Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_FALSE(avviso()->isVisible()) << "the box left with a whole number";
    EXPECT_EQ(interazione.contaBeep(), beep + 2);
}

} // namespace
} // namespace gravo
