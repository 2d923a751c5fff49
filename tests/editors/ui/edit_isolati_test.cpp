/*
 * Drives the isolated vertices window with simulated keys and clicks over a scratch job, then
 * compares its grid and message box, and the table as sqlite3 reads it back, with the expected
 * rows. A test seeds the tables first and only then calls Apri, which loads the window from them.
 * Every question or message box is queued on the scripted ui, with its answer if it has one,
 * before the action that raises it. Job, ui and window belong to the fixture, so each test starts
 * from a fresh set.
 */
#include "editors/ui/edit_isolati.h"
#include "platform/griglia/griglia.h"
#include "platform/interazione/interazione_scritta.h"
#include "platform/modello_griglia/modello_griglia.h"
#include "support/finestra_attiva.h"
#include "support/lavoro_prova.h"
#include "support/strumento_sqlite3.h"

#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace gravo {
namespace {

class EditIsolatiTest : public ::testing::Test {
protected:
    EditIsolatiTest() : lavoro(QStringLiteral("R")) {
        lavoro.stato.CartellaProgramma = lavoro.cartella.cartellaProgramma();
        QDir().mkpath(lavoro.stato.CartellaProgramma);
        lavoro.stato.Tolleranza = 0.03f;
        lavoro.stato.Separatori = {u'.', u','};
        prova::AggiungiStazione(db(), "S1", {"1.5"});
    }
    // Whatever the scripted ui recorded as an error during the test fails it here, even when every
    // check in the body passed.
    void TearDown() override { EXPECT_EQ(ui.errori(), QStringList()); }
    db::Database& db() { return *lavoro.stato.DbLavoro; }
    void Apri() {
        editor = std::make_unique<EditIsolati>(lavoro.stato, ui, nullptr);
        ASSERT_TRUE(editor->Carica());
        editor->show();
        prova::Riattiva(editor.get());
        editor->Lavori()->setFocus();
    }
    ModelloGriglia& griglia() { return editor->Lavori()->modello(); }
    // Works as a user would: the first character goes to the grid, which opens the cell editor,
    // the others to the editor, and Return commits. For "1.45" the grid gets "1" and the editor
    // ".45". The text must not be empty, as its first character is taken unchecked.
    void Cella(int riga, int colonna, const QString& testo) {
        griglia().setRow(riga);
        griglia().setCol(colonna);
        QTest::keyClick(editor->Lavori(), testo.front().toLatin1());
        QTest::keyClicks(editor->TxtEdit(), testo.mid(1));
        QTest::keyClick(editor->TxtEdit(), Qt::Key_Return);
    }
    // A row typed cell by cell, empty texts skipped.
    void Riga(int riga, const QStringList& celle) {
        for (int c = 1; c <= celle.size(); ++c)
            if (!celle[c - 1].isEmpty())
                Cella(riga, c, celle[c - 1]);
    }
    QString Mess() const { return editor->Mess()->toPlainText(); }
    // Written in the layout of sqlite3's output, "|" between columns and one line a row, so a
    // query's result can be compared with it directly.
    QString Griglia() {
        QString testo;
        for (const QStringList& riga : RigheDati(griglia()))
            testo += riga.join('|') + '\n';
        return testo;
    }

    // Members are destroyed in reverse order, so the window goes before the ui and the job it was
    // built on; keep it last.
    prova::LavoroProva lavoro;
    InterazioneScritta ui;
    std::unique_ptr<EditIsolati> editor;
};

// Rows typed through the editor: the launching station found among the traverse stations
// whatever the case, or among the earlier vertices; a name found nowhere is said in a box and
// checked with height 0. The save gives the table the grid's rows.
TEST_F(EditIsolatiTest, RigheDigitateVerificateEMemorizzate) {
    Apri();
    EXPECT_EQ(editor->windowTitle(), "Immissione vertici isolati");
    EXPECT_EQ(griglia().TextMatrix(0, 3), "A_dist.rid");
    EXPECT_EQ(griglia().TextMatrix(0, 10), "I_disliv");
    EXPECT_EQ(Mess(), " 0 Vertici isolati letti");

    // The heights agree both ways: 1.5 + 1 - 1.3 = 1.2 going out, 1.45 - 1.35 - 1.3 = -1.2 coming
    // back. The distances differ by 0.01, within the tolerance of 0.03.
    Riga(1, {"s1", "1.3", "80", "1", "10", "V1", "1.45", "1.3", "80.01", "-1.35", "210"});
    EXPECT_EQ(Mess(), "") << "s1 is the traverse station S1, 1.5 high";
    QTest::mouseClick(editor->OpStaz(0), Qt::LeftButton);
    Riga(2, {"V1", "1.3", "50", "1.05", "", "V2", "1.5", "1.3", "50", "-1.4"});
    EXPECT_EQ(Mess(), "") << "V1 is 1.45 high";
    const int beep = ui.contaBeep(); // the checks of the half-typed rows

    ui.attendiMessaggio("Collegamento vertici isolati non verificato");
    Cella(2, 1, "X9"); // a name runs no check
    // With X9 at height 0 the way out gives 0 + 1.05 - 1.2 = -0.15 against -1.2 coming back: they
    // should cancel but leave 1.35, far beyond 0.03.
    Cella(2, 2, "1.2");
    EXPECT_TRUE(Mess().startsWith("ERRORE NEL DISLIVELLO - Letture tra le stazioni X9 e V2 - "))
        << Mess().toStdString();
    EXPECT_EQ(ui.contaBeep(), beep + 2) << "the box and the message";

    ui.attendiDomanda("Confermi aggiornamento vertici isolati?", true);
    QTest::mouseClick(editor->OpStaz(3), Qt::LeftButton);
    EXPECT_FALSE(editor->Modificato());
    EXPECT_EQ(prova::Sqlite3(lavoro.stato.PercorsoLavoro,
                             "SELECT Lanciato_da, A_H_Prisma, A_Distanza, \"A_Zh/Disl\", A_Azimut, "
                             "Vertice, H_Strum, I_H_Prisma, I_Distanza, \"I_Zh/Disl\", I_Azimut "
                             "FROM Vertici_isolati ORDER BY Chiave;"),
              Griglia());
    editor->close();
}

// The search pairs names whatever their case: the reading from S1 to V1 fills the A_ columns, the
// one from V1 to S1 the I_ columns, and the V1 record without a target gives the instrument height
// 1.450.
TEST_F(EditIsolatiTest, RicercaLettureDaiPuntiBattuti) {
    prova::AggiungiVerticeIsolato(db(), "s1", {}, "v1", "", {});
    prova::AggiungiLettura(db(), "S1", "V1", "", {"1.300", "117.112", "100.8052", "316.1022"});
    prova::AggiungiLettura(db(), "V1", "", "", {"1.450"});
    prova::AggiungiLettura(db(), "V1", "S1", "", {"1.300", "117.104", "99.3764", "88.9938"});
    Apri();
    ui.attendiDomanda("Confermi ricerca letture stazioni?", true);
    QTest::mouseClick(editor->Consultazione(), Qt::LeftButton);
    EXPECT_EQ(Griglia(), "s1|1.300|117.112|100.8052|316.1022|v1|1.450|1.300|117.104|99.3764|"
                         "88.9938\n");
    EXPECT_TRUE(editor->Modificato());
    EXPECT_EQ(Mess(), " 1 Vertici isolati letti") << "no check runs";
    ui.attendiDomanda("Confermi aggiornamento vertici isolati?", true);
    // Closing with unsaved changes asks first; the Yes queued above stores the row, which the
    // query then finds.
    editor->close();
    EXPECT_EQ(prova::Sqlite3(lavoro.stato.PercorsoLavoro,
                             "SELECT A_Distanza, H_Strum FROM Vertici_isolati;"),
              "117.112|1.450\n");
}

} // namespace
} // namespace gravo
