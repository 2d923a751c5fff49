/*
 * Drives the form for the municipality codes with simulated keys and clicks, then reads the
 * archive table back to see what was stored. Typing a code in box 0 and leaving it loads the
 * matching record or starts a new one. Later edits stay on screen until the save button, a return
 * to the key box, the look-up list or a closing asks whether to store them. Answers are queued on
 * the scripted interaction before the action that raises the question. Most tests share a fixture
 * with two known records and a form already active.
 */
#include "app/core/archivio.h"
#include "app/core/tabelle_modulo.h"
#include "app/ui/codici_comuni.h"
#include "app/ui/f6.h"
#include "app/ui/fcons_cod.h"
#include "platform/db/db_engine.h"
#include "platform/db/errore_db.h"
#include "platform/db/transazione.h"
#include "platform/griglia/griglia.h"
#include "platform/interazione/interazione_scritta.h"
#include "support/archivio_prova.h"
#include "support/finestra_attiva.h"
#include "support/finestra_modale.h"
#include "support/stampa_qt.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace gravo {
namespace {

using prova::QuandoModale;

// Box n of the form shows column n + 1 of the table, since column 0 holds the key: box 1 is Comune
// in column 2, and box 2 is Provincia in column 3.
class CodiciComuniTest : public ::testing::Test {
protected:
    void SetUp() override {
        prova::AggiungiRiga(*archivio.stato.DbArchivio, "Codici Comuni",
                            {"A001", "A001", "ABANO TERME", "PD", "0001"});
        prova::AggiungiRiga(*archivio.stato.DbArchivio, "Codici Comuni",
                            {"H501", "H501", "ROMA", "RM", "0501"});
        modulo = std::make_unique<CodiciComuni>(archivio.stato, interazione, nullptr);
        ASSERT_TRUE(modulo->Carica());
        modulo->show();
        prova::Riattiva(modulo.get());
        Fuoco(0);
    }
    void TearDown() override {
        // Closing may still raise a question, so it comes first; the form is then destroyed before
        // slot 28 is looked at.
        if (modulo && modulo->isVisible())
            modulo->close();
        modulo.reset();
        EXPECT_FALSE(archivio.stato.Tabelle[28].has_value()) << "the slot closes with the form";
        EXPECT_EQ(interazione.errori(), QStringList());
    }
    // Moving the focus away runs the leaving step of the box that had it, and going back to box 0
    // with pending changes asks whether to save, so a call may use up a queued answer.
    void Fuoco(int casella) {
        modulo->Dati(casella)->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
    }
    // Types into the box with the focus and leaves it with Tab.
    void Scrivi(int casella, const QString& testo) {
        auto* riga = qobject_cast<QLineEdit*>(modulo->Dati(casella));
        // A failed ASSERT here ends the helper, not the test that called it.
        ASSERT_TRUE(riga->hasFocus());
        riga->selectAll();
        QTest::keyClicks(riga, testo);
        QTest::keyClick(riga, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    // Reads the stored record by its key through a recordset of its own, so it sees the table and
    // not the boxes. The marker text tells a missing record from a field that holds Null.
    QVariant Campo(const QString& chiave, int campo) {
        db::Recordset rs = ApriTabella(archivio.stato, 28);
        rs.Seek("=", chiave);
        return rs.NoMatch() ? QVariant(QStringLiteral("<assente>")) : rs.Fields(campo).Value();
    }
    QStringList Testi() const {
        QStringList testi;
        for (int i = 0; i <= modulo->UltimoCampo(); ++i)
            testi.append(modulo->Testo(i));
        return testi;
    }

    prova::ArchivioProva archivio;
    InterazioneScritta interazione;
    std::unique_ptr<CodiciComuni> modulo;
};

TEST_F(CodiciComuniTest, NuovoCodiceMemorizzatoInMaiuscolo) {
    EXPECT_FALSE(modulo->BtMem()->isEnabled());
    Scrivi(0, "h501x");
    EXPECT_EQ(Testi(), QStringList({"H501", "ROMA", "RM", "0501"}))
        << "at most four characters; the record of H501, its key box too";
    EXPECT_TRUE(modulo->BtCanc()->isEnabled());

    Fuoco(0);
    // An unknown code keeps its typed case on screen and becomes Z404 when stored, in the key
    // column and in the code column. With no record stored yet, there is nothing to delete.
    Scrivi(0, "z404");
    EXPECT_EQ(Testi(), QStringList({"z404", "", "", ""})) << "a new record";
    EXPECT_TRUE(modulo->BtMem()->isEnabled());
    EXPECT_FALSE(modulo->BtCanc()->isEnabled());

    Scrivi(1, "Zagarolo");
    interazione.attendiDomanda("Vuoi salvare i cambiamenti?", true);
    QTest::mouseClick(modulo->BtMem(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(Campo("Z404", 0), "Z404");
    EXPECT_EQ(Campo("Z404", 1), "Z404");
    EXPECT_EQ(Campo("Z404", 2), "Zagarolo");
    EXPECT_TRUE(modulo->Dati(0)->hasFocus()) << "back to key entry";
    EXPECT_FALSE(modulo->BtMem()->isEnabled());
    EXPECT_EQ(Campo("H501", 2), "ROMA");
}

TEST_F(CodiciComuniTest, TornandoAllaChiaveOChiudendoSiChiedeDiSalvare) {
    Scrivi(0, "h501");
    Scrivi(1, "Roma Capitale");
    interazione.attendiDomanda("Vuoi salvare i cambiamenti?", false);
    Fuoco(0);
    EXPECT_EQ(interazione.errori(), QStringList());
    EXPECT_EQ(modulo->Testo(1), "Roma Capitale") << "No keeps the texts on screen";

    // Typing the key again reloads H501 and drops "Roma Capitale", which is why column 2 still
    // reads ROMA at the end.
    Scrivi(0, "h501");
    Fuoco(2);
    // No selectAll is needed: entering the box selects its text, so X replaces RM instead of being
    // added to it.
    QTest::keyClicks(modulo->Dati(2), "X");
    QTest::keyClick(modulo->Dati(2), Qt::Key_Tab);
    interazione.attendiDomanda("Vuoi salvare i cambiamenti?", true);
    QTest::keyClick(modulo->Dati(3), Qt::Key_Escape);
    EXPECT_FALSE(modulo->isVisible());
    EXPECT_EQ(Campo("H501", 3), "X");
    EXPECT_EQ(Campo("H501", 2), "ROMA");
}

// Another copy of the program stores the record shown, in the archive, through a connection of
// its own: the save keeps what it stored where the user changed nothing, and asks before it
// replaces what the user changed too.
TEST_F(CodiciComuniTest, IlSalvataggioTieneQuelloCheUnAltraCopiaHaMemorizzato) {
    Scrivi(0, "h501");
    // Runs after the form has read H501. Comune then differs on both sides and is asked about,
    // while Provincia, which the user left alone, keeps XX without a question.
    db::OpenDatabase(PercorsoArchivio(archivio.stato.CartellaProgramma))
        .Execute("UPDATE [Codici Comuni] SET Comune = 'ROMA A', Provincia = 'XX' "
                 "WHERE Chiave = 'H501'");
    Scrivi(1, "Roma C");
    interazione.attendiDomanda("Vuoi salvare i cambiamenti?", true);
    interazione.attendiDomanda(
        "Un'altra copia del programma ha cambiato il campo \"Comune\" dopo che questa finestra "
        "lo ha letto.\r\nValore dell'altra copia: \"ROMA A\".\r\nValore di questa finestra: "
        "\"Roma C\".\r\nSostituire il valore dell'altra copia con quello di questa finestra? "
        "Con Sì il valore dell'altra copia andrà perso; con No resta il suo e quello di questa "
        "finestra non viene memorizzato.",
        false);
    Fuoco(0);
    EXPECT_EQ(Campo("H501", 2), "ROMA A");
    EXPECT_EQ(Campo("H501", 3), "XX");
    EXPECT_EQ(modulo->Testo(1), "ROMA A") << "the form shows what is stored";
}

TEST_F(CodiciComuniTest, EscSenzaLasciareLaCasellaNonPerdeIlTesto) {
    Scrivi(0, "a001");
    // End drops the selection made on entering, so the typing is added to ABANO TERME. The box
    // still has the focus when Esc arrives, so the closing has to take in text that no leaving
    // step has handled.
    QTest::keyClick(modulo->Dati(1), Qt::Key_End);
    QTest::keyClicks(modulo->Dati(1), " NUOVA");
    interazione.attendiDomanda("Vuoi salvare i cambiamenti?", true);
    QTest::keyClick(modulo->Dati(1), Qt::Key_Escape);
    EXPECT_FALSE(modulo->isVisible());
    EXPECT_EQ(Campo("A001", 2), "ABANO TERME NUOVA");
}

TEST_F(CodiciComuniTest, F6ElencaICodiciEPassaQuelloScelto) {
    QStringList righe;
    bool nuovoVisibile = true;
    // Set up before F6 is pressed, since the key press does not return until the picker has
    // closed; what the callback sees is copied out for the checks that follow.
    auto timer = QuandoModale<F6>([&](F6* picker) {
        for (int i = 0; i < picker->Lista()->count(); ++i)
            righe.append(picker->Lista()->item(i)->text());
        nuovoVisibile = picker->Nuovo()->isVisible();
        picker->Lista()->setCurrentRow(1);
        QTest::keyClick(picker->Lista(), Qt::Key_Return);
    });
    QTest::keyClick(modulo->Dati(0), Qt::Key_F6);
    prova::Riattiva(modulo.get());
    EXPECT_EQ(righe, QStringList({"A001 - abano terme", "H501 - roma"}));
    EXPECT_FALSE(nuovoVisibile) << "check kind B";
    EXPECT_EQ(modulo->Testo(0), "H501");
    EXPECT_TRUE(modulo->Dati(0)->hasFocus());
    QTest::keyClick(modulo->Dati(0), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(modulo->Testo(1), "ROMA") << "leaving the key box loads the picked code";
    EXPECT_TRUE(modulo->Dati(1)->hasFocus()) << "Enter moves on";

    QTest::keyClick(modulo->Dati(1), Qt::Key_F6);
    EXPECT_EQ(modulo->Testo(1), "ROMA") << "no picker on a box without a look-up";
}

TEST_F(CodiciComuniTest, ConsultazioneMostra2000RigheERestituisceLaColonna1) {
    {
        db::Transazione transazione(*archivio.stato.DbArchivio);
        db::Recordset rs = archivio.stato.DbArchivio->OpenRecordset("Codici Comuni");
        for (int i = 0; i < 2100; ++i) {
            // The number is written in base 36 on three digits, so the codes fit in four
            // characters: 35 gives M00Z and 2099 gives M1MB. They sort after H501, so below the
            // header row 0 the list has A001 in row 1 and H501 in row 2.
            const QString codice = QStringLiteral("M%1").arg(i, 3, 36, QLatin1Char('0')).toUpper();
            rs.AddNew();
            rs.Fields(0).SetValue(codice);
            rs.Fields(1).SetValue(codice);
            rs.Fields(2).SetValue(QStringLiteral("Comune %1").arg(i));
            rs.Update();
        }
        transazione.Commit();
    }
    Scrivi(0, "a001");
    Scrivi(1, "Abano");
    int righe = 0;
    QString intestazione;
    auto timer = QuandoModale<FconsCOD>([&](FconsCOD* lista) {
        const ModelloGriglia& g = lista->Gri()->modello();
        righe = g.Rows();
        intestazione = g.TextMatrix(0, 1) + "|" + g.TextMatrix(0, 2);
        lista->Gri()->modello().setRow(2);
        QTest::keyClick(lista->Gri(), Qt::Key_Return);
    });
    interazione.attendiDomanda("Vuoi salvare i cambiamenti?", false);
    QTest::mouseClick(modulo->ConsCod(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(righe, 2001) << "a header row and 2000 rows";
    EXPECT_EQ(intestazione, "CODICE|COMUNE");
    EXPECT_EQ(Testi(), QStringList({"H501", "ROMA", "RM", "0501"}))
        << "the second row in key order, loaded";
    EXPECT_TRUE(modulo->BtCanc()->isEnabled());
    EXPECT_EQ(Campo("A001", 2), "ABANO TERME");
    EXPECT_EQ(interazione.attesePendenti(), 0);
}

// Stands outside the fixture, whose SetUp writes to this table and requires Carica to succeed.
// With the table gone, Carica reports the error, returns false and leaves slot 28 empty.
TEST(CodiciComuniSenzaTabella, MostraLErroreENonSiApre) {
    prova::ArchivioProva archivio;
    archivio.stato.DbArchivio->TableDefs().Delete("Codici Comuni");
    InterazioneScritta interazione;
    interazione.attendiMessaggio(
        "The following Error occurred:\r\n\r\n" +
        db::ErroreDb::Descrizione(db::ErroreDb::TabellaNonTrovata, "Codici Comuni") +
        "\r\nNumber: 3078");
    CodiciComuni modulo(archivio.stato, interazione, nullptr);
    EXPECT_FALSE(modulo.Carica());
    EXPECT_FALSE(archivio.stato.Tabelle[28].has_value());
    EXPECT_EQ(interazione.errori(), QStringList());
}

} // namespace
} // namespace gravo
