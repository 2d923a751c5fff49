// The workspace's map on the tab "Grafica": its toolbar, the sketch drawn by "Scrivi" and
// "Aggiorna" and its themes loaded with "Label" pressed, the zoom history shared with the
// fiducial-points map, the backgrounds and the print of the view.
#include "app/core/mostra_errore.h"
#include "map/core/scrittore_shp.h"
#include "map/core/stato_mappa.h"
#include "map/ui/strumenti_mappa.h"
#include "platform/griglia/griglia.h"
#include "platform/interazione/interazione_scritta.h"
#include "platform/mappa/mappa.h"
#include "platform/testo/file_testo.h"
#include "pregeo/core/griglia_libretto.h"
#include "pregeo/ui/comandi_elaborazione.h"
#include "pregeo/ui/pregeo8.h"
#include "support/finestra_attiva.h"
#include "support/lavoro_prova.h"
#include "support/mappa_prova.h"
#include "support/strumento_sqlite3.h"

#include <QAction>
#include <QDir>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTabBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace gravo {
namespace {

QString U(const char* testo) {
    return QString::fromUtf8(testo);
}

class MappaLibrettoTest : public ::testing::Test {
protected:
    MappaLibrettoTest() : lavoro(QStringLiteral("I")) {
        lavoro.stato.CartellaProgramma = lavoro.cartella.cartellaProgramma();
        QDir().mkpath(lavoro.stato.CartellaProgramma);
    }
    void SetUp() override {
        pdf = lavoro.cartella.file("cartina.pdf");
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        finestra = std::make_unique<Pregeo8>(lavoro.stato, interazione, nullptr, nullptr, &printer);
        finestra->show();
        prova::Riattiva(finestra.get());
        finestra->TabStrip1()->setCurrentIndex(Pregeo8::Grafica);
        // The sketch as the field-book commands write it, once the window has emptied the folder:
        // a frame 1200..1400 × 500..600, a station connection, two points, a reading point.
        shape = CartellaShape(lavoro.stato.CartellaProgramma);
        Scrivi("punti", false,
               {"100\t1250\t540\t0\t10\t0\t255\tPunti", "101\t1350\t540\t0\t10\t0\t255\tPunti"});
        Scrivi("quote", false, {"12.5\t1250\t540\t12.5\t10\t0\t16711680\tQuote"});
        Scrivi("linee", true,
               {"0\t0\t 1200\t 500\t0\t 1400\t 500\t0", "0\t0\t 1400\t 600\t0\t 1200\t 600\t0",
                "1\t4210816\t 1250\t 540\t0\t 1350\t 540\t0"});
        Scrivi("testi", false, {"1200\t1201.5\t495.5\t0\t3\t0\t16711680\tTesti"});
        Scrivi("letture", false, {"L7\t1220\t570\t0\t10\t0\t0\tLetture"});
    }
    void TearDown() override {
        interazione.attendiDomanda(U(DomandaSalvaAreaLavoro), false);
        finestra->close();
        finestra.reset();
        EXPECT_EQ(interazione.errori().join("\n").toStdString(), "");
    }
    void Scrivi(const QString& nome, bool linee, const QStringList& righe) {
        ScriviFileTesto(QDir(shape).filePath(nome + ".txt"), righe);
        if (linee)
            ScriviShpLinee(shape, nome + ".txt", nome);
        else
            ScriviShpPunti(shape, nome + ".txt", nome);
    }
    // The points grid and the book of a small survey: stations 100 and 200 connected, point
    // 300, and a boundary 300-99 whose point 99 was not surveyed.
    void Rilievo(const char* estDi300 = "1300") {
        ModelloGriglia& punti = finestra->CoordPreg()->modello();
        const char* righe[][4] = {{"100", "1250", "540", "12.5"},
                                  {"200", "1350", "540", "0"},
                                  {"300", estDi300, "580", "0"}};
        punti.setRows(4);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c)
                punti.setTextMatrix(r + 1, c + 1, U(righe[r][c]));
        MettiLibrettoInGriglia(finestra->Lavori()->modello(),
                               {{"1", "100|1.500||"},
                                {"2", "200|100.0000|100.0000|100.000|1.500||"},
                                {"1", "200|1.500||"},
                                {"7", "2|300|99|RP|"}});
    }
    QString Sql(const char* comandi) {
        return prova::Sqlite3(lavoro.stato.PercorsoLavoro, U(comandi)).value_or(QString());
    }
    StrumentiMappa& Strumenti() { return *finestra->StrumentiGrafica(); }
    Mappa& Mappa1() { return *finestra->Map1(); }
    void Clic(const char* chiave) { Strumenti().Pulsante(U(chiave))->trigger(); }
    QStringList Layer() {
        QStringList nomi;
        for (int i = 0; i < Mappa1().NumeroLayer(); ++i)
            nomi.append(Mappa1().Layer(i)->Name);
        return nomi;
    }

    prova::LavoroProva lavoro;
    InterazioneScritta interazione;
    QPrinter printer{QPrinter::HighResolution};
    QString pdf;
    QString shape;
    std::unique_ptr<Pregeo8> finestra;
};

TEST_F(MappaLibrettoTest, ToolbarThemesLabelsAndPointsGrid) {
    QStringList chiavi;
    for (QAction* azione : Strumenti().Toolbar1()->actions())
        chiavi.append(azione->isSeparator() ? U("|") : azione->objectName());
    EXPECT_EQ(chiavi.join(u' '), U("Selez Pan Zoom ZoomIn ZoomOut ZoomPrec Full | Prop Label | "
                                   "Aggiorna Sfondo Stampa | Punti"));
    EXPECT_TRUE(Strumenti().Pulsante("Selez")->isChecked());
    EXPECT_FALSE(Strumenti().Pulsante("Label")->isChecked());
    for (const char* chiave : {"Prop", "Aggiorna", "Sfondo", "Stampa"})
        EXPECT_TRUE(Strumenti().Pulsante(U(chiave))->isEnabled()) << chiave;
    // At the window's opening size every button shows: none behind the overflow arrow.
    for (QAction* azione : Strumenti().Toolbar1()->actions()) {
        if (!azione->isSeparator()) {
            EXPECT_TRUE(Strumenti().Toolbar1()->widgetForAction(azione)->isVisible())
                << azione->objectName().toStdString();
        }
    }

    // "Aggiorna" loads the themes: five layers, "Label" pressed, the view on the frame x1.1.
    Clic("Aggiorna");
    EXPECT_EQ(Layer(), QStringList({"letture", "testi", "linee", "quote", "punti"}));
    EXPECT_TRUE(Strumenti().Pulsante("Label")->isChecked());
    const Rettangolo vista = Mappa1().Estensione();
    EXPECT_NEAR((vista.xMin + vista.xMax) / 2, 1300, 1e-6);
    EXPECT_NEAR((vista.yMin + vista.yMax) / 2, 550, 1e-6);
    EXPECT_GE(vista.xMax - vista.xMin, 220 - 1e-6);
    EXPECT_GE(vista.yMax - vista.yMin, 110 - 1e-6);

    // "Label" released: points, heights and reading points without labels, the frame's kept.
    Clic("Label");
    const auto campo = [this](const char* tema) {
        const auto* layer = dynamic_cast<LayerVettoriale*>(Mappa1().Layer(U(tema)));
        return std::get<RenditoreEtichette>(layer->Renderer).Campo;
    };
    for (const char* tema : {"punti", "quote", "letture"})
        EXPECT_EQ(campo(tema), "") << tema;
    EXPECT_EQ(campo("testi"), "Punto");
    Clic("Label");
    for (const char* tema : {"punti", "quote", "letture", "testi"})
        EXPECT_EQ(campo(tema), "Punto") << tema;

    // "Punti" shows the points grid beside the map, and hides it again.
    Clic("Punti");
    EXPECT_TRUE(finestra->Navig()->isVisible());
    Clic("Punti");
    EXPECT_FALSE(finestra->Navig()->isVisible());
}

// The history is the program's: an extent pushed by a zoom on the fiducial-points map comes
// back with "Zoom precedente" on the workspace's map.
TEST_F(MappaLibrettoTest, PreviousZoomReturnsAnExtentPushedOnTheOtherMap) {
    QWidget altra;
    auto* mappaPF = new Mappa(&altra);
    mappaPF->setFixedSize(400, 200);
    StrumentiMappa strumentiPF(*mappaPF, lavoro.stato, interazione, nullptr, nullptr, &altra);
    const Rettangolo foglio = Rettangolo::Da(1000, 2000, 1400, 2200);
    mappaPF->ImpostaEstensione(foglio);
    const Rettangolo spinta = mappaPF->Estensione();
    strumentiPF.ClicPulsante("ZoomIn");

    finestra->CaricaTemi();
    Clic("ZoomPrec");
    const Rettangolo vista = Mappa1().Estensione();
    EXPECT_NEAR((vista.xMin + vista.xMax) / 2, (spinta.xMin + spinta.xMax) / 2, 1e-6);
    EXPECT_NEAR((vista.yMin + vista.yMax) / 2, (spinta.yMin + spinta.yMax) / 2, 1e-6);
    EXPECT_GE(vista.xMax - vista.xMin, spinta.xMax - spinta.xMin - 1e-6);
}

// "Sfondo": a drawing goes under the themes as its lines and texts; the next "Sfondo" removes
// it before the file dialog, even when the dialog is cancelled; shapefiles add up; the next
// load of the themes removes every background.
TEST_F(MappaLibrettoTest, BackgroundsReplacedAndAddedUp) {
    finestra->CaricaTemi();
    const QString dxf = lavoro.cartella.file("Rilievo.dxf");
    ScriviFileTesto(dxf,
                    {"0",  "SECTION", "2",  "ENTITIES", "0",  "LINE", "8", "0",      "10", "1200",
                     "20", "500",     "11", "1300",     "21", "600",  "0", "ENDSEC", "0",  "EOF"});
    interazione.attendiFile(dxf);
    Clic("Sfondo");
    ASSERT_EQ(Mappa1().NumeroLayer(), 7);
    EXPECT_EQ(Mappa1().Layer(5)->File(), dxf + "[CADLine]");
    EXPECT_EQ(Mappa1().Layer(6)->File(), dxf + "[CADText]");

    interazione.attendiFile("");
    Clic("Sfondo");
    EXPECT_EQ(Mappa1().NumeroLayer(), 5);

    const QString lotto = prova::ScriviPoligono(lavoro.cartella.percorso(), "lotto", 1200, 500, 50);
    interazione.attendiFile(lotto);
    Clic("Sfondo");
    interazione.attendiFile(dxf);
    Clic("Sfondo");
    interazione.attendiFile(lotto);
    Clic("Sfondo");
    // The drawing loaded second went with the third "Sfondo"; both shapefiles stay.
    QStringList sfondi = Layer().mid(5);
    EXPECT_EQ(sfondi, QStringList({"lotto", "lotto_1"}));

    // A DWG is refused with the reader's message and adds nothing.
    const QString dwg = lavoro.cartella.file("Vecchio.dwg");
    ScriviFileTesto(dwg, {"AC1015"});
    interazione.attendiFile(dwg);
    interazione.attendiMessaggio(
        U("Il file ") + QDir::toNativeSeparators(dwg) +
        U(" non si può leggere come tema della mappa: i disegni DWG non si possono "
          "leggere; salvare il disegno in formato DXF e scegliere il file DXF.\nLo sfondo non è "
          "stato aggiunto."));
    Clic("Sfondo");
    EXPECT_EQ(Mappa1().NumeroLayer(), 7);

    Clic("Aggiorna");
    EXPECT_EQ(Layer(), QStringList({"letture", "testi", "linee", "quote", "punti"}));
}

// "Stampa" prints the view as it stands on the program's printer: the PDF's page, read by
// pdftoppm, shows the red points and the red connection.
// "Scrivi" of the Elaborazione toolbar draws the sketch of the grid and the book: the tables
// refilled, what was written and the entry not drawn said in one message, the map loaded with
// the new themes and viewed on the frame; the connection red and dashed. Without points it
// says that nothing was written.
TEST_F(MappaLibrettoTest, ScriviDrawsTheSketchOfTheGridAndTheBook) {
    interazione.attendiMessaggio(U(TestoGraficaSenzaPunti));
    finestra->Pulsante(U("Scrivi"))->trigger();
    EXPECT_EQ(Sql("SELECT count(*) FROM Pregeo8_ORD;"), U("0\n"));

    Rilievo();
    interazione.attendiMessaggio(U("Grafica memorizzata nella cartella ") + shape +
                                 U(": 3 punti, 1 collegamento tra stazioni, 0 linee tra punti "
                                   "fiduciali, 0 confini e la cornice.\nElenco confini non "
                                   "corretto: 300-99"));
    finestra->Pulsante(U("Scrivi"))->trigger();
    EXPECT_EQ(Sql("SELECT count(*) FROM Pregeo8_ORD;"), U("3\n"));
    EXPECT_EQ(Sql("SELECT Layer, count(*) FROM Pregeo8_ENT WHERE Tipo = 'Line' AND Layer <> "
                  "'Param' GROUP BY Layer;"),
              U("Poligonale|1\n"));
    EXPECT_EQ(Layer(), QStringList({"letture", "testi", "linee", "quote", "punti"}));
    EXPECT_TRUE(Strumenti().Pulsante("Label")->isChecked());
    // Text height 3: the outer frame 6 m outside 1200..1400 × 500..600, the view about its
    // middle and at least 1.1 times as large.
    const Rettangolo vista = Mappa1().Estensione();
    EXPECT_NEAR((vista.xMin + vista.xMax) / 2, 1300, 1e-6);
    EXPECT_NEAR((vista.yMin + vista.yMax) / 2, 550, 1e-6);
    EXPECT_GE(vista.xMax - vista.xMin, 212 * 1.1 - 1e-6);
    EXPECT_GE(vista.yMax - vista.yMin, 112 * 1.1 - 1e-6);
    const QImage schermo = Mappa1().grab().toImage();
    const QPoint da = Mappa1().PuntoControllo({1260, 540}).toPoint();
    const int a = Mappa1().PuntoControllo({1340, 540}).toPoint().x();
    // A one-pixel line between two pixel rows is painted half into each: a column of the
    // band counts as red when one of its pixels is red at least half strength.
    const auto rosso = [&schermo](int x, int y) {
        for (int riga = y - 1; riga <= y + 1; ++riga) {
            const QColor c = schermo.pixelColor(x, riga);
            if (c.red() > 200 && c.green() < 140 && c.blue() < 140)
                return true;
        }
        return false;
    };
    int rossi = 0;
    int vuoti = 0;
    for (int x = da.x(); x <= a; ++x)
        (rosso(x, da.y()) ? rossi : vuoti)++;
    EXPECT_GT(rossi, 10);
    EXPECT_GT(vuoti, 3) << "a solid line";
}

// "Aggiorna" rebuilds the sketch before loading it; a point beyond the limits is refused with
// the error box, the tables and the theme files stay as they were and the map shows the themes
// left on disk.
TEST_F(MappaLibrettoTest, AFailedRebuildKeepsTheThemesOnDisk) {
    Rilievo("1E13");
    interazione.attendiMessaggio(
        TestoErrore(6, U("Il punto \"300\" (riga 3) ha Est 1E13, fuori dall'intervallo che lo "
                         "schizzo registra in millimetri (da -9007199254740,992 a "
                         "9007199254740,992 m): nulla è stato scritto.")));
    Clic("Aggiorna");
    EXPECT_EQ(Sql("SELECT count(*) FROM Pregeo8_ENT;"), U("0\n"));
    EXPECT_EQ(Layer(), QStringList({"letture", "testi", "linee", "quote", "punti"}));
    EXPECT_EQ(LeggiFileTesto(QDir(shape).filePath("punti.txt")).size(), 2u);

    // The grid mended: the sketch is rebuilt and shown.
    finestra->CoordPreg()->modello().setTextMatrix(3, 2, U("1300"));
    interazione.attendiMessaggio(U("Elenco confini non corretto: 300-99"));
    Clic("Aggiorna");
    EXPECT_EQ(LeggiFileTesto(QDir(shape).filePath("punti.txt")).size(), 3u);
    EXPECT_EQ(Sql("SELECT count(*) FROM Pregeo8_ENT WHERE Layer = 'Punti';"), U("3\n"));
}

TEST_F(MappaLibrettoTest, PrintedViewShowsTheSketch) {
    finestra->CaricaTemi();
    Clic("Stampa");
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    ASSERT_FALSE(pdftoppm.isEmpty()) << "pdftoppm assente: installare poppler-utils";
    const QString radice = lavoro.cartella.file("pagina");
    ASSERT_EQ(QProcess::execute(pdftoppm, {"-r", "72", "-png", "-singlefile", pdf, radice}), 0);
    const QImage pagina(radice + ".png");
    ASSERT_FALSE(pagina.isNull());
    int rossi = 0;
    for (int y = 0; y < pagina.height(); ++y)
        for (int x = 0; x < pagina.width(); ++x) {
            const QColor c = pagina.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 80 && c.blue() < 80)
                ++rossi;
        }
    EXPECT_GT(rossi, 20);
}

} // namespace
} // namespace gravo
