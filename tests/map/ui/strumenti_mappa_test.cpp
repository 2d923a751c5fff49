// The map's toolbar, status bar and mouse handlers over the three themes of the fiducial-point
// map, on a map 756 pixels (11340 twips, 0.2 m) wide.
#include "map/ui/strumenti_mappa.h"

#include "app/core/mostra_errore.h"
#include "app/ui/menu_popup.h"
#include "map/core/scala_mappa.h"
#include "map/core/stato_mappa.h"
#include "platform/errore.h"
#include "platform/interazione/interazione_scritta.h"
#include "platform/testo/file_testo.h"
#include "support/archivio_prova.h"
#include "support/mappa_prova.h"
#include "support/stampa_qt.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLocale>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace gravo {
namespace {

using prova::ZonaConColore;
using prova::ZonaPunto;

const Rettangolo Foglio = Rettangolo::Da(1000, 2000, 1500, 2250);

class StrumentiMappaTest : public ::testing::Test {
protected:
    void SetUp() override {
        QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
        mappa = new Mappa(&finestra);
        mappa->setFixedSize(756, 378);
        strumenti =
            new StrumentiMappa(*mappa, archivio.stato, interazione, &popup, &printer, &finestra);
        auto* colonna = new QVBoxLayout(&finestra);
        colonna->addWidget(strumenti->Toolbar1());
        colonna->addWidget(mappa);
        colonna->addWidget(strumenti->StatusBar1());
        const QString shape = CartellaShape(archivio.stato.CartellaProgramma);
        punti = prova::AggiungiTema(*mappa, shape, "punti",
                                    {"A001/2/7\t1100\t2100\t0\t10\t0\t255\tPunti",
                                     "A001/2/8\t1400\t2200\t0\t10\t0\t255\tPunti"},
                                    false);
        punti->Symbol.Color = 255;
        punti->Symbol.Style = 1;
        punti->Symbol.Size = 9;
        linee = prova::AggiungiTema(*mappa, shape, "linee", {"0\t0\t1000\t2050\t0\t1500\t2050\t0"},
                                    true);
        linee->Symbol.Color = 16711680;
        linee->Symbol.Size = 3;
        testi = prova::AggiungiTema(*mappa, shape, "testi",
                                    {"1200\t1200\t2150\t0\t10\t0\t0\tTesto"}, false);
        testi->Symbol.Size = 0;
        strumenti->Pulsante("Label")->setChecked(true);
        strumenti->ClicPulsante("Label");
        finestra.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&finestra));
        mappa->ImpostaEstensione(Foglio);
    }
    void TearDown() override {
        QLocale::setDefault(QLocale::c());
        EXPECT_EQ(interazione.errori(), QStringList());
    }

    void Clic(const char* chiave) { strumenti->Pulsante(QString::fromLatin1(chiave))->trigger(); }
    QString Pannello(int n) const { return strumenti->Pannello(n)->text(); }
    QImage Schermo() const { return mappa->grab().toImage(); }
    QPoint Pixel(QPointF puntoMappa) const { return mappa->PuntoControllo(puntoMappa).toPoint(); }

    // A right press on the status bar, answered in the popup by `giu` steps down then `tasto`.
    void MenuScale(int giu, Qt::Key tasto) {
        QTimer::singleShot(50, [giu, tasto] {
            QWidget* aperto = QApplication::activePopupWidget();
            ASSERT_NE(aperto, nullptr);
            for (int i = 0; i < giu; ++i)
                QTest::keyClick(aperto, Qt::Key_Down);
            QTest::keyClick(aperto, tasto);
        });
        QTest::mousePress(strumenti->Pannello(2), Qt::RightButton, {}, {5, 5});
    }

    prova::ArchivioProva archivio;
    InterazioneScritta interazione;
    QWidget principale;
    MenuPopup popup{archivio.stato, &principale};
    QPrinter printer{QPrinter::HighResolution};
    QWidget finestra;
    Mappa* mappa = nullptr;
    StrumentiMappa* strumenti = nullptr;
    LayerVettoriale* punti = nullptr;
    LayerVettoriale* linee = nullptr;
    LayerVettoriale* testi = nullptr;
};

// Zoom in and out push the extent shown; "Zoom precedente" goes back through them exactly and,
// with nothing pushed, changes nothing. The full extent, a pan and a scale push nothing. The
// history is the program's: a second map pops what the first pushed.
TEST_F(StrumentiMappaTest, ZoomAndTheProgramsHistory) {
    Clic("ZoomPrec");
    EXPECT_EQ(mappa->Estensione(), Foglio) << "empty history";
    Clic("ZoomIn");
    EXPECT_DOUBLE_EQ(mappa->Estensione().Larghezza(), 250);
    EXPECT_EQ(mappa->Estensione().Centro(), Foglio.Centro());
    Clic("ZoomOut");
    EXPECT_DOUBLE_EQ(mappa->Estensione().Larghezza(), 500);
    Clic("ZoomOut");
    EXPECT_DOUBLE_EQ(mappa->Estensione().Larghezza(), 1000);
    Clic("Full");
    EXPECT_NEAR(mappa->Estensione().Larghezza(), 550, 1e-9) << "the layers' 500 m times 1.1";
    Clic("ZoomPrec");
    EXPECT_DOUBLE_EQ(mappa->Estensione().Larghezza(), 500);
    Clic("ZoomPrec");
    EXPECT_DOUBLE_EQ(mappa->Estensione().Larghezza(), 250);
    Clic("ZoomPrec");
    EXPECT_EQ(mappa->Estensione(), Foglio);

    Clic("ZoomIn");
    QWidget altra;
    auto* seconda = new Mappa(&altra);
    seconda->resize(200, 100);
    StrumentiMappa strumentiCampagna(*seconda, archivio.stato, interazione, &popup, nullptr,
                                     &altra);
    strumentiCampagna.ClicPulsante("ZoomPrec");
    EXPECT_EQ(seconda->Estensione(), Rettangolo::Da(1000, 2000, 1500, 2250));
    EXPECT_TRUE(StoriaZoomDi(archivio.stato).Posizione(0).Vuoto());
}

// The scale of the view, grouped as Italy groups it; a standard scale chosen from the popup
// sets it (1:2000 shows 400 m on 0.2 m); Esc or a left press change nothing.
TEST_F(StrumentiMappaTest, ScaleInTheStatusBarAndItsPopup) {
    QCoreApplication::processEvents();
    (void)Schermo();
    EXPECT_EQ(Pannello(2), " Scala 1:2.500");

    MenuScale(0, Qt::Key_Escape);
    EXPECT_EQ(mappa->Estensione(), Foglio);
    EXPECT_EQ(popup.Zzpregeo(6)->text(), " 1:50000 ");
    QTest::mousePress(strumenti->Pannello(2), Qt::LeftButton, {}, {5, 5});
    EXPECT_EQ(mappa->Estensione(), Foglio);

    MenuScale(3, Qt::Key_Return);
    EXPECT_NEAR(mappa->Estensione().Larghezza(), 400, 1e-9);
    EXPECT_EQ(mappa->Estensione().Centro(), Foglio.Centro());
    (void)Schermo();
    EXPECT_EQ(Pannello(2), " Scala 1:2.000");
    Clic("ZoomPrec");
    EXPECT_NEAR(mappa->Estensione().Larghezza(), 400, 1e-9) << "no push";
}

// "Misura": a line of clicks ended by a double click; its length in panel 3 and the line in
// green over the next redraw only. A line not drawn keeps the panel. A right press does nothing.
TEST_F(StrumentiMappaTest, MeasuredDistanceAndItsLine) {
    Clic("Selez");
    EXPECT_EQ(mappa->Puntatore(), PuntatoreNormale);
    const QPoint a(100, 100);
    const QPoint b(200, 100);
    const QPoint c(200, 250);
    QTimer::singleShot(0, [&] {
        QTest::mouseMove(mappa, b);
        QTest::mouseClick(mappa, Qt::LeftButton, {}, b);
        QTest::mouseDClick(mappa, Qt::LeftButton, {}, c);
    });
    QTest::mousePress(mappa, Qt::LeftButton, {}, a);
    QTest::mouseRelease(mappa, Qt::LeftButton, {}, a);
    EXPECT_EQ(Pannello(3), TestoDistanza(250 * 500.0 / 756, u','));
    EXPECT_EQ(Pannello(3), "  Distanza (m) = 165,344");
    const QColor verde(0, 255, 0);
    const QRect tratto(140, 98, 20, 5);
    EXPECT_TRUE(ZonaConColore(Schermo(), tratto, verde));
    mappa->Aggiorna();
    EXPECT_FALSE(ZonaConColore(Schermo(), tratto, verde));

    QTimer::singleShot(0, [&] { QTest::keyClick(mappa, Qt::Key_Escape); });
    QTest::mousePress(mappa, Qt::LeftButton, {}, a);
    EXPECT_EQ(Pannello(3), "  Distanza (m) = 165,344");

    QTest::mousePress(mappa, Qt::RightButton, {}, a);
    EXPECT_EQ(mappa->Estensione(), Foglio);
}

// "Zoom finestra": the window dragged becomes the view and the view before is pushed; a click
// without a drag changes nothing. The pointer follows the tool pressed.
TEST_F(StrumentiMappaTest, ZoomWindowAndPointers) {
    Clic("Zoom");
    EXPECT_EQ(mappa->Puntatore(), PuntatoreZoom);
    const QPoint da(100, 50);
    const QPoint a(400, 200);
    const QPointF centro = mappa->PuntoMappa({250, 125});
    QTimer::singleShot(0, [&] {
        QTest::mouseMove(mappa, a);
        QTest::mouseRelease(mappa, Qt::LeftButton, {}, a);
    });
    QTest::mousePress(mappa, Qt::LeftButton, {}, da);
    EXPECT_NEAR(mappa->Estensione().Larghezza(), 300 * 500.0 / 756, 1e-9);
    EXPECT_NEAR(mappa->Estensione().Centro().x(), centro.x(), 1e-9);
    EXPECT_NEAR(mappa->Estensione().Centro().y(), centro.y(), 1e-9);
    const Rettangolo zoomata = mappa->Estensione();

    QTimer::singleShot(0, [&] { QTest::mouseRelease(mappa, Qt::LeftButton, {}, da); });
    QTest::mousePress(mappa, Qt::LeftButton, {}, da);
    EXPECT_EQ(mappa->Estensione(), zoomata);
    Clic("ZoomPrec");
    EXPECT_EQ(mappa->Estensione(), Foglio);

    Clic("Pan");
    EXPECT_EQ(mappa->Puntatore(), PuntatorePanoramica);
    Clic("Label");
    EXPECT_EQ(mappa->Puntatore(), PuntatorePanoramica) << "a command keeps the tool";
    Clic("Ident");
    EXPECT_EQ(mappa->Puntatore(), PuntatoreNormale);
}

// Moving over the map: the position, north first, in panel 1; a point of "punti" within 50
// pixels names itself in the tooltip, which is cleared away from every point.
TEST_F(StrumentiMappaTest, PositionAndIdentifyTooltip) {
    QTest::mouseMove(mappa, Pixel({1110, 2095}));
    EXPECT_EQ(mappa->toolTip(), "A001/2/7");
    const QPointF sotto = mappa->PuntoMappa(Pixel({1110, 2095}));
    EXPECT_EQ(Pannello(1), TestoPosizione(sotto, u','));
    EXPECT_TRUE(Pannello(1).startsWith("209")) << "north first";
    QTest::mouseMove(mappa, Pixel({1250, 2200}));
    EXPECT_EQ(mappa->toolTip(), "");
    QTest::mouseMove(mappa, Pixel({1395, 2210}));
    EXPECT_EQ(mappa->toolTip(), "A001/2/8");
}

// "Etichette" released hides the point names and the frame texts; pressed shows them again.
// Pressing it from outside, as the loading of the themes does, leaves the labels alone.
TEST_F(StrumentiMappaTest, LabelsOnAndOff) {
    const QRect testo(Pixel({1200, 2150}) + QPoint(2, -12), QSize(20, 10));
    const QColor blu(0, 0, 255);
    EXPECT_TRUE(ZonaConColore(Schermo(), testo, blu));
    Clic("Label");
    EXPECT_FALSE(strumenti->Pulsante("Label")->isChecked());
    EXPECT_FALSE(ZonaConColore(Schermo(), testo, blu));
    EXPECT_TRUE(std::get<RenditoreEtichette>(punti->Renderer).Campo.isEmpty());
    strumenti->ImpostaEtichettePremute(true);
    EXPECT_TRUE(strumenti->Pulsante("Label")->isChecked());
    EXPECT_TRUE(std::get<RenditoreEtichette>(punti->Renderer).Campo.isEmpty());
    Clic("Label");
    Clic("Label");
    EXPECT_TRUE(ZonaConColore(Schermo(), testo, blu));
    const auto& etichette = std::get<RenditoreEtichette>(testi->Renderer);
    EXPECT_EQ(etichette.Campo, "Punto");
    EXPECT_EQ(etichette.Testo.Color, 16711680);
}

// "Aggiorna" runs the rebuild and then the reload, the reload also when the rebuild fails;
// "Sfondo" and "Prop" run their commands; a button without its command does nothing.
TEST_F(StrumentiMappaTest, WindowCommands) {
    QStringList eseguiti;
    Clic("Aggiorna");
    strumenti->GraficizzaPF = [&] {
        eseguiti.append("GraficizzaPF");
        throw Errore(76, "Percorso non trovato");
    };
    strumenti->CaricaTemi = [&] { eseguiti.append("CaricaTemi"); };
    strumenti->ImportaSfondo = [&] { eseguiti.append("ImportaSfondo"); };
    strumenti->Prop = [&] { eseguiti.append("Prop"); };
    for (const char* chiave : {"Aggiorna", "Sfondo", "Prop"})
        Clic(chiave);
    EXPECT_EQ(eseguiti, QStringList({"GraficizzaPF", "CaricaTemi", "ImportaSfondo", "Prop"}));
    EXPECT_FALSE(strumenti->Pulsante("Cerca")->isEnabled());
    EXPECT_EQ(strumenti->Pulsante("Sfondo")->toolTip(), "Carica tema di sfondo");
}

// Rendering a page as an independent reader sees it: the colours of the page's pixels.
QImage PaginaPdf(const QString& pdf, const QString& cartella) {
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (pdftoppm.isEmpty()) {
        ADD_FAILURE() << "pdftoppm assente: installare il pacchetto poppler-utils "
                         "(scripts/install-deps.sh)";
        return {};
    }
    const QString radice = QDir(cartella).filePath(QStringLiteral("pagina"));
    QProcess::execute(pdftoppm, {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"),
                                 QStringLiteral("-singlefile"), pdf, radice});
    return QImage(radice + QStringLiteral(".png"));
}

// "Stampa" prints the view on the program's printer (here a PDF): the page shows the red
// points and the blue line; a printer that cannot start says so.
TEST_F(StrumentiMappaTest, PrintedMapShowsTheLayers) {
    const QString pdf = archivio.cartella.file("cartina.pdf");
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    Clic("Stampa");
    const QImage pagina = PaginaPdf(pdf, archivio.cartella.percorso());
    ASSERT_FALSE(pagina.isNull());
    int rossi = 0;
    int blu = 0;
    for (int y = 0; y < pagina.height(); ++y)
        for (int x = 0; x < pagina.width(); ++x) {
            const QColor c = pagina.pixelColor(x, y);
            rossi += c.red() > 200 && c.green() < 80 && c.blue() < 80;
            blu += c.blue() > 200 && c.red() < 80 && c.green() < 80;
        }
    EXPECT_GT(rossi, 10) << "the two points";
    EXPECT_GT(blu, 100) << "the line across the sheet";
    EXPECT_EQ(printer.docName(), "Cartina");

    // Into a folder that does not exist: the error names the file.
    const QString mancante = archivio.cartella.file("manca/cartina.pdf");
    printer.setOutputFileName(mancante);
    interazione.attendiMessaggio(TestoErrore(76, QString::fromUtf8(TestoPercorsoNonTrovato) +
                                                     QDir::toNativeSeparators(mancante)));
    Clic("Stampa");
}

} // namespace
} // namespace gravo
