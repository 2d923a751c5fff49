#include "editors/core/edit_punti_dati.h"
#include "editors/ui/edit_punti.h"
#include "platform/griglia/griglia.h"
#include "platform/interazione/interazione_scritta.h"
#include "platform/modello_griglia/modello_griglia.h"
#include "support/finestra_attiva.h"
#include "support/lavoro_prova.h"
#include "support/strumento_sqlite3.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace gravo {
namespace {

class EditPuntiTest : public ::testing::Test {
protected:
    EditPuntiTest() : lavoro(QStringLiteral("R")) {
        lavoro.stato.CartellaProgramma = lavoro.cartella.cartellaProgramma();
        QDir().mkpath(lavoro.stato.CartellaProgramma);
        prova::AggiungiStazione(db(), "S1", {"1.5"});
        prova::AggiungiStazione(db(), "12", {"1.5"});
        prova::AggiungiLettura(db(), "S1", "P1", "spigolo", {"1.3", "20", "1.1", "100"});
        prova::AggiungiCoordinata(db(), "C1");
    }
    void TearDown() override {
        for (auto& editor : editori)
            if (editor->isVisible()) {
                if (editor->Modificato())
                    ui.attendiDomanda("Confermi memorizzazione modifiche?", false);
                editor->close();
            }
        EXPECT_EQ(ui.errori(), QStringList());
        EXPECT_EQ(ui.attesePendenti(), 0);
    }
    db::Database& db() { return *lavoro.stato.DbLavoro; }
    EditPunti* Apri(int tabella) {
        lavoro.stato.TabellaSorgente = tabella;
        editori.push_back(std::make_unique<EditPunti>(lavoro.stato, ui, nullptr, nullptr));
        EditPunti* editor = editori.back().get();
        EXPECT_TRUE(editor->Apri());
        editor->show();
        prova::Riattiva(editor);
        editor->Lavori()->setFocus();
        return editor;
    }
    static ModelloGriglia& Griglia(EditPunti* e) { return e->Lavori()->modello(); }
    static void Cella(EditPunti* e, int riga, int colonna, const QString& testo) {
        Griglia(e).setRow(riga);
        Griglia(e).setCol(colonna);
        QTest::keyClick(e->Lavori(), testo.front().toLatin1());
        QTest::keyClicks(e->TxtEdit(), testo.mid(1));
        QTest::keyClick(e->TxtEdit(), Qt::Key_Return);
    }
    static QStringList Nomi(EditPunti* e) {
        QStringList nomi;
        for (const QStringList& riga : RigheDati(Griglia(e)))
            nomi.append(riga.value(0));
        return nomi;
    }
    QString Tabella(const char* sql) {
        return prova::Sqlite3(lavoro.stato.PercorsoLavoro, QString::fromLatin1(sql))
            .value_or(QString());
    }
    void Memorizza(EditPunti* e) {
        ui.attendiDomanda("Confermi memorizzazione modifiche?", true);
        QTest::mouseClick(e->OpStaz(3), Qt::LeftButton);
    }

    prova::LavoroProva lavoro;
    InterazioneScritta ui;
    std::vector<std::unique_ptr<EditPunti>> editori;
};

constexpr auto Letture = "SELECT * FROM Punti_battuti ORDER BY Chiave;";
constexpr auto Coordinate = "SELECT * FROM Coordinate_punti ORDER BY Chiave;";

// Each window keeps the table it opened on, whichever was opened last.
TEST_F(EditPuntiTest, DueFinestreOgnunaSullaPropriaTabella) {
    EditPunti* letture = Apri(TabellaLetture);
    EditPunti* coordinate = Apri(TabellaCoordinate);
    EXPECT_EQ(letture->windowTitle(), "Immissione Punti Battuti");
    EXPECT_EQ(Griglia(letture).TextMatrix(0, 4), "dist.rid");
    EXPECT_EQ(Griglia(letture).TextMatrix(0, 5), "disliv");
    QStringList stazioni;
    for (int i = 0; i < letture->Stazione()->count(); ++i)
        stazioni.append(letture->Stazione()->itemText(i));
    EXPECT_EQ(stazioni, QStringList({"12", "S1"}));
    EXPECT_EQ(letture->StazioneCorrente(), "12") << "the first of the sorted list";
    letture->CambiaStazione("S1");
    EXPECT_EQ(RigheDati(Griglia(letture)).front(),
              QStringList({"P1", "spigolo", "1.3", "20", "1.1", "100"}));
    ASSERT_EQ(coordinate->Stazione()->count(), 1) << "only stations with a row of their own";
    EXPECT_EQ(Griglia(coordinate).Cols(), 4);

    const QString primaCoordinate = Tabella(Coordinate);
    Cella(letture, 1, 2, "muro");
    Memorizza(letture);
    EXPECT_EQ(Tabella(Coordinate), primaCoordinate);
    EXPECT_EQ(Tabella("SELECT Descrizione FROM Punti_battuti;"), "muro\n");

    const QString primaLetture = Tabella(Letture);
    Cella(coordinate, 1, 1, "Q1");
    Cella(coordinate, 1, 2, "10.5");
    Cella(coordinate, 1, 3, "20");
    Memorizza(coordinate);
    EXPECT_EQ(Tabella(Letture), primaLetture);
    EXPECT_EQ(Tabella("SELECT Vertice, Punto, Coordinata_X, Coordinata_Y, Correzione FROM "
                      "Coordinate_punti WHERE Punto <> '';"),
              "C1|Q1|10.5|20|\n");
}

// A, "a " and A: the save marks the repeats and stores three keys; the grid keeps the marks.
TEST_F(EditPuntiTest, RipetutiMarcatiAllaMemorizzazione) {
    prova::AggiungiLettura(db(), "S1", "", "", {"1.5"});
    EditPunti* e = Apri(TabellaLetture);
    e->CambiaStazione("S1");
    QTest::mouseClick(e->OpStaz(0), Qt::LeftButton);
    QTest::mouseClick(e->OpStaz(0), Qt::LeftButton);
    QTest::mouseClick(e->OpStaz(0), Qt::LeftButton);
    Cella(e, 1, 1, "A");
    Cella(e, 2, 1, "a ");
    Cella(e, 3, 1, "A");
    EXPECT_EQ(Nomi(e), QStringList({"A", "a ", "A", ""}));
    Memorizza(e);
    EXPECT_FALSE(e->Modificato());
    EXPECT_EQ(Nomi(e), QStringList({"A", "A*", "A**", ""}));
    EXPECT_EQ(Tabella("SELECT rtrim(Chiave), Punto FROM Punti_battuti ORDER BY Chiave;"),
              "S1|\n"
              "S1              A|A\n"
              "S1              A*|A*\n"
              "S1              A**|A**\n")
        << "P1, overwritten in row 1, is gone; the station's own row stays";
}

// A name that a mark takes to 17 characters would share the key of its first occurrence:
// refused with a message, nothing written, the grid still changed.
TEST_F(EditPuntiTest, ChiaveUgualeRifiutata) {
    EditPunti* e = Apri(TabellaLetture);
    e->CambiaStazione("S1");
    const QString prima = Tabella(Letture);
    Cella(e, 1, 1, "ABCDEFGHIJKLMNOP");
    QTest::mouseClick(e->OpStaz(0), Qt::LeftButton);
    Cella(e, 2, 1, "ABCDEFGHIJKLMNOP");
    ui.attendiDomanda("Confermi memorizzazione modifiche?", true);
    ui.attendiMessaggio("Riga 2: il punto \"ABCDEFGHIJKLMNOP*\" avrebbe la stessa chiave della "
                        "riga 1 (i nomi dei punti contano fino a 16 caratteri). Correggere il "
                        "nome prima di memorizzare.");
    QTest::mouseClick(e->OpStaz(3), Qt::LeftButton);
    EXPECT_TRUE(e->Modificato());
    EXPECT_EQ(Tabella(Letture), prima);
}

// Picking another station saves the changed grid under the station it showed.
TEST_F(EditPuntiTest, CambioStazioneMemorizzaQuellaLasciata) {
    EditPunti* e = Apri(TabellaLetture);
    e->CambiaStazione("S1");
    Cella(e, 1, 3, "1.7");
    ui.attendiDomanda("Confermi memorizzazione modifiche?", true);
    e->CambiaStazione("12");
    EXPECT_EQ(e->StazioneCorrente(), "12");
    EXPECT_EQ(e->Stazione()->currentText(), "12");
    EXPECT_EQ(Nomi(e), QStringList({""}));
    EXPECT_FALSE(e->Modificato());
    EXPECT_EQ(Tabella("SELECT Vertice, Punto, H_Prisma FROM Punti_battuti;"), "S1|P1|1.7\n");
}

// A value still being typed when another station is picked belongs to the station it was typed
// for: committed, offered for saving there, never carried into the next station's grid.
TEST_F(EditPuntiTest, CambioStazioneConModificaAperta) {
    EditPunti* e = Apri(TabellaLetture);
    e->CambiaStazione("S1");
    Griglia(e).setRow(1);
    Griglia(e).setCol(2);
    QTest::keyClick(e->Lavori(), 'c');
    QTest::keyClicks(e->TxtEdit(), "ancello");
    ASSERT_TRUE(e->InModifica());
    ui.attendiDomanda("Confermi memorizzazione modifiche?", true);
    e->CambiaStazione("12");
    EXPECT_EQ(e->StazioneCorrente(), "12");
    EXPECT_FALSE(e->InModifica());
    EXPECT_EQ(RigheDati(Griglia(e)), std::vector<QStringList>({{"", "", "", "", "", ""}}));
    EXPECT_EQ(Tabella("SELECT Descrizione FROM Punti_battuti WHERE Punto = 'P1';"), "cancello\n");
}

// Enter in the last cell appends a numbered row; the paste appends the copied rows and counts
// as a change, so closing asks.
TEST_F(EditPuntiTest, InvioInFondoEIncolla) {
    EditPunti* e = Apri(TabellaLetture);
    e->CambiaStazione("S1");
    Griglia(e).setRow(1);
    Griglia(e).setCol(6);
    QTest::keyClick(e->Lavori(), Qt::Key_Return);
    EXPECT_EQ(Griglia(e).Rows(), 3);
    EXPECT_EQ(Griglia(e).TextMatrix(2, 0), "2");
    EXPECT_EQ(Griglia(e).Row(), 2);
    EXPECT_EQ(Griglia(e).Col(), 1);
    EXPECT_FALSE(e->Modificato());

    QGuiApplication::clipboard()->setText("P7;muro;1,50;12,345;100;50\r\nP8\tx");
    e->IncollaAppunti();
    const auto righe = RigheDati(Griglia(e));
    ASSERT_EQ(righe.size(), 4u);
    EXPECT_EQ(righe[2], QStringList({"P7", "muro", "1.50", "12.345", "100", "50"}));
    EXPECT_EQ(righe[3], QStringList({"P8\tx", "", "", "", "", ""}))
        << "the separator is the first line's";
    EXPECT_EQ(Griglia(e).TextMatrix(4, 0), "4");
    EXPECT_TRUE(e->Modificato());
    ui.attendiDomanda("Confermi memorizzazione modifiche?", true);
    e->close();
    EXPECT_EQ(Tabella("SELECT Punto, H_Prisma, Distanza FROM Punti_battuti WHERE Punto <> '' "
                      "ORDER BY Chiave;"),
              "P1|1.3|20\nP7|1.50|12.345\nP8\tx||\n");
}

// The coordinates window's spreadsheet paste reads X as a number, as it reads Y: a copied
// "1,5" is stored 1.5.
TEST_F(EditPuntiTest, IncollaCoordinateConLaVirgola) {
    EditPunti* e = Apri(TabellaCoordinate);
    QGuiApplication::clipboard()->setText("Q1;1,5;-2,25\r\n");
    e->IncollaAppunti();
    Memorizza(e);
    EXPECT_EQ(Tabella("SELECT Punto, Coordinata_X, Coordinata_Y FROM Coordinate_punti WHERE "
                      "Punto <> '';"),
              "Q1|1.5|-2.25\n");
}

TEST_F(EditPuntiTest, RinumeraDopoIlNumeroDellaStazione) {
    prova::AggiungiStazione(db(), "15", {"1.5"});
    EditPunti* e = Apri(TabellaLetture);
    ASSERT_EQ(e->StazioneCorrente(), "12");
    QGuiApplication::clipboard()->setText("1\r\nPF01\r\n15\r\n4\r\n\r\n");
    e->IncollaAppunti();
    ui.attendiDomanda("Confermi rinumerazione punti?", true);
    QTest::mouseClick(e->Consultazione(), Qt::LeftButton);
    EXPECT_EQ(e->Consultazione()->text(), "&Rinumera punti");
    EXPECT_EQ(Nomi(e), QStringList({"", "13", "PF01", "15", "14", ""}));
    EXPECT_TRUE(e->Modificato());
}

TEST_F(EditPuntiTest, SenzaStazioniGrigliaDisabilitata) {
    db().Execute("DELETE FROM Coordinate_punti");
    EditPunti* e = Apri(TabellaCoordinate);
    EXPECT_EQ(e->Stazione()->count(), 0);
    EXPECT_FALSE(e->Lavori()->isEnabled());
    EXPECT_EQ(Griglia(e).Rows(), 2);
    EXPECT_EQ(Griglia(e).TextMatrix(1, 0), "1");
}

// A point that an import gives the station while its grid is open is not lost by the save:
// the window says the station changed and offers to load it again; refused, it asks whether
// to store the grid all the same, which then keeps the imported point.
TEST_F(EditPuntiTest, StazioneCambiataDopoIlCaricamento) {
    EditPunti* e = Apri(TabellaLetture);
    e->CambiaStazione("S1");
    const QString domanda = "Dopo il caricamento nella finestra sono state aggiunte, "
                            "modificate o cancellate righe della stazione S1, da un'altra copia "
                            "del programma o da un altro comando.\r\nRicaricarle? Con Sì le "
                            "modifiche di questa finestra non memorizzate andranno perse; con "
                            "No si può memorizzarle comunque.";
    const QString comunque = "Memorizzare comunque le righe della finestra?\r\nCon Sì le "
                             "righe caricate sono riscritte come sono nella finestra: le "
                             "modifiche di un'altra copia del programma a queste righe andranno "
                             "perse; le righe aggiunte nel frattempo restano. Con No nulla viene "
                             "memorizzato e le modifiche della finestra restano da memorizzare.";

    // Reload: nothing written, the grid shows the imported point, no change pending.
    Cella(e, 1, 2, "cancello");
    prova::AggiungiLettura(db(), "S1", "P7", "importato", {"1.6"});
    ui.attendiDomanda("Confermi memorizzazione modifiche?", true);
    ui.attendiDomanda(domanda, true);
    QTest::mouseClick(e->OpStaz(3), Qt::LeftButton);
    EXPECT_EQ(Nomi(e), QStringList({"P1", "P7"}));
    EXPECT_FALSE(e->Modificato());
    EXPECT_EQ(Tabella("SELECT Descrizione FROM Punti_battuti WHERE Punto = 'P1';"), "spigolo\n");

    // Neither reload nor store: the grid stays changed, the table as it was.
    Cella(e, 1, 2, "cancello");
    db().Execute("UPDATE Punti_battuti SET Descrizione = 'rilevato' WHERE Punto = 'P7'");
    ui.attendiDomanda("Confermi memorizzazione modifiche?", true);
    ui.attendiDomanda(domanda, false);
    ui.attendiDomanda(comunque, false);
    QTest::mouseClick(e->OpStaz(3), Qt::LeftButton);
    EXPECT_TRUE(e->Modificato());
    EXPECT_EQ(Tabella("SELECT Descrizione FROM Punti_battuti WHERE Punto = 'P1';"), "spigolo\n");

    // Stored all the same: the grid's rows replace the loaded ones, the later point stays.
    prova::AggiungiLettura(db(), "S1", "P8", "importato", {});
    ui.attendiDomanda("Confermi memorizzazione modifiche?", true);
    ui.attendiDomanda(domanda, false);
    ui.attendiDomanda(comunque, true);
    QTest::mouseClick(e->OpStaz(3), Qt::LeftButton);
    EXPECT_FALSE(e->Modificato());
    EXPECT_EQ(Tabella("SELECT Punto, Descrizione FROM Punti_battuti WHERE Punto <> '' ORDER BY "
                      "Punto;"),
              "P1|cancello\nP7|importato\nP8|importato\n")
        << "P7 as the grid showed it, P8 untouched";

    // The saves that follow find nothing changed and write only the grid's rows: P8, which the
    // grid never showed, stays as the import left it however many saves follow.
    const char* righe = "SELECT Punto, Descrizione, H_Prisma FROM Punti_battuti WHERE Punto <> "
                        "'' ORDER BY Punto;";
    Cella(e, 1, 3, "1.4");
    Memorizza(e);
    EXPECT_FALSE(e->Modificato());
    EXPECT_EQ(Tabella(righe), "P1|cancello|1.4\nP7|importato|1.6\nP8|importato|\n");
    Cella(e, 2, 2, "pilastro");
    Memorizza(e);
    EXPECT_FALSE(e->Modificato());
    EXPECT_EQ(Tabella(righe), "P1|cancello|1.4\nP7|pilastro|1.6\nP8|importato|\n");
    EXPECT_EQ(Nomi(e), QStringList({"P1", "P7"}));
}

} // namespace
} // namespace gravo
