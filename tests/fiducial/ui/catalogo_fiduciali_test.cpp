// The user's catalogue of fiducial points: codes stored in upper case, the question on a changed
// record, delete, a pick from the list, and the print's refusals before any job starts.
#include "fiducial/ui/catalogo_fiduciali.h"

#include "app/core/tabelle_modulo.h"
#include "app/ui/fcons_cod.h"
#include "fiducial/core/stampa_fiduciali.h"
#include "platform/griglia/griglia.h"
#include "platform/interazione/interazione_scritta.h"
#include "print/ui/frm_preview.h"
#include "support/archivio_prova.h"
#include "support/finestra_attiva.h"
#include "support/finestra_modale.h"

#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

namespace gravo {
namespace {

QString U(const char* testo) {
    return QString::fromUtf8(testo);
}

class CatalogoFiducialiTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The form works on the fixture's own archive, scripted answers and printer, so these must
        // outlive it.
        modulo =
            std::make_unique<CatalogoFiduciali>(archivio.stato, interazione, nullptr, &stampante);
        ASSERT_TRUE(modulo->Carica());
        modulo->show();
        prova::Riattiva(modulo.get());
        Fuoco(0);
    }
    // The form is destroyed before the checks because its table slot is released only with it. The
    // last check catches an answer or message that a test announced but the form never asked for.
    void TearDown() override {
        if (modulo && modulo->isVisible())
            modulo->close();
        modulo.reset();
        EXPECT_FALSE(archivio.stato.Tabelle[30].has_value()) << "the slot closes with the form";
        EXPECT_EQ(interazione.errori(), QStringList());
        EXPECT_EQ(interazione.attesePendenti(), 0);
    }
    // Pending events are run before returning, so that whatever the form does on a focus change is
    // done when the test reads it.
    void Fuoco(int casella) {
        modulo->Dati(casella)->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
    }
    // The box must already have the focus. Tab then moves on, which is why boxes 0, 1 and 2 can be
    // filled in turn without Fuoco. Real keystrokes are used so that the form reacts as it does to
    // a user.
    void Scrivi(int casella, const char* testo) {
        auto* riga = qobject_cast<QLineEdit*>(modulo->Dati(casella));
        ASSERT_TRUE(riga->hasFocus()) << casella;
        riga->selectAll();
        QTest::keyClicks(riga, U(testo));
        QTest::keyClick(riga, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    void Memorizza() {
        // The answer is queued first because the question comes up while the click is still being
        // handled.
        interazione.attendiDomanda(U("Vuoi salvare i cambiamenti?"), true);
        QTest::mouseClick(modulo->BtMem(), Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    // Reads the archive through a recordset of its own, not the form's boxes, so it shows what was
    // really stored. The key is sought blank-filled to ten characters; the marker text tells a
    // missing record from an empty field.
    QVariant Campo(const char* codice, int campo) {
        db::Recordset rs = ApriTabella(archivio.stato, NumeroPuntiFiduciali);
        rs.Seek(QStringLiteral("="), U(codice).leftJustified(10));
        return rs.NoMatch() ? QVariant(U("<assente>")) : rs.Fields(campo).Value();
    }
    void Stampa(const char* dal, const char* al) {
        modulo->TabStrip1()->setCurrentIndex(1);
        modulo->DatiS(0)->setText(U(dal));
        modulo->DatiS(1)->setText(U(al));
        QTest::mouseClick(modulo->BtStampa(), Qt::LeftButton);
    }

    prova::ArchivioProva archivio;
    InterazioneScritta interazione;
    QPrinter stampante{QPrinter::HighResolution};
    // Declared last, hence destroyed first, ahead of the archive, answers and printer it refers
    // to.
    std::unique_ptr<CatalogoFiduciali> modulo;
};

TEST_F(CatalogoFiducialiTest, CodeStoredInUpperCaseThenChangedAndDeleted) {
    EXPECT_EQ(modulo->windowTitle(), U("Catalogo dei Punti Fiduciali"));
    EXPECT_FALSE(modulo->BtMem()->isEnabled());
    Scrivi(0, "ab");
    EXPECT_TRUE(modulo->BtMem()->isEnabled());
    // The code is new: there is something to save but no record to delete yet.
    EXPECT_FALSE(modulo->BtCanc()->isEnabled());
    Scrivi(1, "Chiodo su marciapiede");
    Scrivi(2, "5012345.67");
    Memorizza();
    // The key holds AB and eight blanks, field 1 the bare code, both in upper case though "ab" was
    // typed.
    EXPECT_EQ(Campo("AB", 0), U("AB        "));
    EXPECT_EQ(Campo("AB", 1), U("AB"));
    EXPECT_EQ(Campo("AB", 2), U("Chiodo su marciapiede"));
    EXPECT_EQ(Campo("AB", 3), U("5012345.67"));

    // Typing the code again shows its record; a change left by going back to the code asks.
    Fuoco(0);
    Scrivi(0, "ab");
    EXPECT_EQ(modulo->Testo(1), U("Chiodo su marciapiede"));
    EXPECT_TRUE(modulo->BtCanc()->isEnabled());
    Scrivi(1, "Spigolo");
    // No button is pressed here: moving the focus back to the code is enough to raise the
    // question, and yes stores the change.
    interazione.attendiDomanda(U("Vuoi salvare i cambiamenti?"), true);
    Fuoco(0);
    EXPECT_EQ(Campo("AB", 2), U("Spigolo"));

    // The code is entered again to bring its record up, since deletion needs one shown.
    Scrivi(0, "AB");
    interazione.attendiDomanda(U("Confermi eliminazione dati?"), true);
    QTest::mouseClick(modulo->BtCanc(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(Campo("AB", 0), U("<assente>"));
}

TEST_F(CatalogoFiducialiTest, PickFromTheListLoadsTheRecord) {
    prova::AggiungiRiga(*archivio.stato.DbArchivio, U("PuntiFiduciali"),
                        {U("A1        "), U("A1"), U("Croce"), U("1"), U("2"), U("")});
    prova::AggiungiRiga(*archivio.stato.DbArchivio, U("PuntiFiduciali"),
                        {U("B2        "), U("B2"), U("Palo"), U("3"), U("4"), U("nota")});
    // Armed before the click, because a modal list keeps the click from returning until it closes.
    // The grid's row 0 is the header, so row 2 is the second point, B2, and Return picks it.
    auto timer = prova::QuandoModale<FconsCOD>([&](FconsCOD* lista) {
        lista->Gri()->modello().setRow(2);
        QTest::keyClick(lista->Gri(), Qt::Key_Return);
    });
    QTest::mouseClick(modulo->ConsCod(), Qt::LeftButton);
    QCoreApplication::processEvents();
    // Trimmed so that the check holds whether or not the box keeps the key's blanks.
    EXPECT_EQ(modulo->Testo(0).trimmed(), U("B2"));
    EXPECT_EQ(modulo->Testo(1), U("Palo"));
    EXPECT_EQ(modulo->Testo(4), U("nota"));
    EXPECT_TRUE(modulo->BtCanc()->isEnabled());
}

// A wrong range is refused before any job starts; an empty catalogue is said; a good one
// shows the preview.
TEST_F(CatalogoFiducialiTest, PrintRefusalsAndPreview) {
    interazione.attendiMessaggio(U(TestoSelezioneCodici));
    // Without regard to case B comes after a, so the range is refused.
    Stampa("B", "a");
    EXPECT_EQ(interazione.contaBeep(), 1);
    interazione.attendiMessaggio(U(TestoNessunFiduciale));
    // Two blank ends are a valid range, so this gets past the first check and stops at the empty
    // catalogue. The beep count runs on from the refusal above.
    Stampa("", "");
    EXPECT_EQ(interazione.contaBeep(), 2);
    prova::AggiungiRiga(*archivio.stato.DbArchivio, U("PuntiFiduciali"),
                        {U("A1        "), U("A1"), U("Croce"), U("1"), U("2"), U("")});
    // Starts at zero so that a preview that never opens fails the check below.
    int pagine = 0;
    auto timer = prova::QuandoModale<frmPreview>([&](frmPreview* anteprima) {
        pagine = anteprima->contaPagine();
        anteprima->reject();
    });
    // From a with no upper end takes in A1, which sorts after A. The call returns once the preview
    // has been dismissed.
    Stampa("a", "");
    EXPECT_EQ(pagine, 1);
    EXPECT_EQ(interazione.ultimoStato(), U("Pronto"));
}

} // namespace
} // namespace gravo
