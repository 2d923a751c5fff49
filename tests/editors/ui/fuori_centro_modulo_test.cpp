#include "app/core/mostra_errore.h"
#include "app/core/stato_programma.h"
#include "app/ui/f6.h"
#include "app/ui/menu_popup.h"
#include "compute/core/lavoro_poligonale_prova.h"
#include "compute/core/listato_poligonale.h"
#include "editors/ui/fuori_centro_modulo.h"
#include "platform/db/db_engine.h"
#include "platform/interazione/interazione_scritta.h"
#include "platform/mappa/mappa.h"
#include "platform/testo/file_testo.h"
#include "support/archivio_prova.h"
#include "support/finestra_attiva.h"
#include "support/finestra_modale.h"
#include "support/lavoro_prova.h"
#include "support/scrivi_casella.h"

#include "support/stampa_qt.h"
#include "support/strumento_sqlite3.h"
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>
#include <shapefil.h>

namespace gravo {
namespace {

using prova::Digita;
using prova::Scrivi;

constexpr auto DomandaSalvaProva = "Vuoi salvare i cambiamenti?";
constexpr auto DomandaRicercaProva = "Confermi ricerca letture fuori centro?";

class FuoriCentroTest : public ::testing::Test {
protected:
    void SetUp() override {
        archivio.ApriLavoro(0.03f, "I");
        archivio.stato.ModoCalcolo = QStringLiteral("I");
        archivio.stato.CartellaLavoro = archivio.cartella.percorso();
        archivio.stato.NomeLavoro = QStringLiteral("Rilievo");
    }
    void TearDown() override {
        EXPECT_FALSE(archivio.stato.Tabelle[1].has_value()) << "the slot closes with the form";
        EXPECT_EQ(interazione.errori(), QStringList());
    }
    db::Database& Lavoro() { return *archivio.stato.DbLavoro; }
    // Field `nome` of row `riga` of Fuori_centro.
    QVariant Campo(int riga, const char* nome) {
        db::Recordset rs = Lavoro().OpenRecordset("Fuori_centro");
        rs.SetIndex("PrimaryKey");
        rs.Seek("=", riga);
        return rs.Fields(QString::fromLatin1(nome)).Value();
    }
    static void Scheda(ModuloFuoriCentro& modulo, int scheda) {
        QTabBar* schede = modulo.TabStrip1();
        QTest::mouseClick(schede, Qt::LeftButton, {}, schede->tabRect(scheda).center());
        QCoreApplication::processEvents();
    }
    void Mostra(ModuloFuoriCentro& modulo) {
        ASSERT_TRUE(modulo.Carica());
        modulo.show();
        prova::Riattiva(&modulo);
    }
    static QStringList Valori(const ModuloFuoriCentro& modulo) {
        QStringList valori;
        for (int i = 0; i < 8; ++i)
            valori.append(modulo.Valore(i)->text().trimmed());
        return valori;
    }

    prova::ArchivioProva archivio;
    InterazioneScritta interazione;
};

// Leaving a changed tie-in for the other one asks and writes the row left; an emptied box
// stores Null, a number typed with "," is stored with "."; a declined save at "Monografie"
// puts the stored row back, so coming back shows it and closing has nothing to ask.
TEST_F(FuoriCentroTest, CambioSchedaChiedeESalvaLaRigaLasciata) {
    prova::ScriviFuoriCentro(Lavoro(), 1, "PF01", "T12",
                             {"2000", "1000", "2000", "1000", "120", "20", "10"});
    ModuloFuoriCentro modulo(archivio.stato, interazione, nullptr);
    Mostra(modulo);
    EXPECT_EQ(modulo.windowTitle(), "Fuori centro (apertura e chiusura a terra)");
    EXPECT_EQ(modulo.Testo(0), "Comune di prova");
    EXPECT_EQ(modulo.Testo(1), "12");
    EXPECT_EQ(modulo.Testo(3), "PF01");
    EXPECT_EQ(Valori(modulo), QStringList({"1000.0000", "1000.0000", "50.0000", "1414.2136",
                                           "10.0000", "100.0000", "-0.4502", "30.4502"}));

    Scrivi(modulo.Dati(0), "");
    Scrivi(modulo.Dati(5), "1234,567");
    EXPECT_EQ(modulo.Testo(5), "1234.567");
    EXPECT_EQ(Valori(modulo)[1], "765.4330") << "a changed measure recomputes";
    interazione.attendiDomanda(DomandaSalvaProva, true);
    Scheda(modulo, 1);
    EXPECT_TRUE(Campo(1, "Comune").isNull());
    EXPECT_EQ(Campo(1, "X PF"), "1234.567");
    EXPECT_EQ(Campo(1, "PF"), "PF01");
    EXPECT_EQ(modulo.EstremoMostrato(), 1);
    EXPECT_EQ(modulo.Testo(3), "") << "row 2 shown";

    Scrivi(modulo.Dati(0), "Roma");
    interazione.attendiDomanda(DomandaSalvaProva, false);
    Scheda(modulo, 2);
    EXPECT_FALSE(modulo.Frame1()->isVisible());
    EXPECT_TRUE(modulo.Frame4()->isVisible());
    Scheda(modulo, 1);
    EXPECT_TRUE(modulo.Frame1()->isVisible());
    EXPECT_EQ(modulo.Testo(0), "") << "the declined edit is not shown as if stored";
    QTest::keyClick(&modulo, Qt::Key_Escape);
    EXPECT_FALSE(modulo.isVisible());
    EXPECT_TRUE(Campo(2, "Comune").isNull());
}

// A save that the database refuses half-way (the row's update aborted) leaves the stored row as
// it was, the tie-in and its edits on screen and the change still marked: closing asks again,
// and once the database takes it the row is stored whole.
TEST_F(FuoriCentroTest, SalvataggioFallitoLasciaRigaECambiamenti) {
    prova::ScriviFuoriCentro(Lavoro(), 1, "PF01", "T12",
                             {"2000", "1000", "2000", "1000", "120", "20", "10"});
    Lavoro().Execute("CREATE TEMP TRIGGER rotto BEFORE UPDATE ON main.\"Fuori_centro\" "
                     "WHEN NEW.\"Comune\" = 'ROTTO' BEGIN SELECT RAISE(ABORT, 'rifiutato'); END");
    ModuloFuoriCentro modulo(archivio.stato, interazione, nullptr);
    Mostra(modulo);
    Scrivi(modulo.Dati(5), "1234,5");
    Scrivi(modulo.Dati(0), "ROTTO");
    interazione.attendiDomanda(DomandaSalvaProva, true);
    interazione.attendiMessaggio(
        TestoErrore(3000, "Errore del motore di database. (SQLite: rifiutato)"));
    Scheda(modulo, 1);
    EXPECT_EQ(modulo.TabStrip1()->currentIndex(), 0);
    EXPECT_EQ(modulo.EstremoMostrato(), 0);
    EXPECT_EQ(modulo.Testo(0), "ROTTO");
    EXPECT_EQ(modulo.Testo(5), "1234.5");
    EXPECT_EQ(Campo(1, "Comune"), "Comune di prova");
    EXPECT_EQ(Campo(1, "X PF"), "1000");

    Lavoro().Execute("DROP TRIGGER rotto");
    interazione.attendiDomanda(DomandaSalvaProva, true);
    QTest::keyClick(&modulo, Qt::Key_Escape);
    EXPECT_FALSE(modulo.isVisible());
    EXPECT_EQ(Campo(1, "Comune"), "ROTTO");
    EXPECT_EQ(Campo(1, "X PF"), "1234.5");
}

// The scripted interaction that also notes which tab the header shows at each question.
class InterazioneConScheda : public InterazioneScritta {
public:
    bool domanda(const QString& testo) override {
        if (modulo)
            schede.append(modulo->TabStrip1()->currentIndex());
        return InterazioneScritta::domanda(testo);
    }
    ModuloFuoriCentro* modulo = nullptr;
    QList<int> schede;
};

// The question about a changed tie-in comes with the header still on its tab, the boxes it is
// about: to "Chiusura" and to "Monografie" alike. A No leaves the header on the tab chosen.
TEST_F(FuoriCentroTest, LaDomandaArrivaPrimaCheCambiLaScheda) {
    InterazioneConScheda ui;
    ModuloFuoriCentro modulo(archivio.stato, ui, nullptr);
    ui.modulo = &modulo;
    Mostra(modulo);
    Scrivi(modulo.Dati(0), "Roma");
    ui.attendiDomanda(DomandaSalvaProva, false);
    Scheda(modulo, 1);
    EXPECT_EQ(modulo.TabStrip1()->currentIndex(), 1);
    Scrivi(modulo.Dati(0), "Milano");
    ui.attendiDomanda(DomandaSalvaProva, false);
    Scheda(modulo, 2);
    EXPECT_EQ(modulo.TabStrip1()->currentIndex(), 2);
    EXPECT_EQ(ui.schede, QList<int>({0, 1}));
    QTest::keyClick(&modulo, Qt::Key_Escape);
    EXPECT_EQ(ui.errori(), QStringList());
}

// A sheet beyond the Integer field is refused where it is typed: the focus stays, the status
// bar and a note under the box say what the box accepts, and a tab switch waits; the value put
// right is stored and the tip goes.
TEST_F(FuoriCentroTest, FoglioFuoriCampoTrattieneIlFuoco) {
    const QString ammesso = "Valore non accettato: un numero intero da -32768 a 32767";
    ModuloFuoriCentro modulo(archivio.stato, interazione, nullptr);
    Mostra(modulo);
    Scrivi(modulo.Dati(1), "40000");
    EXPECT_TRUE(modulo.Dati(1)->hasFocus());
    EXPECT_EQ(interazione.ultimoStato(), ammesso);
    EXPECT_EQ(modulo.Dati(1)->toolTip(), ammesso);
    const auto* avviso = modulo.findChild<QLabel*>("AvvisoRifiuto");
    ASSERT_NE(avviso, nullptr);
    EXPECT_TRUE(avviso->isVisible());
    EXPECT_EQ(avviso->text(), ammesso);
    Scheda(modulo, 1);
    EXPECT_EQ(modulo.TabStrip1()->currentIndex(), 0);
    EXPECT_EQ(modulo.EstremoMostrato(), 0);
    EXPECT_TRUE(avviso->isVisible());
    Scrivi(modulo.Dati(1), "-12");
    EXPECT_EQ(modulo.Dati(1)->toolTip(), "");
    EXPECT_FALSE(avviso->isVisible());
    interazione.attendiDomanda(DomandaSalvaProva, true);
    QTest::mouseClick(modulo.BtUscita(), Qt::LeftButton);
    EXPECT_FALSE(modulo.isVisible());
    EXPECT_EQ(Campo(1, "Foglio"), -12);
}

// A number pasted into a measure box takes its decimal comma as the point; one that also has a
// "." keeps its point, the commas dropped with a beep as the key filter drops them.
TEST_F(FuoriCentroTest, NumeroIncollatoConLaVirgola) {
    ModuloFuoriCentro modulo(archivio.stato, interazione, nullptr);
    Mostra(modulo);
    const struct {
        const char* appunti;
        const char* atteso;
    } casi[] = {{"1234,567", "1234.567"}, {"1,234.5", "1234.5"}};
    for (const auto& c : casi) {
        QGuiApplication::clipboard()->setText(QString::fromLatin1(c.appunti));
        modulo.Dati(5)->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        qobject_cast<QLineEdit*>(modulo.Dati(5))->selectAll();
        QTest::keySequence(modulo.Dati(5), QKeySequence::Paste);
        EXPECT_EQ(modulo.Testo(5), QString::fromLatin1(c.atteso));
    }
    QTest::keyClick(modulo.Dati(5), Qt::Key_Tab);
    interazione.attendiDomanda(DomandaSalvaProva, false);
    modulo.close();
}

// F6 on a point box: the catalogue point's description, X and Y; the reduction keeps its values
// until a measure is edited. A coordinate longer than its field copies nothing, with a message.
TEST_F(FuoriCentroTest, F6RiempieNomeECoordinate) {
    prova::AggiungiRiga(*archivio.stato.DbArchivio, "PuntiFiduciali",
                        {"PF01      ", "PF01", "Chiesa di San Rocco", "5000.123", "3000.789"});
    prova::AggiungiRiga(*archivio.stato.DbArchivio, "PuntiFiduciali",
                        {"PF02      ", "PF02", "Campanile", "123456789012.34", "1000"});
    ModuloFuoriCentro modulo(archivio.stato, interazione, nullptr);
    Mostra(modulo);
    const QStringList prima = Valori(modulo);
    auto timer = prova::QuandoModale<F6>(
        [](F6* picker) { QTest::keyClick(picker->Lista(), Qt::Key_Return); });
    modulo.Dati(3)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(modulo.Dati(3), Qt::Key_F6);
    prova::Riattiva(&modulo);
    EXPECT_EQ(modulo.Testo(3), "Chiesa di San Rocco");
    EXPECT_EQ(modulo.Testo(5), "5000.123");
    EXPECT_EQ(modulo.Testo(7), "3000.789");
    EXPECT_EQ(modulo.Testo(4), "");
    EXPECT_EQ(Valori(modulo), prima);

    timer = prova::QuandoModale<F6>([](F6* picker) {
        picker->Lista()->setCurrentRow(1);
        QTest::keyClick(picker->Lista(), Qt::Key_Return);
    });
    interazione.attendiMessaggio(
        "Il punto fiduciale PF02 ha la coordinata X \"123456789012.34\", che non è un numero di "
        "al più 14 caratteri (es. 1234.567): il punto non è stato copiato.");
    QTest::mouseDClick(modulo.Dati(2), Qt::LeftButton);
    prova::Riattiva(&modulo);
    EXPECT_EQ(modulo.Testo(2), "");
    EXPECT_EQ(modulo.Testo(4), "");

    interazione.attendiDomanda(DomandaSalvaProva, true);
    modulo.close();
    EXPECT_EQ(Campo(1, "PF"), "Chiesa di San Rocco");
    EXPECT_EQ(Campo(1, "Y PF"), "3000.789");
}

// "&Ricerca Letture" fills the readings' boxes from the first station in mode "I" (distance
// reduced by the zenith) and from the last one in mode "R" (distance as stored).
TEST_F(FuoriCentroTest, RicercaLettureNeiDueModi) {
    prova::AggiungiStazione(Lavoro(), "S1", {"1.5"});
    prova::AggiungiStazione(Lavoro(), "S2", {"1.5"});
    prova::AggiungiLettura(Lavoro(), "S1", "10", "trig (OA)", {"1.3", "500", "100", "20.1"});
    prova::AggiungiLettura(Lavoro(), "S1", "PF", "pf (aa)", {"1.3", "12.34", "90", "120.25"});
    prova::AggiungiLettura(Lavoro(), "S2", "PF", "pf (ac) nord", {"1.3", "12.34", "90", "7"});
    ModuloFuoriCentro modulo(archivio.stato, interazione, nullptr);
    Mostra(modulo);
    interazione.attendiDomanda(DomandaRicercaProva, true);
    QTest::mouseClick(modulo.ConsCod(), Qt::LeftButton);
    EXPECT_EQ(modulo.Testo(8), "120.25");
    EXPECT_EQ(modulo.Testo(9), "20.1");
    EXPECT_EQ(modulo.Testo(10), "12.188");

    archivio.stato.ModoCalcolo = QStringLiteral("R");
    interazione.attendiDomanda(DomandaSalvaProva, true);
    Scheda(modulo, 1);
    EXPECT_EQ(Campo(1, "Distanza dal PF"), "12.188");
    interazione.attendiDomanda(DomandaRicercaProva, true);
    QTest::mouseClick(modulo.ConsCod(), Qt::LeftButton);
    EXPECT_EQ(modulo.Testo(8), "7");
    EXPECT_EQ(modulo.Testo(9), "");
    EXPECT_EQ(modulo.Testo(10), "12.34");
    interazione.attendiDomanda(DomandaSalvaProva, false);
    modulo.close();
    EXPECT_TRUE(Campo(2, "Hz PF").isNull());
}

// Without traverse stations the search says so with a beep, and changes nothing: closing does
// not ask.
TEST_F(FuoriCentroTest, PoligonaleNonDefinita) {
    ModuloFuoriCentro modulo(archivio.stato, interazione, nullptr);
    Mostra(modulo);
    interazione.attendiDomanda(DomandaRicercaProva, true);
    interazione.attendiMessaggio("Poligonale non definita");
    const int beep = interazione.contaBeep();
    QTest::mouseClick(modulo.ConsCod(), Qt::LeftButton);
    EXPECT_EQ(interazione.contaBeep(), beep + 1);
    modulo.close();
    EXPECT_FALSE(modulo.isVisible());
}

// From the menu the window opens once, later calls bring it to the front; the job closing
// closes it through its closing step, which asks before storing the tie-in being typed.
TEST_F(FuoriCentroTest, ApertaUnaVoltaEChiusaConIlLavoro) {
    QWidget principale;
    principale.show();
    ApriFuoriCentro(archivio.stato, interazione, &principale, nullptr);
    ApriFuoriCentro(archivio.stato, interazione, &principale, nullptr);
    const auto aperti = principale.findChildren<ModuloFuoriCentro*>();
    ASSERT_EQ(aperti.size(), 1);
    ModuloFuoriCentro* modulo = aperti.front();
    prova::Riattiva(modulo);
    modulo->Dati(10)->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    QTest::keyClicks(modulo->Dati(10), "5,25");
    interazione.attendiDomanda(DomandaSalvaProva, true);
    ChiudiFuoriCentro(&principale);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(principale.findChildren<ModuloFuoriCentro*>().isEmpty());
    EXPECT_EQ(Campo(1, "Distanza dal PF"), "5.25");
}

QStringList RigheListato(const StatoProgramma& stato, Interazione& interazione) {
    const auto percorso = ScriviListatoPoligonale(stato, interazione);
    EXPECT_TRUE(percorso.has_value());
    QStringList righe;
    for (const RigaTesto& r : LeggiFileTesto(PercorsoListato(stato)))
        righe.append(r.testo);
    return righe;
}

// The traverse listing computed from the tie-ins typed into the window (numbers partly with
// ",") is the listing of the same rows written directly.
TEST_F(FuoriCentroTest, ListatoComeDalleRigheScritteDirettamente) {
    prova::ScriviLavoroPoligonale(Lavoro());
    const QStringList attese = RigheListato(archivio.stato, interazione);
    ASSERT_GT(attese.size(), 20);
    {
        db::Recordset rs = Lavoro().OpenRecordset("Fuori_centro");
        for (; !rs.Eof(); rs.MoveNext()) {
            rs.Edit();
            for (int campo = 1; campo <= 11; ++campo)
                rs.Fields(campo).SetValue(QVariant());
            rs.Update();
        }
    }

    ModuloFuoriCentro modulo(archivio.stato, interazione, nullptr);
    Mostra(modulo);
    const QStringList righe[] = {
        {"Comune di prova", "12", "T12", "PF01/0010/A123", "1850,000", "1000.000", "2400.000",
         "2000,000", "135,5029", "304.3787", "5,193"},
        {"Comune di prova", "12", "T13", "PF02/0010/A123", "1500.000", "1301,200", "3400,000",
         "2448.100", "83.4207", "236,6785", "4.887"}};
    for (int estremo = 0; estremo < 2; ++estremo) {
        for (int i = 0; i <= 10; ++i)
            Scrivi(modulo.Dati(i), righe[estremo][i]);
        interazione.attendiDomanda(DomandaSalvaProva, true);
        if (estremo == 0)
            Scheda(modulo, 1);
        else
            modulo.close();
    }
    EXPECT_EQ(RigheListato(archivio.stato, interazione), attese);
}

// A label turned along the drawing's edge runs out of the lines: the sketch is framed on the
// text as drawn, so the stored picture (the map's view) holds it whole. "CONFINE NORD", capitals 10
// m tall, turned 90 degrees at the east side of a 100 x 60 m plot, runs north from y 30 for at
// least 5 m a character (60 m); the lines alone reach y 60.
TEST_F(FuoriCentroTest, MonografiaInquadraITesti) {
    const QString cartella = archivio.stato.CartellaLavoro;
    ScriviFileTesto(
        QDir(cartella).filePath("lotto.dxf"),
        {"0",   "SECTION", "2",    "ENTITIES", "0",   "LINE", "8",   "0",   "10",
         "0",   "20",      "0",    "11",       "100", "21",   "0",   "0",   "LINE",
         "8",   "0",       "10",   "100",      "20",  "0",    "11",  "100", "21",
         "60",  "0",       "LINE", "8",        "0",   "10",   "100", "20",  "60",
         "11",  "0",       "21",   "60",       "0",   "TEXT", "8",   "0",   "10",
         "100", "20",      "30",   "40",       "10",  "50",   "90",  "1",   "CONFINE NORD",
         "0",   "ENDSEC",  "0",    "EOF"});
    QWidget principale;
    MenuPopup popup(archivio.stato, &principale);
    ModuloFuoriCentro modulo(archivio.stato, interazione, nullptr, &popup);
    Mostra(modulo);
    Scheda(modulo, 2);
    Mappa* mappa = modulo.MappaMonografia(0);
    interazione.attendiFile(QDir(cartella).filePath("lotto.dxf"));
    QTest::mouseDClick(mappa, Qt::LeftButton, {}, {20, 20});
    ASSERT_EQ(mappa->NumeroLayer(), 2);
    const Rettangolo inquadrato = mappa->Estensione();
    EXPECT_GE(inquadrato.yMax, 30 + 12 * 5.0) << "the turned label framed whole";
    EXPECT_LE(inquadrato.xMin, 0.0);
    EXPECT_TRUE(QFileInfo::exists(QDir(cartella).filePath("Rilievo_apertura.bmp")));
}

// The sketches: a double click on a map asks for the file; a JPG picture and a DXF drawing
// (its lines in black, its texts shown) are stored as <job>_apertura.bmp and _chiusura.bmp;
// a cancelled choice, a DWG drawing and a drawing with nothing the map draws (said in a
// message) change nothing; reopening shows
// the stored bitmaps; "Elimina monografia", confirmed, deletes only its own file, and a menu
// closed without a choice deletes nothing.
TEST_F(FuoriCentroTest, MonografieImportateRiaperteEdEliminate) {
    const QString cartella = archivio.stato.CartellaLavoro;
    const QString apertura = QDir(cartella).filePath("Rilievo_apertura.bmp");
    const QString chiusura = QDir(cartella).filePath("Rilievo_chiusura.bmp");
    QImage foto(40, 30, QImage::Format_RGB32);
    foto.fill(Qt::red);
    ASSERT_TRUE(foto.save(QDir(cartella).filePath("SCHIZZO.JPG"), "JPG"));
    ScriviFileTesto(QDir(cartella).filePath("muro.dxf"),
                    {"0",  "SECTION", "2",  "ENTITIES", "0",  "LINE",   "8",  "0",
                     "10", "0",       "20", "0",        "11", "100",    "21", "0",
                     "0",  "TEXT",    "8",  "0",        "10", "10",     "20", "10",
                     "40", "10",      "1",  "MURO",     "0",  "ENDSEC", "0",  "EOF"});
    QWidget principale;
    MenuPopup popup(archivio.stato, &principale);
    {
        ModuloFuoriCentro modulo(archivio.stato, interazione, nullptr, &popup);
        Mostra(modulo);
        Scheda(modulo, 2);
        Mappa* mappe[] = {modulo.MappaMonografia(0), modulo.MappaMonografia(1)};
        EXPECT_EQ(mappe[0]->objectName(), "Apertura");

        interazione.attendiFile("");
        QTest::mouseDClick(mappe[0], Qt::LeftButton, {}, {20, 20});
        EXPECT_FALSE(QFileInfo::exists(apertura));

        interazione.attendiFile(QDir(cartella).filePath("SCHIZZO.JPG"));
        QTest::mouseDClick(mappe[0], Qt::LeftButton, {}, {20, 20});
        const QImage stampata(apertura);
        ASSERT_FALSE(stampata.isNull());
        EXPECT_EQ(stampata.size(), mappe[0]->size() * 4);
        EXPECT_GT(stampata.pixelColor(stampata.rect().center()).red(), 200);

        interazione.attendiFile(QDir(cartella).filePath("muro.dxf"));
        QTest::mouseDClick(mappe[1], Qt::LeftButton, {}, {20, 20});
        ASSERT_EQ(mappe[1]->NumeroLayer(), 2);
        EXPECT_EQ(mappe[1]->Layer(0)->Name, "muro.dxf[CADText]");
        EXPECT_EQ(mappe[1]->Layer(1)->Name, "muro.dxf[CADLine]");
        EXPECT_TRUE(QFileInfo::exists(chiusura));
        const QImage disegno = QImage(chiusura);
        int neri = 0;
        for (int x = 0; x < disegno.width(); ++x)
            for (int y = 0; y < disegno.height(); ++y)
                neri += disegno.pixelColor(x, y).lightness() < 60;
        EXPECT_GT(neri, 100) << "the line and the text in black";

        const QString dwg = QDir(cartella).filePath("vecchio.dwg");
        archivio.cartella.scrivi("vecchio.dwg", "AC1015");
        interazione.attendiFile(dwg);
        interazione.attendiMessaggio(
            QStringLiteral("Il file %1 non si può leggere come tema della mappa: i disegni DWG "
                           "non si possono leggere; salvare il disegno in formato DXF e "
                           "scegliere il file DXF.\nLa monografia non è stata cambiata.")
                .arg(QDir::toNativeSeparators(dwg)));
        QTest::mouseDClick(mappe[1], Qt::LeftButton, {}, {20, 20});
        EXPECT_EQ(mappe[1]->NumeroLayer(), 2);

        // A drawing that opens but holds nothing the map draws keeps the map and the picture,
        // and says what it holds.
        const QByteArray salvata = archivio.cartella.leggi("Rilievo_chiusura.bmp");
        const QString note = QDir(cartella).filePath("note.dxf");
        ScriviFileTesto(note,
                        {"0",  "SECTION", "2",      "ENTITIES", "0", "POINT",  "10", "0",  "20",
                         "0",  "0",       "SPLINE", "10",       "0", "20",     "0",  "0",  "POINT",
                         "10", "1",       "20",     "1",        "0", "ENDSEC", "0",  "EOF"});
        interazione.attendiFile(note);
        interazione.attendiMessaggio(
            QStringLiteral("Il file %1 non contiene nulla che la mappa sappia mostrare (linee, "
                           "polilinee, testi, forme).\nIl disegno %1 contiene entità che la "
                           "mappa non mostra: 2 POINT, 1 SPLINE.\nLa monografia non è stata "
                           "cambiata.")
                .arg(QDir::toNativeSeparators(note)));
        QTest::mouseDClick(mappe[1], Qt::LeftButton, {}, {20, 20});
        EXPECT_EQ(mappe[1]->NumeroLayer(), 2);
        EXPECT_EQ(archivio.cartella.leggi("Rilievo_chiusura.bmp"), salvata);

        // So does a shapefile without shapes.
        const QByteArray base = QDir(cartella).filePath("vuoto").toLocal8Bit();
        SHPClose(SHPCreate(base.constData(), SHPT_POLYGON));
        DBFHandle tabella = DBFCreate(base.constData());
        DBFAddField(tabella, "Nome", FTString, 20, 0);
        DBFClose(tabella);
        const QString vuoto = QDir(cartella).filePath("vuoto.shp");
        interazione.attendiFile(vuoto);
        interazione.attendiMessaggio(
            QStringLiteral("Il file %1 non contiene nulla che la mappa sappia mostrare (linee, "
                           "polilinee, testi, forme).\nLa monografia non è stata cambiata.")
                .arg(QDir::toNativeSeparators(vuoto)));
        QTest::mouseDClick(mappe[1], Qt::LeftButton, {}, {20, 20});
        EXPECT_EQ(mappe[1]->NumeroLayer(), 2);
        EXPECT_EQ(archivio.cartella.leggi("Rilievo_chiusura.bmp"), salvata);
        modulo.close();
    }

    ModuloFuoriCentro riaperto(archivio.stato, interazione, nullptr, &popup);
    Mostra(riaperto);
    Scheda(riaperto, 2);
    for (int estremo = 0; estremo < 2; ++estremo)
        EXPECT_EQ(riaperto.MappaMonografia(estremo)->NumeroLayer(), 1) << estremo;

    const auto menu = [&](Qt::Key tasto) {
        QTimer::singleShot(50, [tasto] {
            QWidget* aperto = QApplication::activePopupWidget();
            ASSERT_NE(aperto, nullptr);
            if (tasto == Qt::Key_Return)
                QTest::keyClick(aperto, Qt::Key_Down);
            QTest::keyClick(aperto, tasto);
        });
        QTest::mousePress(riaperto.MappaMonografia(1), Qt::RightButton, {}, {30, 30});
    };
    menu(Qt::Key_Escape);
    EXPECT_TRUE(QFileInfo::exists(chiusura));
    EXPECT_EQ(popup.Zzpregeo(0)->text(), "Elimina monografia");
    interazione.attendiDomanda("Confermi l'eliminazione della monografia?", true);
    menu(Qt::Key_Return);
    EXPECT_FALSE(QFileInfo::exists(chiusura));
    EXPECT_TRUE(QFileInfo::exists(apertura));
    EXPECT_EQ(riaperto.MappaMonografia(1)->NumeroLayer(), 0);
    EXPECT_EQ(riaperto.MappaMonografia(0)->NumeroLayer(), 1);
    riaperto.close();
}

// Another copy of the program with the same job open stores the opening tie-in while the editor
// shows it, through a connection of its own. The save keeps that copy's values where the user
// changed nothing and asks before it replaces one that the user changed too; the sqlite3 shell
// reads the row stored.
TEST_F(FuoriCentroTest, IlSalvataggioTieneQuelloCheUnAltraCopiaHaMemorizzato) {
    const QString domanda =
        "Un'altra copia del programma ha cambiato il campo \"Foglio\" dopo che questa finestra "
        "lo ha letto.\r\nValore dell'altra copia: \"77\".\r\nValore di questa finestra: "
        "\"99\".\r\nSostituire il valore dell'altra copia con quello di questa finestra? Con Sì "
        "il valore dell'altra copia andrà perso; con No resta il suo e quello di questa "
        "finestra non viene memorizzato.";
    const struct {
        const char* altraCopia;
        std::optional<bool> risposta;
        const char* riga;
    } casi[] = {
        {"UPDATE Fuori_centro SET Comune = 'COM-A' WHERE Chiave = 1", std::nullopt,
         "COM-A|99|T12\n"},
        {"UPDATE Fuori_centro SET Foglio = 77, Trig = 'T-A' WHERE Chiave = 1", true,
         "Comune di prova|99|T-A\n"},
        {"UPDATE Fuori_centro SET Foglio = 77, Trig = 'T-A' WHERE Chiave = 1", false,
         "Comune di prova|77|T-A\n"},
    };
    const QString lavoro = archivio.stato.PercorsoLavoro;
    for (const auto& c : casi) {
        SCOPED_TRACE(c.altraCopia);
        prova::ScriviFuoriCentro(Lavoro(), 1, "PF01", "T12",
                                 {"2000", "1000", "2000", "1000", "120", "20", "10"});
        ModuloFuoriCentro modulo(archivio.stato, interazione, nullptr);
        Mostra(modulo);
        db::OpenDatabase(lavoro).Execute(c.altraCopia);
        Scrivi(modulo.Dati(1), "99");
        interazione.attendiDomanda(DomandaSalvaProva, true);
        if (c.risposta)
            interazione.attendiDomanda(domanda, *c.risposta);
        QTest::keyClick(&modulo, Qt::Key_Escape);
        EXPECT_FALSE(modulo.isVisible());
        EXPECT_EQ(prova::Sqlite3(lavoro, "SELECT Comune, Foglio, Trig FROM Fuori_centro "
                                         "WHERE Chiave = 1;"),
                  c.riga);
        EXPECT_EQ(interazione.errori(), QStringList());
    }
}

} // namespace
} // namespace gravo
