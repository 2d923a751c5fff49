#include "app/core/mostra_errore.h"
#include "compute/core/lavoro_poligonale_prova.h"
#include "compute/core/listato_poligonale.h"
#include "editors/ui/edit_polig.h"
#include "platform/griglia/griglia.h"
#include "platform/ini/file_ini.h"
#include "platform/interazione/interazione_scritta.h"
#include "platform/modello_griglia/modello_griglia.h"
#include "support/finestra_attiva.h"
#include "support/lavoro_prova.h"
#include "support/strumento_sqlite3.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace gravo {
namespace {

using prova::LavoroProva;

// A job open in mode `modo`, the window over it, and what the user types.
class EditPoligTest : public ::testing::Test {
protected:
    EditPoligTest() : lavoro(QStringLiteral("R")) {
        lavoro.stato.CartellaProgramma = lavoro.cartella.cartellaProgramma();
        QDir().mkpath(lavoro.stato.CartellaProgramma);
        lavoro.stato.Tolleranza = 0.03f;
        lavoro.stato.Separatori = {u'.', u','};
    }
    void TearDown() override {
        EXPECT_TRUE(ui.errori().isEmpty()) << ui.errori().join('\n').toStdString();
    }
    db::Database& db() { return *lavoro.stato.DbLavoro; }
    EditPolig& Apri() {
        editor = std::make_unique<EditPolig>(lavoro.stato, ui, nullptr);
        EXPECT_TRUE(editor->Carica());
        editor->show();
        prova::Riattiva(editor.get());
        editor->Lavori()->setFocus();
        QCoreApplication::processEvents();
        return *editor;
    }
    ModelloGriglia& griglia() { return editor->Lavori()->modello(); }
    void Vai(int riga, int colonna) {
        griglia().setRow(riga);
        griglia().setCol(colonna);
    }
    // Types into the current cell, starting on the grid, and ends with `fine`.
    void Scrivi(const QString& testo, Qt::Key fine = Qt::Key_Return) {
        QTest::keyClick(editor->Lavori(), testo.front().toLatin1());
        QTest::keyClicks(editor->TxtEdit(), testo.mid(1));
        QTest::keyClick(editor->TxtEdit(), fine);
        QCoreApplication::processEvents();
    }
    void Cella(int riga, int colonna, const QString& testo) {
        Vai(riga, colonna);
        Scrivi(testo);
    }
    QString Mess() const { return editor->Mess()->toPlainText(); }
    // The table as sqlite3 reads it, one line a record without the key.
    QString Tabella() {
        return prova::Sqlite3(lavoro.stato.PercorsoLavoro,
                              "SELECT Vertice, H_Strum, I_H_Prisma, I_Distanza, \"I_Zh/Disl\", "
                              "I_Azimut, A_H_Prisma, A_Distanza, \"A_Zh/Disl\", A_Azimut "
                              "FROM Poligonale ORDER BY Chiave;")
            .value_or(QString());
    }
    QString Griglia() {
        QString testo;
        for (const QStringList& riga : RigheDati(griglia()))
            testo += riga.join('|') + '\n';
        return testo;
    }

    LavoroProva lavoro;
    InterazioneScritta ui;
    std::unique_ptr<EditPolig> editor;
};

// The editing shortcuts in a number cell, as the keyboard sends them (Ctrl with the key's
// control character): select all, copy, cut and undo act, and none beeps.
TEST_F(EditPoligTest, ScorciatoieNellaCellaNumerica) {
    prova::AggiungiStazione(db(), "S1", {"1.55"});
    Apri();
    Vai(1, 2);
    QTest::keyClick(editor->Lavori(), Qt::Key_F2);
    QLineEdit* cella = editor->TxtEdit();
    ASSERT_TRUE(editor->InModifica());
    const auto conControl = [cella](Qt::Key tasto) {
        const QString testo(QChar(static_cast<char16_t>(tasto - Qt::Key_A + 1)));
        QKeyEvent premuto(QEvent::KeyPress, tasto, Qt::ControlModifier, testo);
        QCoreApplication::sendEvent(cella, &premuto);
        QKeyEvent rilasciato(QEvent::KeyRelease, tasto, Qt::ControlModifier, testo);
        QCoreApplication::sendEvent(cella, &rilasciato);
    };
    QTest::keyClicks(cella, "2,5");
    EXPECT_EQ(cella->text(), "1.5525") << "a second decimal point refused";
    conControl(Qt::Key_A);
    EXPECT_EQ(cella->selectedText(), cella->text());
    conControl(Qt::Key_C);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "1.5525");
    conControl(Qt::Key_X);
    EXPECT_EQ(cella->text(), "");
    conControl(Qt::Key_Z);
    EXPECT_EQ(cella->text(), "1.5525");
    EXPECT_EQ(ui.contaBeep(), 1) << "only the comma after the point";
    QTest::keyClick(cella, Qt::Key_Escape);
}

TEST_F(EditPoligTest, ApreLaTabellaConIntestazioniEConteggio) {
    prova::AggiungiStazione(db(), "S1", {"1.55"});
    prova::AggiungiStazione(db(), "S2", {"1.48", "1.3"});
    Apri();
    EXPECT_EQ(editor->windowTitle(), "Immissione Poligonale");
    EXPECT_EQ(griglia().TextMatrix(0, 4), "I_dist.rid");
    EXPECT_EQ(griglia().TextMatrix(0, 9), "A_disliv");
    EXPECT_EQ(griglia().TextMatrix(2, 0), "2");
    EXPECT_EQ(griglia().TextMatrix(2, 3), "1.3");
    EXPECT_EQ(Mess(), " 2 Stazioni lette");
    EXPECT_FALSE(editor->Modificato());

    editor->close();
    db().Execute("DELETE FROM Poligonale");
    Apri();
    EXPECT_EQ(griglia().Rows(), 2);
    EXPECT_EQ(griglia().TextMatrix(1, 0), "1");
    EXPECT_EQ(Mess(), " 0 Stazioni lette");
}

// Typing on the grid: the key filter of a numeric cell, Esc cancelling, Enter, Up and Down
// committing, closed cells refusing keys but not a double click.
TEST_F(EditPoligTest, TastiDellEditorDiCella) {
    prova::AggiungiStazione(db(), "S1", {"1.55"});
    prova::AggiungiStazione(db(), "S2", {"1.48"});
    prova::AggiungiStazione(db(), "S3", {"1.50"});
    Apri();

    Vai(2, 2);
    QTest::keyClick(editor->Lavori(), 'a');
    EXPECT_TRUE(editor->InModifica()) << "a letter opens the editor";
    EXPECT_EQ(editor->TxtEdit()->text(), "");
    EXPECT_EQ(ui.contaBeep(), 0) << "without a beep";
    QTest::keyClicks(editor->TxtEdit(), "1-2-.5.x");
    EXPECT_EQ(editor->TxtEdit()->text(), "12.5");
    EXPECT_EQ(ui.contaBeep(), 4) << "each \"-\" after a digit, second \".\", a letter";
    QTest::keyClick(editor->TxtEdit(), Qt::Key_Home);
    QTest::keyClick(editor->TxtEdit(), '-');
    EXPECT_EQ(editor->TxtEdit()->text(), "-12.5") << "the sign at the start";
    EXPECT_EQ(ui.contaBeep(), 4);
    QTest::keyClick(editor->TxtEdit(), Qt::Key_Escape);
    EXPECT_FALSE(editor->InModifica());
    EXPECT_TRUE(editor->isVisible()) << "Esc while editing only cancels";
    EXPECT_EQ(griglia().TextMatrix(2, 2), "1.48");
    EXPECT_FALSE(editor->Modificato());

    Scrivi("1.48"); // the same text: no change
    EXPECT_FALSE(editor->Modificato());
    EXPECT_EQ(Mess(), " 3 Stazioni lette") << "no check without a change";

    Vai(2, 2);
    Scrivi("1.6", Qt::Key_Down);
    EXPECT_EQ(griglia().TextMatrix(2, 2), "1.6");
    EXPECT_EQ(griglia().Row(), 3);
    EXPECT_TRUE(editor->Modificato());
    Scrivi("1.7", Qt::Key_Up);
    EXPECT_EQ(griglia().TextMatrix(3, 2), "1.7");
    EXPECT_EQ(griglia().Row(), 2);

    // F2 edits the cell's text with the caret at its end.
    Vai(1, 1);
    QTest::keyClick(editor->Lavori(), Qt::Key_F2);
    EXPECT_EQ(editor->TxtEdit()->text(), "S1");
    QTest::keyClicks(editor->TxtEdit(), "bis");
    QTest::keyClick(editor->TxtEdit(), Qt::Key_Return);
    EXPECT_EQ(griglia().TextMatrix(1, 1), "S1bis");

    // Closed cells: first station's back readings, last station's fore readings. A key or F2
    // there beeps and the message box says why; Enter only stays.
    const struct {
        int riga;
        int colonna;
        const char* perche;
    } chiuse[] = {
        {1, 4, "La prima stazione non ha letture indietro: nessuna stazione la precede."},
        {3, 8, "L'ultima stazione non ha letture avanti: nessuna stazione la segue."},
    };
    for (const auto& [riga, colonna, perche] : chiuse) {
        Vai(riga, colonna);
        const int beep = ui.contaBeep();
        QTest::keyClick(editor->Lavori(), '5');
        QTest::keyClick(editor->Lavori(), Qt::Key_F2);
        QTest::keyClick(editor->Lavori(), Qt::Key_Return);
        EXPECT_FALSE(editor->InModifica());
        EXPECT_EQ(ui.contaBeep(), beep + 2);
        EXPECT_EQ(Mess(), perche);
        EXPECT_EQ(griglia().Col(), colonna) << "not even Enter moves";
        const QRect cella = editor->Lavori()->rettangoloCella(riga, colonna);
        QTest::mouseDClick(editor->Lavori()->viewport(), Qt::LeftButton, {},
                           cella.center() - editor->Lavori()->viewport()->pos());
        EXPECT_TRUE(editor->InModifica()) << "a double click opens every cell";
        QTest::keyClicks(editor->TxtEdit(), "7");
        QTest::keyClick(editor->TxtEdit(), Qt::Key_Return);
        EXPECT_EQ(griglia().TextMatrix(riga, colonna), "7");
    }

    // Enter on the grid moves on, to column 1 of the next row after the last column.
    Vai(2, 10);
    QTest::keyClick(editor->Lavori(), Qt::Key_Return);
    EXPECT_EQ(griglia().Row(), 3);
    EXPECT_EQ(griglia().Col(), 1);
}

// A traverse of one station: every reading cell is closed, and a typed value is not dropped
// in silence: a beep and the reason in the message box. The name and height still take typing.
TEST_F(EditPoligTest, UnaSolaStazioneDiceFinoAQuandoLeLettureSonoChiuse) {
    prova::AggiungiStazione(db(), "S1", {"1.55"});
    Apri();
    ASSERT_EQ(griglia().Rows(), 2);
    for (int colonna = 3; colonna <= 10; ++colonna) {
        SCOPED_TRACE(colonna);
        Vai(1, colonna);
        editor->Mess()->clear();
        const int beep = ui.contaBeep();
        QTest::keyClick(editor->Lavori(), '5');
        EXPECT_FALSE(editor->InModifica());
        EXPECT_EQ(griglia().TextMatrix(1, colonna), "");
        EXPECT_EQ(ui.contaBeep(), beep + 1);
        EXPECT_EQ(Mess(), "Con una sola stazione non ci sono letture: la prima stazione non ha "
                          "letture indietro e l'ultima non ha letture avanti. Aggiungere le "
                          "altre stazioni della poligonale.");
    }
    const int beep = ui.contaBeep();
    Cella(1, 2, "1.6");
    EXPECT_EQ(griglia().TextMatrix(1, 2), "1.6");
    EXPECT_EQ(ui.contaBeep(), beep);
    EXPECT_TRUE(editor->Modificato());
}

// A number cell takes only a number, however the text reaches it: a refused commit names
// row and column and leaves the text in the box on its cell, also when another cell was
// clicked; a paste (Shift+Insert, Ctrl+V) is refused whole or taken without thousands
// separators; a number the table held wrong stops the save.
TEST_F(EditPoligTest, SoloNumeriNelleCelleNumeriche) {
    prova::AggiungiStazione(db(), "S1", {"1.55"});
    prova::AggiungiStazione(db(), "S2", {"1.48"});
    Apri();
    const QString rifiutato = "Riga 2, colonna \"H.strum.\": \"-.\" non è un numero.";

    Vai(2, 2);
    ui.attendiMessaggio(rifiutato);
    Scrivi("-.");
    EXPECT_TRUE(editor->InModifica()) << "the box stays open on its cell";
    EXPECT_EQ(editor->TxtEdit()->text(), "-.");
    EXPECT_EQ(griglia().TextMatrix(2, 2), "1.48");
    EXPECT_FALSE(editor->Modificato());

    ui.attendiMessaggio(rifiutato);
    const QRect altra = editor->Lavori()->rettangoloCella(1, 3);
    QTest::mouseClick(editor->Lavori()->viewport(), Qt::LeftButton, {},
                      altra.center() - editor->Lavori()->viewport()->pos());
    QCoreApplication::processEvents();
    EXPECT_TRUE(editor->InModifica());
    EXPECT_EQ(griglia().Row(), 2);
    EXPECT_EQ(griglia().Col(), 2);
    EXPECT_EQ(griglia().TextMatrix(2, 2), "1.48");

    editor->TxtEdit()->clear();
    QGuiApplication::clipboard()->setText("1.234,5\r\n");
    QTest::keyClick(editor->TxtEdit(), Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(editor->TxtEdit()->text(), "1234.5") << "the decimal comma as the point";
    QGuiApplication::clipboard()->setText("-");
    ui.attendiMessaggio("Riga 2, colonna \"H.strum.\": \"-\" non è un numero.");
    QTest::keyClick(editor->TxtEdit(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(editor->TxtEdit()->text(), "1234.5") << "\"1234.5-\" refused whole";
    QTest::keyClick(editor->TxtEdit(), Qt::Key_Return);
    EXPECT_EQ(griglia().TextMatrix(2, 2), "1234.5");

    db().Execute("UPDATE Poligonale SET A_Distanza = '.' WHERE Vertice = 'S1'");
    ui.attendiDomanda("Confermi aggiornamento poligonale?", false);
    editor->close();
    Apri();
    Cella(2, 2, "1.5");
    const QString prima = Tabella();
    ui.attendiDomanda("Confermi aggiornamento poligonale?", true);
    ui.attendiMessaggio("Riga 1, colonna \"A_dist.rid\": \".\" non è un numero. Nulla è stato "
                        "memorizzato.");
    QTest::mouseClick(editor->OpStaz(3), Qt::LeftButton);
    EXPECT_EQ(Tabella(), prima);
    EXPECT_TRUE(editor->Modificato());
    ui.attendiDomanda("Confermi aggiornamento poligonale?", false);
    editor->close();
}

// A leg beyond the tolerance, in either mode, says so in the message box with a beep.
class EditPoligModoTest : public EditPoligTest,
                          public ::testing::WithParamInterface<const char*> {};

TEST_P(EditPoligModoTest, LatoFuoriTolleranzaNelMessaggio) {
    const bool modoI = QString::fromLatin1(GetParam()) == "I";
    lavoro.stato.ModoCalcolo = GetParam();
    prova::AggiungiStazione(db(), "S1", {"1.5", "", "", "", "", "1.5", "100", modoI ? "100" : "0"});
    prova::AggiungiStazione(db(), "S2", {"1.5", "1.5", "100.01", ""});
    Apri();
    Cella(2, 5, modoI ? "100" : "0");
    EXPECT_EQ(Mess(), "");
    EXPECT_EQ(ui.contaBeep(), 0);
    Cella(2, 5, modoI ? "99.9" : "0.1571");
    EXPECT_EQ(Mess(), QStringLiteral("ERRORE NEL DISLIVELLO - Letture tra le stazioni S1 e S2 - "
                                     "differenza =0.1571\n"));
    EXPECT_EQ(ui.contaBeep(), 1);
    Cella(2, 1, "S2X");
    EXPECT_EQ(Mess().left(5), "ERROR") << "a name runs no check";
    Cella(2, 4, "100.05");
    // In mode "I" the longer slope distance also raises the height difference.
    EXPECT_EQ(Mess(), QStringLiteral("ERRORE NEL DISLIVELLO - Letture tra le stazioni S1 e S2X - "
                                     "differenza =") +
                          (modoI ? "0.1572" : "0.1571") +
                          "\nERRORE NELLA DISTANZA - Letture tra le stazioni S1 e S2X - "
                          "differenza =" +
                          (modoI ? "0.0499" : "0.0500"))
        << Mess().toStdString();
    EXPECT_EQ(ui.contaBeep(), 2);
}
INSTANTIATE_TEST_SUITE_P(Modi, EditPoligModoTest, ::testing::Values("I", "R"));

// Row commands, then the save: the table read by sqlite3 is the grid; the keys are reused.
TEST_F(EditPoligTest, ComandiDiRigaEMemorizza) {
    prova::AggiungiStazione(db(), "S1", {"1.55"});
    prova::AggiungiStazione(db(), "S2", {"1.48"});
    prova::AggiungiStazione(db(), "S3", {"1.50"});
    Apri();
    Vai(2, 2);
    QTest::keyClick(editor->Lavori(), '9'); // an edit left open: the command commits it
    QTest::mouseClick(editor->OpStaz(1), Qt::LeftButton); // Inserisci before S2
    EXPECT_EQ(griglia().TextMatrix(3, 2), "9");
    EXPECT_EQ(griglia().Row(), 2);
    Cella(2, 1, "N1");
    QTest::mouseClick(editor->OpStaz(0), Qt::LeftButton); // Aggiungi
    Cella(5, 1, "N2");
    ui.attendiDomanda("Confermi eliminazione riga 4?", false);
    Vai(4, 3);
    QTest::mouseClick(editor->OpStaz(2), Qt::LeftButton);
    EXPECT_EQ(griglia().Rows(), 6);
    ui.attendiDomanda("Confermi eliminazione riga 4?", true);
    QTest::mouseClick(editor->OpStaz(2), Qt::LeftButton); // S3 goes
    EXPECT_EQ(griglia().TextMatrix(4, 0), "4");
    EXPECT_EQ(griglia().TextMatrix(4, 1), "N2");
    EXPECT_EQ(Griglia(), "S1|1.55||||||||\nN1|||||||||\nS2|9||||||||\nN2|||||||||\n");

    ui.attendiDomanda("Confermi aggiornamento poligonale?", false);
    QTest::mouseClick(editor->OpStaz(3), Qt::LeftButton);
    EXPECT_EQ(Tabella(), "S1|1.55||||||||\nS2|1.48||||||||\nS3|1.50||||||||\n");
    EXPECT_TRUE(editor->Modificato());

    ui.attendiDomanda("Confermi aggiornamento poligonale?", true);
    QTest::mouseClick(editor->OpStaz(3), Qt::LeftButton);
    EXPECT_EQ(Tabella(), Griglia());
    EXPECT_FALSE(editor->Modificato());
    EXPECT_EQ(griglia().Row(), 4) << "the save puts the current cell back";
    EXPECT_EQ(prova::Sqlite3(lavoro.stato.PercorsoLavoro, "SELECT Chiave FROM Poligonale;"),
              "1\n2\n3\n4\n");
}

// A station that another command adds while the grid is open, kept by "Memorizzare comunque",
// stays as that command wrote it through every later save: each writes only the grid's rows.
TEST_F(EditPoligTest, UnaStazioneAggiuntaAltroveRestaDopoOgniSalvataggio) {
    prova::AggiungiStazione(db(), "S1", {"1.55"});
    prova::AggiungiStazione(db(), "S2", {"1.48"});
    Apri();
    Cella(1, 2, "1.60");
    prova::AggiungiStazione(db(), "S9", {"1.70"});
    ui.attendiDomanda("Confermi aggiornamento poligonale?", true);
    ui.attendiDomanda("Dopo il caricamento nella finestra sono state aggiunte, modificate o "
                      "cancellate righe della poligonale, da un'altra copia del programma o da "
                      "un altro comando.\r\nRicaricarle? Con Sì le modifiche di questa "
                      "finestra non memorizzate andranno perse; con No si può memorizzarle "
                      "comunque.",
                      false);
    ui.attendiDomanda("Memorizzare comunque le righe della finestra?\r\nCon Sì le righe "
                      "caricate sono riscritte come sono nella finestra: le modifiche di "
                      "un'altra copia del programma a queste righe andranno perse; le righe "
                      "aggiunte nel frattempo restano. Con No nulla viene memorizzato e le "
                      "modifiche della finestra restano da memorizzare.",
                      true);
    QTest::mouseClick(editor->OpStaz(3), Qt::LeftButton);
    EXPECT_EQ(Tabella(), "S1|1.60||||||||\nS2|1.48||||||||\nS9|1.70||||||||\n");

    Cella(2, 2, "1.49");
    ui.attendiDomanda("Confermi aggiornamento poligonale?", true);
    QTest::mouseClick(editor->OpStaz(3), Qt::LeftButton);
    EXPECT_EQ(Tabella(), "S1|1.60||||||||\nS2|1.49||||||||\nS9|1.70||||||||\n");

    QTest::mouseClick(editor->OpStaz(0), Qt::LeftButton); // Aggiungi
    Cella(3, 1, "N1");
    ui.attendiDomanda("Confermi aggiornamento poligonale?", true);
    QTest::mouseClick(editor->OpStaz(3), Qt::LeftButton);
    EXPECT_EQ(Tabella(), "S1|1.60||||||||\nS2|1.49||||||||\nS9|1.70||||||||\nN1|||||||||\n");
    EXPECT_EQ(Griglia(), "S1|1.60||||||||\nS2|1.49||||||||\nN1|||||||||\n");
    EXPECT_FALSE(editor->Modificato());
}

// Closing after a change: one question; No writes nothing but the geometry and the widths;
// a save that fails keeps the window open and the table byte for byte as it was.
TEST_F(EditPoligTest, ChiusuraConDomandaESalvataggioFallito) {
    prova::AggiungiStazione(db(), "S1", {"1.55"});
    prova::AggiungiStazione(db(), "S2", {"1.48"});
    db().Execute("CREATE TEMP TRIGGER rotto BEFORE INSERT ON main.\"Poligonale\" "
                 "WHEN NEW.\"Vertice\" = 'ROTTO' BEGIN SELECT RAISE(ABORT, 'rifiutato'); END");
    const auto prima = prova::Sqlite3(lavoro.stato.PercorsoLavoro, ".dump Poligonale");
    Apri();
    QTest::mouseClick(editor->OpStaz(0), Qt::LeftButton);
    Cella(3, 1, "ROTTO");
    ui.attendiDomanda("Confermi aggiornamento poligonale?", true);
    ui.attendiMessaggio(TestoErrore(3000, "Errore del motore di database. (SQLite: rifiutato)"));
    QTest::mouseClick(editor->BtUscita(), Qt::LeftButton);
    EXPECT_TRUE(editor->isVisible()) << "the rows stay on screen";
    EXPECT_EQ(prova::Sqlite3(lavoro.stato.PercorsoLavoro, ".dump Poligonale"), prima);
    EXPECT_TRUE(editor->Modificato());

    ui.attendiDomanda("Confermi aggiornamento poligonale?", false);
    QTest::keyClick(editor->Lavori(), Qt::Key_Escape);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(prova::Sqlite3(lavoro.stato.PercorsoLavoro, ".dump Poligonale"), prima);
    for (const char* chiave : {"Stato=0", "Altezza=", "Larghezza=", "Colonna0=", "Colonna10="})
        EXPECT_TRUE(lavoro.cartella.leggi("programma/GRAVO.INI").contains(chiave)) << chiave;
}

TEST_F(EditPoligTest, RicercaLettureRiempieLeRighe) {
    prova::AggiungiStazione(db(), "s1", {});
    prova::AggiungiStazione(db(), "S2", {"9.9"});
    prova::AggiungiLettura(db(), "S1", "", "", {"1.550"});
    prova::AggiungiLettura(db(), "S1", "S2", "", {"1.300", "187.786", "99.3042", "333.5984"});
    prova::AggiungiLettura(db(), "S2", "S1", "", {"1.300", "187.792", "100.8417", "239.1648"});
    Apri();
    ui.attendiDomanda("Confermi ricerca letture stazioni?", true);
    QTest::mouseClick(editor->Consultazione(), Qt::LeftButton);
    EXPECT_EQ(Griglia(), "s1|1.550|||||1.300|187.786|99.3042|333.5984\n"
                         "S2|9.9|1.300|187.792|100.8417|239.1648||||\n");
    EXPECT_TRUE(editor->Modificato());
    EXPECT_EQ(Mess(), " 2 Stazioni lette") << "no check runs";
    ui.attendiDomanda("Confermi aggiornamento poligonale?", false);
    editor->close();
}

// The fixture traverse typed through the window gives the listing of the same rows stored
// directly.
TEST_F(EditPoligTest, PoligonaleDigitataStessoListato) {
    lavoro.stato.ModoCalcolo = "I";
    lavoro.stato.NomeLavoro = "LAVORO";
    prova::ScriviLavoroPoligonale(db());
    const auto attese = LeggiRigheTabella(db(), "Poligonale", 10);
    const auto riferimento = ScriviListatoPoligonale(lavoro.stato, ui);
    ASSERT_TRUE(riferimento);
    const QByteArray listato = lavoro.cartella.leggi("LAVORO.out");
    ASSERT_TRUE(listato.startsWith("POLIGONALE COMPENSATA"));
    QFile::remove(*riferimento);

    db().Execute("DELETE FROM Poligonale");
    Apri();
    // The rows first: a single row is also the last, whose fore readings take no typing.
    for (size_t r = 1; r < attese.size(); ++r)
        QTest::mouseClick(editor->OpStaz(0), Qt::LeftButton);
    for (size_t r = 0; r < attese.size(); ++r) {
        for (int c = 1; c <= 10; ++c)
            if (!attese[r][c - 1].isEmpty())
                Cella(static_cast<int>(r) + 1, c, attese[r][c - 1]);
    }
    ui.attendiDomanda("Confermi aggiornamento poligonale?", true);
    QTest::mouseClick(editor->OpStaz(3), Qt::LeftButton);
    editor->close();
    ASSERT_TRUE(ScriviListatoPoligonale(lavoro.stato, ui));
    EXPECT_EQ(lavoro.cartella.leggi("LAVORO.out"), listato);
}

// The window takes its state and column widths from its settings section; closed maximised it
// writes the state and the widths but keeps the last normal size.
TEST_F(EditPoligTest, GeometriaEColonneDalFileImpostazioni) {
    const QString ini = lavoro.stato.FileIni();
    ScriviIni("Poligonale", "Stato", ini, "2");
    ScriviIni("Poligonale", "Altezza", ini, "5000");
    ScriviIni("Poligonale", "Colonna1", ini, "2400");
    ApriEditPolig(lavoro.stato, ui, nullptr);
    auto* aperto = EditorAperto<EditPolig>(nullptr);
    ASSERT_NE(aperto, nullptr);
    EXPECT_TRUE(aperto->isMaximized());
    EXPECT_EQ(aperto->Lavori()->modello().ColWidth(1), 2400);
    ApriEditPolig(lavoro.stato, ui, nullptr); // brought to the front, not opened twice
    EXPECT_EQ(EditorAperto<EditPolig>(nullptr), aperto);
    EXPECT_TRUE(aperto->isMaximized()) << "and left maximised";
    QPointer<EditPolig> finestra(aperto);
    aperto->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(finestra.isNull()) << "the window goes when it closes";
    EXPECT_EQ(LeggiIni("Poligonale", "Stato", ini), "2");
    EXPECT_EQ(LeggiIni("Poligonale", "Altezza", ini), "5000");
    EXPECT_EQ(LeggiIni("Poligonale", "Colonna1", ini), "2400");
    EXPECT_TRUE(LeggiIni("Poligonale", "Colonna10", ini).has_value());
}

} // namespace
} // namespace gravo
