// The number cells of the survey grid editors take "," as the decimal point and store ".", as
// the program's number boxes do: a "," typed on the grid to start the edit, one typed into the
// floating box, one pasted into it, and the comma of a value that an older version stored as
// typed, once that value is edited in place and committed. What the save stores is read back
// with sqlite3.
#include "editors/core/edit_punti_dati.h"
#include "editors/ui/edit_isolati.h"
#include "editors/ui/edit_polig.h"
#include "editors/ui/edit_punti.h"
#include "platform/griglia/griglia.h"
#include "platform/interazione/interazione_scritta.h"
#include "platform/modello_griglia/modello_griglia.h"
#include "support/finestra_attiva.h"
#include "support/lavoro_prova.h"
#include "support/strumento_sqlite3.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace gravo {
namespace {

// One grid editor: the job's rows it opens on (four rows, the third's number cell holding
// "1,5" as an older version stored what was typed), the window, the number column typed into,
// the save's question and the query that reads that column back in row order.
struct EditorProva {
    const char* nome; // of the test

    std::function<void(db::Database&)> righe;
    std::function<std::unique_ptr<EditorCellaFinestra>(StatoProgramma&, Interazione&)> finestra;
    int colonna;
    const char* domanda;
    const char* colonnaMemorizzata;
};

std::unique_ptr<EditorCellaFinestra> Punti(StatoProgramma& stato, Interazione& ui, int tabella) {
    stato.TabellaSorgente = tabella;
    auto editor = std::make_unique<EditPunti>(stato, ui, nullptr, nullptr);
    EXPECT_TRUE(editor->Apri());
    return editor;
}

const EditorProva Editori[] = {
    {"Poligonale",
     [](db::Database& db) {
         for (const char* s : {"S1", "S2"})
             prova::AggiungiStazione(db, s, {});
         prova::AggiungiStazione(db, "S3", {"1,5"});
         prova::AggiungiStazione(db, "S4", {});
     },
     [](StatoProgramma& stato, Interazione& ui) -> std::unique_ptr<EditorCellaFinestra> {
         auto editor = std::make_unique<EditPolig>(stato, ui, nullptr);
         EXPECT_TRUE(editor->Carica());
         return editor;
     },
     2, "Confermi aggiornamento poligonale?", "SELECT H_Strum FROM Poligonale ORDER BY Chiave;"},
    {"Isolati",
     [](db::Database& db) {
         prova::AggiungiStazione(db, "S1", {"1.5"});
         for (const char* v : {"V1", "V2"})
             prova::AggiungiVerticeIsolato(db, "S1", {}, v, {}, {});
         prova::AggiungiVerticeIsolato(db, "S1", {}, "V3", "1,5", {});
         prova::AggiungiVerticeIsolato(db, "S1", {}, "V4", {}, {});
     },
     [](StatoProgramma& stato, Interazione& ui) -> std::unique_ptr<EditorCellaFinestra> {
         auto editor = std::make_unique<EditIsolati>(stato, ui, nullptr);
         EXPECT_TRUE(editor->Carica());
         return editor;
     },
     7, "Confermi aggiornamento vertici isolati?",
     "SELECT H_Strum FROM Vertici_isolati ORDER BY Chiave;"},
    {"Letture",
     [](db::Database& db) {
         prova::AggiungiLettura(db, "S1", {}, {}, {"1.6"});
         for (const char* p : {"P1", "P2"})
             prova::AggiungiLettura(db, "S1", p, {}, {});
         prova::AggiungiLettura(db, "S1", "P3", {}, {"1,5"});
         prova::AggiungiLettura(db, "S1", "P4", {}, {});
     },
     [](StatoProgramma& stato, Interazione& ui) { return Punti(stato, ui, TabellaLetture); }, 3,
     "Confermi memorizzazione modifiche?",
     "SELECT H_Prisma FROM Punti_battuti WHERE Punto <> '' ORDER BY Chiave;"},
    {"Coordinate",
     [](db::Database& db) {
         prova::AggiungiCoordinata(db, "C1");
         for (const char* p : {"Q1", "Q2"})
             prova::AggiungiCoordinata(db, "C1", p);
         prova::AggiungiCoordinata(db, "C1", "Q3", {"1,5"});
         prova::AggiungiCoordinata(db, "C1", "Q4");
     },
     [](StatoProgramma& stato, Interazione& ui) { return Punti(stato, ui, TabellaCoordinate); }, 2,
     "Confermi memorizzazione modifiche?",
     "SELECT Coordinata_X FROM Coordinate_punti WHERE Punto <> '' ORDER BY Chiave;"},
};

class CelleNumericheTest : public ::testing::TestWithParam<EditorProva> {
protected:
    CelleNumericheTest() : lavoro(QStringLiteral("R")) {
        lavoro.stato.CartellaProgramma = lavoro.cartella.cartellaProgramma();
        QDir().mkpath(lavoro.stato.CartellaProgramma);
        lavoro.stato.Tolleranza = 0.03f;
        lavoro.stato.Separatori = {u'.', u','};
    }
    void TearDown() override {
        if (editor && editor->isVisible())
            editor->close();
        EXPECT_EQ(ui.errori(), QStringList());
        EXPECT_EQ(ui.attesePendenti(), 0);
    }
    void Vai(int riga) {
        ModelloGriglia& griglia = editor->Lavori()->modello();
        griglia.setRow(riga);
        griglia.setCol(GetParam().colonna);
    }
    QString Memorizzata() {
        return prova::Sqlite3(lavoro.stato.PercorsoLavoro,
                              QString::fromLatin1(GetParam().colonnaMemorizzata))
            .value_or(QString());
    }

    prova::LavoroProva lavoro;
    InterazioneScritta ui;
    std::unique_ptr<EditorCellaFinestra> editor;
};

TEST_P(CelleNumericheTest, LaVirgolaDigitataOIncollataEMemorizzataColPunto) {
    const EditorProva& caso = GetParam();
    caso.righe(*lavoro.stato.DbLavoro);
    editor = caso.finestra(lavoro.stato, ui);
    ASSERT_TRUE(editor);
    editor->show();
    prova::Riattiva(editor.get());
    editor->Lavori()->setFocus();
    QLineEdit* box = editor->TxtEdit();

    // Typed on the grid, the edit starting with a digit: the box shows the point at once.
    Vai(1);
    QTest::keyClick(editor->Lavori(), '1');
    QTest::keyClicks(box, ",550");
    EXPECT_EQ(box->text(), "1.550");
    QTest::keyClick(box, Qt::Key_Return);
    // The edit started by the comma itself: the comma is not dropped, or ",5" would be 5.
    Vai(2);
    QTest::keyClick(editor->Lavori(), ',');
    QTest::keyClicks(box, "5");
    QTest::keyClick(box, Qt::Key_Return);
    // The old "1,5" edited in place (F2) and committed.
    Vai(3);
    QTest::keyClick(editor->Lavori(), Qt::Key_F2);
    ASSERT_TRUE(editor->InModifica());
    EXPECT_EQ(box->text(), "1,5");
    QTest::keyClicks(box, "5");
    QTest::keyClick(box, Qt::Key_Return);
    // Pasted into the box.
    Vai(4);
    QTest::keyClick(editor->Lavori(), Qt::Key_F2);
    QGuiApplication::clipboard()->setText("1,45");
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box->text(), "1.45");
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_FALSE(editor->InModifica());

    ui.attendiDomanda(QString::fromLatin1(caso.domanda), true);
    QTest::mouseClick(editor->OpStaz(3), Qt::LeftButton);
    EXPECT_EQ(Memorizzata(), "1.550\n.5\n1.55\n1.45\n");
    EXPECT_FALSE(editor->Modificato());
}

INSTANTIATE_TEST_SUITE_P(Editori, CelleNumericheTest, ::testing::ValuesIn(Editori),
                         [](const ::testing::TestParamInfo<EditorProva>& editore) {
                             return std::string(editore.param.nome);
                         });

} // namespace
} // namespace gravo
