/*
 * Exercises the general-data form of a job: tabbed boxes over one row of Dati_generali, edited
 * with simulated input and checked on screen and in the job file. A box checks its text when it is
 * left or when the form closes, and a refused value holds the focus, the tab and the form until it
 * is put right. Closing asks whether to store changed boxes, and the save compares them with what
 * another connection has written since the form read the row. Answers and messages are queued
 * before the action that brings them up.
 */
#include "app/core/mostra_errore.h"
#include "app/core/tabelle_modulo.h"
#include "app/ui/dati_generali.h"
#include "app/ui/f6.h"
#include "platform/db/db_engine.h"
#include "platform/db/errore_db.h"
#include "platform/interazione/interazione_scritta.h"
#include "support/archivio_prova.h"
#include "support/finestra_attiva.h"
#include "support/finestra_modale.h"
#include "support/lavoro_immutabile.h"
#include "support/scrivi_casella.h"
#include "support/stampa_qt.h"
#include "support/strumento_sqlite3.h"
#include "support/testi_tagliati.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace gravo {
namespace {

using prova::Digita;
using prova::Scrivi;

using prova::QuandoModale;

constexpr int CasellaTolleranzaProva = 6;

// Gives each test a job with tolerance 0.03 and calculation mode "R". The forms are created inside
// the test bodies, so they are destroyed before TearDown looks at slot 0, which relies on that to
// find it empty.
class DatiGeneraliTest : public ::testing::Test {
protected:
    void SetUp() override { archivio.ApriLavoro(0.03f, "R"); }
    void TearDown() override {
        EXPECT_FALSE(archivio.stato.Tabelle[0].has_value()) << "the slot closes with the form";
        EXPECT_EQ(interazione.errori(), QStringList());
    }
    // Reads the record a newly opened recordset stands on, which is enough because the table keeps
    // one row for the job. It returns the stored value, not the text in the box.
    QVariant Campo(const char* nome) {
        db::Recordset rs = archivio.stato.DbLavoro->OpenRecordset("Dati_generali");
        return rs.Fields(QString::fromLatin1(nome)).Value();
    }
    // The form on screen and active, as the menu shows it.
    void Mostra(DatiGenerali& modulo) {
        ASSERT_TRUE(modulo.Carica());
        modulo.show();
        prova::Riattiva(&modulo);
    }

    prova::ArchivioProva archivio;
    InterazioneScritta interazione;
};

TEST_F(DatiGeneraliTest, NuovoLavoroScegliParametriOperativi) {
    int scheda = -1;
    bool ridotta = false;
    QString tolleranza;
    int beepRifiuto = 0;
    // The form runs modally inside ApriDatiGeneraliParametri, so this callback does the typing
    // while that call waits, and copies what it saw into locals for the checks afterwards.
    auto timer = QuandoModale<DatiGenerali>([&](DatiGenerali* modulo) {
        prova::Riattiva(modulo);
        scheda = modulo->TabStrip1()->currentIndex();
        ridotta = modulo->Ridotta()->isChecked();
        tolleranza = modulo->Testo(6);
        // Scrivi leaves the box after typing, which is when 0 is refused with one beep and the
        // focus comes back.
        Scrivi(modulo->Dati(6), "0");
        beepRifiuto = interazione.contaBeep();
        EXPECT_TRUE(modulo->Dati(6)->hasFocus()) << "a tolerance of 0 is refused";
        QTest::mouseClick(modulo->Inclinata(), Qt::LeftButton);
        Scrivi(modulo->Dati(6), "0,05");
        EXPECT_EQ(modulo->Testo(6), "0.05") << "typed \",\" is the decimal point";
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
    // The state is set to 0.02 while the row holds 0.03. A closing without edits must leave it at
    // 0.02, so it may not copy the row into the state. No answer is queued because no question is
    // expected.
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
    // The code is padded to ten characters, and the picker's list shows the padding too. Picking
    // the row puts its long text into the box, not the code.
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
    // One line break comes with the catalogue text and one from Enter.
    EXPECT_EQ(relazione.count("\r\n"), 2);

    // Six digits are read as day, month and a two-digit year, here completed to 2020.
    Scrivi(modulo.Dati(3), "010320");
    EXPECT_EQ(modulo.Testo(3), "01/03/2020");
    interazione.attendiDomanda("Vuoi salvare i cambiamenti?", true);
    modulo.close();
    EXPECT_EQ(Campo("Data").toDate(), QDate(2020, 3, 1));
    EXPECT_EQ(Campo("Relazione"), relazione);
}

// A job this account may only read, as another account's: the save is refused with an error
// that names the job, and the row keeps what it held.
TEST_F(DatiGeneraliTest, UnLavoroDiSolaLetturaRifiutaIlSalvataggioNominandolo) {
    const QString percorso = archivio.stato.PercorsoLavoro;
    // The open connection is closed before the file is made read-only, and a new one is opened
    // afterwards, so the program meets the file in that condition.
    archivio.stato.DbLavoro->Close();
    prova::LavoroImmutabile immutabile(percorso);
    // If the file can still be written to, the refusal cannot be brought about, so the test is
    // skipped.
    if (immutabile.Scrivibile())
        GTEST_SKIP() << "nessun modo di rendere il lavoro di sola lettura (chattr)";
    archivio.stato.DbLavoro = db::OpenDatabase(percorso);
    const QVariant data = Campo("Data");
    {
        // The block destroys the form before the last check and before immutabile goes out of
        // scope.
        DatiGenerali modulo(archivio.stato, interazione, false, nullptr);
        Mostra(modulo);
        Scrivi(modulo.Dati(3), "010320");
        interazione.attendiDomanda("Vuoi salvare i cambiamenti?", true);
        interazione.attendiMessaggio(
            TestoErrore(db::ErroreDb::SolaLettura,
                        db::ErroreDb::Descrizione(db::ErroreDb::SolaLettura,
                                                  QDir::toNativeSeparators(percorso))));
        modulo.close();
        // The error convention restores the pointer also where no hourglass was shown.
        EXPECT_LE(interazione.attesePendenti(), 0) << "the pointer is left as the hourglass";
    }
    EXPECT_EQ(Campo("Data"), data);
}

// Esc and "&Chiudi" check the box being typed in before the question: a value the box refuses
// keeps the form open on that box, with what it accepts in the status bar, and stores nothing;
// the value put right, the form closes and stores every edit.
TEST_F(DatiGeneraliTest, UnValoreRifiutatoTieneApertoIlModulo) {
    const QString tolleranza = "Valore non accettato: un numero maggiore di 0 (es. 0.03)";
    const QString data = "Valore non accettato: una data gg/mm/aaaa (es. 12/03/2020)";
    // Five cases pair a refused text with the status-bar text for its box, a correction and a way
    // to close. An unfinished number such as "-" or "." is refused like 0; "1203" lacks a year,
    // and "31/02/2026" is no real day. The two corrected dates both mean 12 March 2020, typed with
    // and without slashes.
    const struct {
        int casella;
        const char* rifiutato;
        const QString& stato;
        const char* corretto;
        bool conEsc;
    } casi[] = {
        {6, "0", tolleranza, "0.05", true},    {6, "-", tolleranza, "0.05", false},
        {6, ".", tolleranza, "0.05", true},    {3, "31/02/2026", data, "12032020", false},
        {3, "1203", data, "12/03/2020", true},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.rifiutato);
        DatiGenerali modulo(archivio.stato, interazione, false, nullptr);
        Mostra(modulo);
        // A valid edit in another box, which must survive the refusal on screen and yet not be
        // stored by it.
        Scrivi(modulo.Dati(0), "Rilievo");
        modulo.TabStrip1()->setCurrentIndex(c.casella == 6 ? 2 : 0);
        // Digita leaves the focus in the box, so the check has to come from the closing itself.
        Digita(modulo.Dati(c.casella), c.rifiutato);
        const int beep = interazione.contaBeep();
        // Esc is sent to the box, while click() presses the button without moving the focus; in
        // both cases the box is still being typed in.
        auto chiudi = [&] {
            if (c.conEsc)
                QTest::keyClick(modulo.Dati(c.casella), Qt::Key_Escape);
            else
                modulo.BtUscita()->click();
            QCoreApplication::processEvents();
        };
        chiudi();
        EXPECT_TRUE(modulo.isVisible());
        EXPECT_TRUE(modulo.Dati(c.casella)->hasFocus());
        EXPECT_EQ(modulo.Testo(0), "Rilievo") << "nothing else is lost";
        EXPECT_EQ(interazione.ultimoStato(), c.stato);
        EXPECT_EQ(interazione.contaBeep(), beep + 1);
        EXPECT_TRUE(Campo("Descrizione").isNull()) << "nothing stored";

        Digita(modulo.Dati(c.casella), c.corretto);
        interazione.attendiDomanda("Vuoi salvare i cambiamenti?", true);
        chiudi();
        EXPECT_FALSE(modulo.isVisible());
        EXPECT_EQ(interazione.ultimoStato(), "Pronto") << "the refusal's text goes";
        EXPECT_EQ(Campo("Descrizione"), "Rilievo");
        if (c.casella == 6)
            EXPECT_FLOAT_EQ(Campo("Tolleranza").toFloat(), 0.05f);
        else
            EXPECT_EQ(Campo("Data").toDate(), QDate(2020, 3, 12));
        // The next round expects Null in Descrizione until its own save, so this round's value is
        // taken out.
        archivio.stato.DbLavoro->Execute("UPDATE Dati_generali SET Descrizione = NULL");
    }
}

// A date the box refuses keeps its tab in front: a click on another tab, or Ctrl+Tab, turns
// no page, and the reason is said under the box as well as in the status bar. A page turned
// under the box all the same (by the program) comes back with the box. Once the date is put
// right, the tab turns and the tip goes.
TEST_F(DatiGeneraliTest, UnaCasellaRifiutataTieneLaSuaSchedaEDiceIlPerche) {
    const QString data = "Valore non accettato: una data gg/mm/aaaa (es. 12/03/2020)";
    DatiGenerali modulo(archivio.stato, interazione, false, nullptr);
    Mostra(modulo);
    QTabBar* barra = modulo.TabStrip1()->tabBar();
    QWidget* casella = modulo.Dati(3);
    // Checks that a turn of the tab was held back or undone. The beep count passed in is absolute,
    // so the calls with +1, +2 and +3 prove one beep for each attempt and none in between.
    const auto resta = [&](const char* come, int beep) {
        SCOPED_TRACE(come);
        QCoreApplication::processEvents();
        EXPECT_EQ(modulo.TabStrip1()->currentIndex(), 0);
        EXPECT_TRUE(casella->isVisible());
        EXPECT_TRUE(casella->hasFocus());
        EXPECT_EQ(modulo.Testo(3), "31/02/2026") << "the typing is kept";
        EXPECT_EQ(interazione.contaBeep(), beep);
        EXPECT_EQ(interazione.ultimoStato(), data);
        EXPECT_EQ(casella->toolTip(), data);
        const auto* avviso = modulo.findChild<QLabel*>("AvvisoRifiuto");
        ASSERT_NE(avviso, nullptr);
        EXPECT_TRUE(avviso->isVisible());
        EXPECT_EQ(avviso->text(), data);
        EXPECT_EQ(avviso->y(), casella->mapTo(&modulo, QPoint(0, casella->height())).y())
            << "under the box";
    };
    Digita(casella, "31/02/2026");
    const int beep = interazione.contaBeep();
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(2).center());
    resta("click", beep + 1);
    QTest::keyClick(casella, Qt::Key_Tab, Qt::ControlModifier);
    resta("Ctrl+Tab", beep + 2);
    // The program turns the page here, without a click or a key, so index 0 afterwards means that
    // the page was brought back.
    modulo.TabStrip1()->setCurrentIndex(1);
    resta("page turned", beep + 3);

    Digita(casella, "12032020");
    // The valid date is still being typed when the tab is clicked; that one click takes it in,
    // turns the page and hides the notice, which stays a child of the form.
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(2).center());
    EXPECT_EQ(modulo.TabStrip1()->currentIndex(), 2);
    EXPECT_EQ(casella->toolTip(), "");
    const auto* avviso = modulo.findChild<QLabel*>("AvvisoRifiuto");
    EXPECT_TRUE(avviso && !avviso->isVisible());
    EXPECT_EQ(interazione.ultimoStato(), "Pronto");
    interazione.attendiDomanda("Vuoi salvare i cambiamenti?", true);
    modulo.BtUscita()->click();
    EXPECT_FALSE(modulo.isVisible());
    EXPECT_EQ(Campo("Data").toDate(), QDate(2020, 3, 12));
}

// Every caption reads whole on every tab, whatever the font, and the form follows its window:
// made larger, its boxes grow and its button stays inside.
TEST_F(DatiGeneraliTest, LeDidascalieSiLeggonoIntere) {
    DatiGenerali modulo(archivio.stato, interazione, false, nullptr);
    Mostra(modulo);
    // Both sizes are worked out before the loop starts, so the second is the opening size plus 300
    // by 200, whatever the first pass did. Each tab is brought to the front before its texts are
    // measured.
    for (const QSize dimensione : {modulo.size(), modulo.size() + QSize(300, 200)}) {
        modulo.resize(dimensione);
        for (int scheda = 0; scheda < modulo.TabStrip1()->count(); ++scheda) {
            modulo.TabStrip1()->setCurrentIndex(scheda);
            QCoreApplication::processEvents();
            EXPECT_EQ(prova::TestiTagliati(&modulo), QStringList()) << scheda;
        }
    }
    EXPECT_GT(modulo.Dati(0)->width(), modulo.Deslbl(0)->width() * 3) << "the boxes grew";
    EXPECT_EQ(modulo.Deslbl(CasellaTolleranzaProva)->text(),
              " Tolleranza ribattuta per distanza e dislivello");
    modulo.close();
}

// A box entered selects its whole text; the editing shortcuts work in a number box, and a paste
// takes only what the box would take typed.
TEST_F(DatiGeneraliTest, SelezioneEScorciatoieDiModifica) {
    DatiGenerali modulo(archivio.stato, interazione, false, nullptr);
    Mostra(modulo);
    Scrivi(modulo.Dati(0), "Rilievo");
    auto* descrizione = qobject_cast<QLineEdit*>(modulo.Dati(0));
    auto* tolleranza = qobject_cast<QLineEdit*>(modulo.Dati(CasellaTolleranzaProva));
    // Box 1 is clicked first so that the click in box 0 enters it from elsewhere; for the same
    // reason the tab bar takes the focus before the tolerance is clicked.
    QTest::mouseClick(modulo.Dati(1), Qt::LeftButton);
    QTest::mouseClick(descrizione, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(descrizione->selectedText(), "Rilievo") << "a click in the box selects it all";

    modulo.TabStrip1()->setCurrentIndex(2);
    modulo.TabStrip1()->tabBar()->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    QTest::mouseClick(tolleranza, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(tolleranza->selectedText(), "0.03");
    QClipboard* appunti = QGuiApplication::clipboard();
    const int beep = interazione.contaBeep();
    QTest::keyClick(tolleranza, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(appunti->text(), "0.03");
    QTest::keyClick(tolleranza, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(tolleranza->text(), "");
    // The paste is filtered character by character: "0", "," turned into ".", "0", "x" refused,
    // "5", which gives 0.05. The count rises by one beep, for the "x"; the line end is dropped
    // without one.
    appunti->setText("0,0x5\r\n");
    QTest::keyClick(tolleranza, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(tolleranza->text(), "0.05") << "\",\" the decimal point, \"x\" refused as if typed";
    EXPECT_EQ(interazione.contaBeep(), beep + 1);
    // Pasted in front of 0.05: "-" goes in, "." is refused because the box already has one, and
    // "5" goes in after the sign. That gives -50.05 and the second beep.
    appunti->setText("-.5");
    QTest::keyClick(tolleranza, Qt::Key_Home);
    QTest::keyClick(tolleranza, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(tolleranza->text(), "-50.05") << "one \"-\" at the start and one \".\"";
    EXPECT_EQ(interazione.contaBeep(), beep + 2);
    QTest::keyClick(tolleranza, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(tolleranza->selectedText(), "-50.05");
    QTest::keyClicks(tolleranza, "0.04");
    EXPECT_EQ(interazione.contaBeep(), beep + 2) << "no shortcut beeped";
    interazione.attendiDomanda("Vuoi salvare i cambiamenti?", true);
    QTest::keyClick(tolleranza, Qt::Key_Escape);
    EXPECT_FLOAT_EQ(Campo("Tolleranza").toFloat(), 0.04f);
}

// Another copy of the program with the same job open: it stores the general data while this
// form shows them, through a connection of its own.
void SalvaAltraCopia(const QString& lavoro, const QString& istruzione) {
    // The connection is a temporary that lasts until the end of this statement, so it is gone by
    // the time the form saves.
    db::OpenDatabase(lavoro).Execute(istruzione);
}

// The row as the sqlite3 shell reads it: the two descriptions and the note.
QString RigaLetta(const QString& lavoro) {
    // Reads the file with a separate tool instead of the program's own database code. Columns are
    // parted by "|" and Null prints as nothing. Being an aggregate, count(*) yields a line even
    // for an empty table: 0||| and not an empty output.
    return prova::Sqlite3(lavoro, "SELECT count(*), Descrizione, Descrizionee, Note "
                                  "FROM Dati_generali;")
        .value_or(QString());
}

// What another copy stored while the form was open stays where the user changed nothing; where
// the user changed the same box, the form asks before it replaces the other copy's value.
TEST_F(DatiGeneraliTest, IlSalvataggioTieneQuelloCheUnAltraCopiaHaMemorizzato) {
    const QString domanda =
        "Un'altra copia del programma ha cambiato il campo \"Descrizione\" dopo che questa "
        "finestra lo ha letto.\r\nValore dell'altra copia: \"Rilievo A\".\r\nValore di questa "
        "finestra: \"Rilievo C\".\r\nSostituire il valore dell'altra copia con quello di questa "
        "finestra? Con Sì il valore dell'altra copia andrà perso; con No resta il suo e quello di "
        "questa finestra non viene memorizzato.";
    // An empty risposta means that no second question is expected: the other copy touched a box
    // the user left alone, or stored the very text the user typed. The question comes where both
    // changed Descrizione to different texts, and the other copy's Note is kept under either
    // answer.
    const struct {
        const char* altraCopia;
        std::optional<bool> risposta;
        const char* riga;
    } casi[] = {
        {"UPDATE Dati_generali SET Descrizionee = 'RIGA-A'", std::nullopt, "1|Rilievo C|RIGA-A|\n"},
        {"UPDATE Dati_generali SET Descrizione = 'Rilievo A', Note = 'NOTA-A'", true,
         "1|Rilievo C||NOTA-A\n"},
        {"UPDATE Dati_generali SET Descrizione = 'Rilievo A', Note = 'NOTA-A'", false,
         "1|Rilievo A||NOTA-A\n"},
        {"UPDATE Dati_generali SET Descrizione = 'Rilievo C'", std::nullopt, "1|Rilievo C||\n"},
    };
    const QString lavoro = archivio.stato.PercorsoLavoro;
    for (const auto& c : casi) {
        SCOPED_TRACE(c.altraCopia);
        // Puts the row back to Null before the form reads it, so the cases start from the same
        // values.
        archivio.stato.DbLavoro->Execute(
            "UPDATE Dati_generali SET Descrizione = NULL, Descrizionee = NULL, Note = NULL");
        DatiGenerali modulo(archivio.stato, interazione, false, nullptr);
        Mostra(modulo);
        // The order matters: the form reads the row, the other copy writes, then the user types.
        // Written before Mostra, the new value would simply be what the form loads.
        SalvaAltraCopia(lavoro, c.altraCopia);
        Scrivi(modulo.Dati(0), "Rilievo C");
        interazione.attendiDomanda("Vuoi salvare i cambiamenti?", true);
        if (c.risposta)
            interazione.attendiDomanda(domanda, *c.risposta);
        QTest::mouseClick(modulo.BtUscita(), Qt::LeftButton);
        EXPECT_FALSE(modulo.isVisible());
        EXPECT_EQ(RigaLetta(lavoro), c.riga);
        EXPECT_EQ(interazione.errori(), QStringList());
    }
}

// Data that another copy removed while the form was open are said so, and stored again only on
// the user's word.
TEST_F(DatiGeneraliTest, DatiEliminatiDaUnAltraCopiaNonSonoRifattiInSilenzio) {
    const QString lavoro = archivio.stato.PercorsoLavoro;
    // true comes first because it stores the row again, which gives the second round something to
    // load and delete. The form then opens on Rilievo C, so that round types Rilievo D to have a
    // change to save.
    for (const bool ricrea : {true, false}) {
        SCOPED_TRACE(ricrea);
        DatiGenerali modulo(archivio.stato, interazione, false, nullptr);
        Mostra(modulo);
        SalvaAltraCopia(lavoro, "DELETE FROM Dati_generali");
        Scrivi(modulo.Dati(0), ricrea ? "Rilievo C" : "Rilievo D");
        interazione.attendiDomanda("Vuoi salvare i cambiamenti?", true);
        interazione.attendiDomanda(
            "Un'altra copia del programma ha eliminato questi dati dopo che la finestra li ha "
            "letti.\r\nMemorizzarli di nuovo come sono nella finestra? Con No non vengono "
            "memorizzati.",
            ricrea);
        QTest::mouseClick(modulo.BtUscita(), Qt::LeftButton);
        EXPECT_FALSE(modulo.isVisible());
        EXPECT_EQ(RigaLetta(lavoro), ricrea ? "1|Rilievo C||\n" : "0|||\n");
        EXPECT_EQ(interazione.errori(), QStringList());
    }
}

} // namespace
} // namespace gravo
