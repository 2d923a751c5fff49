/*
 * Drives the window that edits one station row of either the readings or the coordinates table
 * with simulated keys and clicks, then checks both the boxes and the stored rows. The fixture
 * seeds the same six stations in both tables; Apri opens a window on one of them, and Fuoco and
 * Scrivi work its boxes, box 0 being the station and 1 to 3 its values. Expected questions and
 * messages are queued on the shared ui before the action that raises them. Tabella and Tutte then
 * read the work file through the sqlite3 tool, and TearDown checks that ui recorded no errors.
 */
#include "app/ui/fcons_cod.h"
#include "editors/core/edit_punti_dati.h"
#include "editors/core/stazioni_non_orientate_dati.h"
#include "editors/ui/stazioni_non_orientate.h"
#include "platform/griglia/griglia.h"
#include "platform/interazione/interazione_scritta.h"
#include "platform/modello_griglia/modello_griglia.h"
#include "support/finestra_attiva.h"
#include "support/finestra_modale.h"
#include "support/lavoro_prova.h"
#include "support/strumento_sqlite3.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace gravo {
namespace {

using prova::QuandoModale;

class StazioniNonOrientateTest : public ::testing::Test {
protected:
    StazioniNonOrientateTest() : lavoro(QStringLiteral("I")) {
        // The names hold characters with a meaning in SQL: read as a LIKE pattern, A_ would also
        // match AB, A% and A*; A* does the same under GLOB, and O'K breaks a literal unless its
        // quote is doubled.
        for (const char* s : {"A_", "AB", "A%", "O'K", "A*", "S1"}) {
            // The row with a blank point is the station itself, and its 1, 2, 3 are what boxes 1
            // to 3 show. The P1 row below is a point of that station, there to tell a delete with
            // points from one without.
            prova::AggiungiLettura(db(), s, "", "", {"", "1", "2", "3"});
            prova::AggiungiLettura(db(), s, "P1", "", {"1.5"});
            prova::AggiungiCoordinata(db(), s);
            prova::AggiungiCoordinata(db(), s, "P1");
        }
    }
    void TearDown() override {
        // Windows go before the errors are read, so anything ui records while they close still
        // counts.
        for (auto& modulo : moduli)
            if (modulo->isVisible())
                modulo->close();
        moduli.clear();
        EXPECT_EQ(ui.errori(), QStringList());
    }
    db::Database& db() { return *lavoro.stato.DbLavoro; }
    StazioniNonOrientate* Apri(int tabella) {
        // TabellaSorgente is shared by the open windows: after a second Apri it names the later
        // table, while the first window must go on saving to its own.
        lavoro.stato.TabellaSorgente = tabella;
        moduli.push_back(
            std::make_unique<StazioniNonOrientate>(lavoro.stato, ui, tabella, nullptr));
        // The pointer stays good when moduli grows, since the vector moves only the unique_ptrs
        // and not the windows.
        StazioniNonOrientate* m = moduli.back().get();
        EXPECT_TRUE(m->Carica());
        m->show();
        prova::Riattiva(m);
        Fuoco(m, 0);
        return m;
    }
    static void Fuoco(StazioniNonOrientate* m, int casella) {
        m->Dati(casella)->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
    }
    // The box must already have the focus. Tab then passes it on, so boxes can be filled in
    // sequence without calling Fuoco. An empty testo presses no key: the box keeps its text and is
    // only tabbed through. The assertion returns from this helper alone, and the test runs on.
    static void Scrivi(StazioniNonOrientate* m, int casella, const QString& testo) {
        auto* riga = qobject_cast<QLineEdit*>(m->Dati(casella));
        ASSERT_TRUE(riga->hasFocus()) << casella;
        riga->selectAll();
        QTest::keyClicks(riga, testo);
        QTest::keyClick(riga, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    static QStringList Testi(StazioniNonOrientate* m) {
        QStringList testi;
        for (int i = 0; i <= m->UltimoCampo(); ++i)
            testi.append(m->Testo(i));
        return testi;
    }
    QString Tabella(const QString& sql) {
        return prova::Sqlite3(lavoro.stato.PercorsoLavoro, sql).value_or(QString());
    }
    QString Tutte(const char* tabella, const QString& dove = {}) {
        return Tabella(QStringLiteral("SELECT * FROM %1 %2 ORDER BY Chiave;")
                           .arg(QString::fromLatin1(tabella), dove));
    }

    // Declared first, so destroyed last: the windows in moduli are built on lavoro.stato and ui,
    // and both must outlive them.
    prova::LavoroProva lavoro;
    InterazioneScritta ui;
    std::vector<std::unique_ptr<StazioniNonOrientate>> moduli;
};

// A new station typed in lower case with leading blanks: the key in upper case without them,
// Vertice trimmed as typed, the values in the readings' Distanza, Zh/Disl and Azimut; the
// coordinates window, opened later, writes its own table only.
TEST_F(StazioniNonOrientateTest, MemorizzaNellaSuaTabella) {
    StazioniNonOrientate* letture = Apri(TabellaLetture);
    StazioniNonOrientate* coordinate = Apri(TabellaCoordinate);
    EXPECT_EQ(letture->windowTitle(), "Stazioni Poligonale non Orientata");
    EXPECT_EQ(coordinate->windowTitle(), "Coordinate Rettangolari Stazioni");
    EXPECT_FALSE(letture->BtMem()->isEnabled());

    // The coordinates window was opened last and holds the focus, which Scrivi needs here.
    prova::Riattiva(letture);
    Fuoco(letture, 0);
    const QString primaCoordinate = Tutte("Coordinate_punti");
    Scrivi(letture, 0, "  st9");
    EXPECT_TRUE(letture->BtMem()->isEnabled());
    EXPECT_FALSE(letture->BtCanc()->isEnabled()) << "a new station";
    Scrivi(letture, 1, "1000.5");
    Scrivi(letture, 2, "-200");
    Scrivi(letture, 3, "0.0123");
    ui.attendiDomanda("Vuoi aggiornare i cambiamenti?", true);
    QTest::mouseClick(letture->BtMem(), Qt::LeftButton);
    // The brackets make the padding visible: ST9 and 29 blanks give a key of 32 characters, and a
    // station's Punto is 16 blanks.
    EXPECT_EQ(Tabella("SELECT '[' || Chiave || ']', Vertice, '[' || Punto || ']', Distanza, "
                      "\"Zh/Disl\", Azimut, Descrizione FROM Punti_battuti WHERE Vertice = 'st9';"),
              "[ST9" + QString(29, ' ') + "]|st9|[" + QString(16, ' ') + "]|1000.5|-200|0.0123|\n");
    EXPECT_EQ(Tutte("Coordinate_punti"), primaCoordinate);

    prova::Riattiva(coordinate);
    Fuoco(coordinate, 0);
    const QString primaLetture = Tutte("Punti_battuti");
    Scrivi(coordinate, 0, "S1");
    EXPECT_EQ(Testi(coordinate), QStringList({"S1", "", "", ""}));
    EXPECT_TRUE(coordinate->BtCanc()->isEnabled());
    Scrivi(coordinate, 1, "5");
    Scrivi(coordinate, 2, "");
    Scrivi(coordinate, 3, "0.5");
    ui.attendiDomanda("Vuoi aggiornare i cambiamenti?", true);
    Fuoco(coordinate, 0); // back to the station: the change is offered for saving
    EXPECT_EQ(Tabella("SELECT Coordinata_X, Coordinata_Y, Correzione FROM Coordinate_punti "
                      "WHERE Chiave = '" +
                      ChiaveStazione("S1") + "';"),
              "5||0.5\n");
    EXPECT_EQ(Tutte("Punti_battuti"), primaLetture);
}

// A known X that is no number would move the whole unoriented traverse: saving over the
// stored station row refuses it, names the box and leaves the row as it was; put right, the
// row is rewritten in place.
TEST_F(StazioniNonOrientateTest, CoordinataNonNumericaRifiutata) {
    StazioniNonOrientate* m = Apri(TabellaLetture);
    const QString stazione = "SELECT Distanza, \"Zh/Disl\", Azimut FROM Punti_battuti WHERE "
                             "Chiave = '" +
                             ChiaveStazione("S1") + "';";
    Scrivi(m, 0, "S1");
    // The box takes these characters as typed; the refusal comes only on saving.
    Scrivi(m, 1, "-.");
    ui.attendiDomanda("Vuoi aggiornare i cambiamenti?", true);
    ui.attendiMessaggio("Coordinata X: \"-.\" non è un numero. Nulla è stato "
                        "memorizzato.");
    QTest::mouseClick(m->BtMem(), Qt::LeftButton);
    EXPECT_EQ(Tabella(stazione), "1|2|3\n");
    EXPECT_EQ(Testi(m), QStringList({"S1", "-.", "2", "3"})) << "the text stays";

    // Nor does a station picked from the list take its place.
    auto timer = QuandoModale<FconsCOD>([&](FconsCOD* lista) {
        // Row 0 is the heading, so row 4 is AB, a station other than the S1 on screen.
        lista->Gri()->modello().setRow(4);
        QTest::keyClick(lista->Gri(), Qt::Key_Return);
    });
    ui.attendiMessaggio("Coordinata X: \"-.\" non è un numero. Nulla è stato "
                        "memorizzato.");
    QTest::mouseClick(m->ConsCod(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(Testi(m), QStringList({"S1", "-.", "2", "3"}));

    prova::Riattiva(m);
    Fuoco(m, 1);
    Scrivi(m, 1, "4912345.6");
    ui.attendiDomanda("Vuoi aggiornare i cambiamenti?", true);
    QTest::mouseClick(m->BtMem(), Qt::LeftButton);
    EXPECT_EQ(Tabella(stazione), "4912345.6|2|3\n");
    // The two rows are the station and its point P1.
    EXPECT_EQ(Tabella("SELECT count(*) FROM Punti_battuti WHERE Vertice = 'S1';"), "2\n")
        << "the station row rewritten, not doubled";
}

// Deleting with the points removes the station's rows in the window's table only; without
// them, the station row alone. Stations whose names a pattern would match stay byte for byte.
TEST_F(StazioniNonOrientateTest, EliminaConESenzaPunti) {
    StazioniNonOrientate* m = Apri(TabellaLetture);
    for (const char* nome : {"A_", "A%", "O'K", "A*"}) {
        const QString s = QString::fromLatin1(nome);
        const QString altri =
            QStringLiteral("WHERE Vertice <> '%1'").arg(QString(s).replace("'", "''"));
        // Taken afresh on each pass, because the passes before have already removed their own
        // stations.
        const QString primaAltre = Tutte("Punti_battuti", altri);
        const QString primaCoordinate = Tutte("Coordinate_punti");
        Fuoco(m, 0);
        // Typed in lower case, the station is still found by its upper case key, and the box keeps
        // the text as typed.
        Scrivi(m, 0, s.toLower());
        EXPECT_EQ(Testi(m), QStringList({s.toLower(), "1", "2", "3"})) << nome;
        ui.attendiDomanda("Confermi eliminazione dati?", true);
        ui.attendiDomanda("Eliminare anche i punti?", true);
        QTest::mouseClick(m->BtCanc(), Qt::LeftButton);
        EXPECT_EQ(Testi(m), QStringList({"", "", "", ""}));
        EXPECT_FALSE(m->BtCanc()->isEnabled());
        EXPECT_EQ(Tutte("Punti_battuti",
                        QStringLiteral("WHERE Vertice = '%1'").arg(QString(s).replace("'", "''"))),
                  "")
            << nome;
        EXPECT_EQ(Tutte("Punti_battuti", altri), primaAltre) << nome;
        EXPECT_EQ(Tutte("Coordinate_punti"), primaCoordinate) << nome;
    }

    Fuoco(m, 0);
    Scrivi(m, 0, "AB");
    ui.attendiDomanda("Confermi eliminazione dati?", true);
    ui.attendiDomanda("Eliminare anche i punti?", false);
    QTest::mouseClick(m->BtCanc(), Qt::LeftButton);
    EXPECT_EQ(Tabella("SELECT Punto FROM Punti_battuti WHERE Vertice = 'AB';"), "P1\n");

    // A station row deleted meanwhile: the delete without points finds nothing and beeps.
    Fuoco(m, 0);
    Scrivi(m, 0, "S1");
    // Removed behind the window, which still shows the row it loaded. The P1 row stays, yet it
    // must not count as a station row.
    db().Execute("DELETE FROM Punti_battuti WHERE Chiave = ?", {ChiaveStazione("S1")});
    const int beep = ui.contaBeep();
    ui.attendiDomanda("Confermi eliminazione dati?", true);
    ui.attendiDomanda("Eliminare anche i punti?", false);
    QTest::mouseClick(m->BtCanc(), Qt::LeftButton);
    EXPECT_EQ(ui.contaBeep(), beep + 1);
    // A delete that finds nothing leaves the boxes filled, whereas a successful one empties them.
    EXPECT_EQ(Testi(m), QStringList({"S1", "1", "2", "3"}));
}

// Saving without a station beeps and stores nothing; the list loads the station picked.
TEST_F(StazioniNonOrientateTest, SenzaStazioneEDallElenco) {
    StazioniNonOrientate* m = Apri(TabellaCoordinate);
    Scrivi(m, 0, "   ");
    EXPECT_FALSE(m->BtMem()->isEnabled()) << "a blank station loads nothing";

    // The trailing blanks are stored on purpose: the box must show 7.25 without them.
    db().Execute("UPDATE Coordinate_punti SET Coordinata_X = '7.25  ' WHERE Chiave = ?",
                 {ChiaveStazione("O'K")});
    QString righe;
    // Set up before the click, because the list is modal and the click does not return until it
    // closes.
    auto timer = QuandoModale<FconsCOD>([&](FconsCOD* lista) {
        const ModelloGriglia& g = lista->Gri()->modello();
        for (int r = 1; r < g.Rows(); ++r)
            righe += g.TextMatrix(r, 1) + ",";
        lista->Gri()->modello().setRow(5);
        QTest::keyClick(lista->Gri(), Qt::Key_Return);
    });
    QTest::mouseClick(m->ConsCod(), Qt::LeftButton);
    QCoreApplication::processEvents();
    // This is not plain byte order, where AB (B is 0x42) would precede A_ (0x5F). A_ comes first
    // when letters compare as lower case, b being 0x62.
    EXPECT_EQ(righe, "A%,A*,A_,AB,O'K,S1,") << "the station rows only, in key order";
    EXPECT_EQ(Testi(m), QStringList({"O'K", "7.25", "", ""}));
    EXPECT_TRUE(m->BtCanc()->isEnabled());
}

} // namespace
} // namespace gravo
