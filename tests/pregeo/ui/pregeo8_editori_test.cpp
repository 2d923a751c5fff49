// The field-book workspace's book grid with its record editors and reading forms: a double
// click edits the row in its type's editor, the buttons "due", "tre", "quattro" rewrite the
// selected readings.
#include "platform/griglia/griglia.h"
#include "platform/interazione/interazione_scritta.h"
#include "pregeo/core/forme_lettura.h"
#include "pregeo/ui/frm_riga1.h"
#include "pregeo/ui/frm_riga2.h"
#include "pregeo/ui/pregeo8.h"
#include "support/finestra_attiva.h"
#include "support/finestra_modale.h"
#include "support/lavoro_prova.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace gravo {
namespace {

QString U(const char* testo) {
    return QString::fromUtf8(testo);
}

class Pregeo8EditoriTest : public ::testing::Test {
protected:
    Pregeo8EditoriTest() : lavoro(QStringLiteral("I")) {
        lavoro.stato.CartellaProgramma = lavoro.cartella.cartellaProgramma();
        QDir().mkpath(lavoro.stato.CartellaProgramma);
        finestra = std::make_unique<Pregeo8>(lavoro.stato, interazione, nullptr);
        finestra->show();
        prova::Riattiva(finestra.get());
        ModelloGriglia& m = Libro();
        for (const char* riga :
             {"0||", "9||", "1|S1|1.550|CHIODO|", "2|101|1.0000|50|45.6789|1.600|a|",
              "7|2|101|102|V|", "2|202|70.0000|nota|", "2|103|2.0000|100|45.6789||"})
            m.AddItem(U(riga).left(1) + U("\t") + U(riga).mid(2));
        m.RemoveItem(1);
    }
    void TearDown() override {
        interazione.attendiDomanda(U(DomandaSalvaAreaLavoro), false);
        finestra->close();
        EXPECT_EQ(interazione.errori(), QStringList());
    }
    ModelloGriglia& Libro() { return finestra->Lavori()->modello(); }
    QPoint Cella(int riga) {
        return finestra->Lavori()->visualRect(Libro().index(riga, 1)).center();
    }
    void DoppioClic(int riga) {
        QTest::mouseDClick(finestra->Lavori()->viewport(), Qt::LeftButton, {}, Cella(riga));
    }

    prova::LavoroProva lavoro;
    InterazioneScritta interazione;
    std::unique_ptr<Pregeo8> finestra;
};

// The station's editor writes the edited note into the row; the close box keeps the row; a
// line list opens nothing; a three-field reading is refused with its count.
TEST_F(Pregeo8EditoriTest, DoubleClickEditsTheRowInItsEditor) {
    const auto nota = prova::QuandoModale<FrmRiga1>([](FrmRiga1* editor) {
        auto* casella = qobject_cast<QLineEdit*>(editor->Dati(FrmRiga1::Nota));
        casella->setText(U("PICCHETTO"));
        editor->BtUscita()->click();
    });
    DoppioClic(3);
    EXPECT_EQ(Libro().TextMatrix(3, 1), U("S1|1.550|PICCHETTO|"));
    EXPECT_TRUE(finestra->LibrettoModificato());
    const auto croce = prova::QuandoModale<FrmRiga2>([](FrmRiga2* editor) {
        qobject_cast<QLineEdit*>(editor->Dati(FrmRiga2::Nota))->setText(U("altro"));
        editor->close();
    });
    DoppioClic(4);
    EXPECT_EQ(Libro().TextMatrix(4, 1), U("101|1.0000|50|45.6789|1.600|a|"));
    DoppioClic(5);
    interazione.attendiMessaggio(MessaggioLetturaNonAperta(3));
    DoppioClic(6);
    EXPECT_EQ(Libro().TextMatrix(6, 1), U("202|70.0000|nota|"));
}

// Rows 4 to 7 selected, "due" pressed: the question (a target height is lost), the two readings
// reduced, the line list kept, the three-field reading named.
TEST_F(Pregeo8EditoriTest, FormButtonConvertsTheSelectedReadings) {
    QTest::mouseClick(finestra->Lavori()->viewport(), Qt::LeftButton, {}, Cella(4));
    QTest::mouseClick(finestra->Lavori()->viewport(), Qt::LeftButton, Qt::ShiftModifier, Cella(7));
    QAction* due = finestra->Pulsante(U("due"));
    ASSERT_TRUE(due->isEnabled());
    interazione.attendiDomanda(U(DomandaPerdeValori), true);
    interazione.attendiMessaggio(U("Le letture hanno 4, 5 o 6 campi: queste righe sono rimaste "
                                   "come erano:\nriga 6 (3 campi)"));
    due->trigger();
    EXPECT_EQ(Libro().TextMatrix(4, 1), U("101|1.0000|32.300|a|"));
    EXPECT_EQ(Libro().TextMatrix(5, 1), U("2|101|102|V|"));
    EXPECT_EQ(Libro().TextMatrix(7, 1), U("103|2.0000|45.679||"));
    EXPECT_EQ(Libro().TextMatrix(3, 1), U("S1|1.550|CHIODO|"));
    EXPECT_TRUE(due->isChecked());
    EXPECT_TRUE(finestra->LibrettoModificato());
}

} // namespace
} // namespace gravo
