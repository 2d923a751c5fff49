#include "platform/mappa/mappa.h"

#include "map/core/scrittore_shp.h"
#include "platform/errore.h"
#include "platform/testo/file_testo.h"
#include "support/cartella_prova.h"
#include "support/mappa_prova.h"
#include "support/strumento_esterno.h"

#include <QDir>
#include <QImage>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace gravo {
namespace {

using namespace prova;

constexpr std::int32_t Rosso = 255;
constexpr std::int32_t Verde = 65280;
constexpr std::int32_t Blu = 16711680;

// A map of 200 × 100 pixels on themes written by the program's own shapefile writer.
class MappaTest : public ::testing::Test {
protected:
    void SetUp() override {
        mappa.resize(200, 100);
        mappa.show();
        shape = CartellaShape(cartella.cartellaProgramma());
    }
    LayerVettoriale* Tema(const QString& nome, const QStringList& righe, bool linee) {
        ScriviFileTesto(QDir(shape).filePath(nome + ".txt"), righe);
        if (linee)
            ScriviShpLinee(shape, nome + ".txt", nome);
        else
            ScriviShpPunti(shape, nome + ".txt", nome);
        auto layer = std::make_unique<LayerVettoriale>();
        EXPECT_TRUE(layer->ImpostaFile(QDir(shape).filePath(nome)));
        return static_cast<LayerVettoriale*>(mappa.AggiungiLayer(std::move(layer)));
    }
    QImage Schermo() { return mappa.grab().toImage(); }
    // The colour drawn at a map point, as a Windows RGB value.
    std::int32_t ColoreA(const QImage& immagine, QPointF punto) const {
        const QPoint p = mappa.PuntoControllo(punto).toPoint();
        return ColoreWindows(immagine.pixelColor(p));
    }
    // Whether some pixel of the zone is near the colour (text edges are smoothed).
    static bool Contiene(const QImage& immagine, const QRect& zona, std::int32_t colore) {
        return prova::ZonaConColore(immagine, zona, ColoreDaWindows(colore));
    }

    CartellaProva cartella;
    QString shape;
    Mappa mappa;
};

// The first layer shows its extent; an extent set is widened to the control's proportions and
// read back so; the full extent covers every layer; position 0 is the layer added last.
TEST_F(MappaTest, EstensioneEProporzioni) {
    Tema("punti", {"A\t0\t0", "B\t100\t100"}, false);
    EXPECT_EQ(mappa.Estensione(), Rettangolo::Da(-50, 0, 150, 100));
    mappa.ImpostaEstensione(Rettangolo::Da(0, 0, 400, 100));
    EXPECT_EQ(mappa.Estensione(), Rettangolo::Da(0, -50, 400, 150));
    EXPECT_EQ(mappa.PuntoMappa({0, 0}), QPointF(0, 150));
    EXPECT_DOUBLE_EQ(mappa.DistanzaMappa(50), 100);
    EXPECT_EQ(mappa.LarghezzaTwips(), 3000);

    Tema("linee", {"0\t0\t-20\t500\t0\t10\t600\t0"}, true);
    EXPECT_EQ(mappa.Layer(0)->Name, "linee");
    EXPECT_EQ(mappa.Layer("PUNTI"), mappa.Layer(1));
    EXPECT_EQ(mappa.EstensioneCompleta(), Rettangolo::Da(-20, 0, 100, 600));
    mappa.PortaInFondo();
    EXPECT_EQ(mappa.Layer(1)->Name, "linee");
    mappa.RimuoviLayer(0);
    EXPECT_EQ(mappa.NumeroLayer(), 1);
}

// What shows at known map points: a red square marker, lines coloured by the value map of
// their "Colore" (255 red, 4210816 red dashed, an unknown value the default black), a label
// whose lower-left corner sits on its point, at its height in metres.
TEST_F(MappaTest, PuntiLineeEtichetteEMappaValori) {
    auto* linee = Tema("linee",
                       {"0\t255\t10\t80\t0\t190\t80\t0", "1\t4210816\t10\t60\t0\t190\t60\t0",
                        "0\t777\t10\t40\t0\t190\t40\t0"},
                       true);
    RenditoreValori valori;
    valori.Campo = "Colore";
    valori.Predefinito.Color = 0;
    valori.Predefinito.Size = 3;
    for (const auto& [testo, colore, stile] : {std::tuple{"", 0, 0},
                                               {"255", Rosso, 0},
                                               {"65280", Verde, 0},
                                               {"0", 0, 0},
                                               {"4210816", Rosso, 1}}) {
        Simbolo s;
        s.Color = colore;
        s.Style = stile;
        s.Size = 3;
        valori.Valori.emplace_back(QString::fromLatin1(testo), s);
    }
    linee->Renderer = valori;
    auto* punti = Tema("punti", {"P1\t150\t20\t0\t10\t0\t255\tPunti"}, false);
    punti->Symbol.Color = Rosso;
    punti->Symbol.Style = 1;
    punti->Symbol.Size = 9;
    RenditoreEtichette etichette;
    etichette.Campo = "Punto";
    etichette.CampoAltezza = "H_Txt";
    etichette.CampoRotazione = "R_Txt";
    etichette.Attivo = true;
    etichette.Testo.Color = Blu;
    punti->Renderer = etichette;
    mappa.ImpostaEstensione(Rettangolo::Da(0, 0, 200, 100));

    const QImage schermo = Schermo();
    EXPECT_EQ(ColoreA(schermo, {100, 80}), Rosso);
    EXPECT_EQ(ColoreA(schermo, {100, 40}), 0) << "an unknown value takes the default symbol";
    EXPECT_EQ(ColoreA(schermo, {150, 20}), Rosso) << "the marker";
    int rossiTratteggio = 0;
    for (int x = 20; x < 180; ++x)
        rossiTratteggio += ColoreA(schermo, {double(x), 60}) == Rosso;
    EXPECT_GT(rossiTratteggio, 20);
    EXPECT_LT(rossiTratteggio, 140) << "style 1 is dashed";
    const QPoint p = mappa.PuntoControllo({150, 20}).toPoint();
    EXPECT_TRUE(Contiene(schermo, QRect(p.x() + 2, p.y() - 10, 20, 9), Blu)) << "up and right";
    EXPECT_FALSE(Contiene(schermo, QRect(p.x() - 20, p.y() + 2, 18, 10), Blu)) << "not left, below";

    etichette.Campo.clear();
    punti->Renderer = etichette;
    punti->Visible = false;
    mappa.Aggiorna();
    const QImage spento = Schermo();
    EXPECT_EQ(ColoreA(spento, {150, 20}), ColoreWindows(Qt::white));
    EXPECT_FALSE(Contiene(spento, QRect(p.x() + 2, p.y() - 10, 20, 9), Blu));
}

// Identify finds the records near a point, nearest first, with their attributes by position.
TEST_F(MappaTest, Identifica) {
    auto* punti = Tema("punti", {"A\t10\t10\t1.5", "B\t12\t10\t2.5", "C\t90\t90\t3"}, false);
    const auto trovati = punti->Identify({11.8, 10}, 5);
    ASSERT_EQ(trovati.size(), 2u);
    EXPECT_EQ(trovati[0].Campo(1), "B");
    EXPECT_EQ(trovati[0].Campo(3), "2.5");
    EXPECT_EQ(trovati[1].Campo(1), "A");
    EXPECT_TRUE(trovati[0].Campo(12).isNull());
    EXPECT_TRUE(punti->Identify({50, 50}, 5).empty());
    EXPECT_EQ(punti->ShapeType(), 21);
}

// The tools driven by the mouse from the mouse-down event: a line of clicks ended by a double
// click, a rectangle dragged, a pan that moves the view by the drag.
TEST_F(MappaTest, StrumentiConIlMouse) {
    Tema("punti", {"A\t0\t0", "B\t200\t100"}, false);
    ASSERT_EQ(mappa.Estensione(), Rettangolo::Da(0, 0, 200, 100));
    std::optional<std::vector<QPointF>> linea;
    std::optional<Rettangolo> rettangolo;
    int strumento = 0;
    int pulsanti = 0;
    QObject::connect(&mappa, &Mappa::MouseDown, [&](int pulsante, int, double, double) {
        pulsanti += pulsante;
        if (pulsante != 1)
            return;
        if (strumento == 0)
            linea = mappa.TracciaLinea();
        else if (strumento == 1)
            rettangolo = mappa.TracciaRettangolo();
        else
            mappa.Panoramica();
    });

    QTimer::singleShot(0, [&] {
        QTest::mouseMove(&mappa, {30, 90});
        QTest::mouseClick(&mappa, Qt::LeftButton, {}, {30, 90});
        QTest::mouseDClick(&mappa, Qt::LeftButton, {}, {30, 50});
    });
    QTest::mousePress(&mappa, Qt::LeftButton, {}, {10, 90});
    QTest::mouseRelease(&mappa, Qt::LeftButton, {}, {10, 90});
    ASSERT_TRUE(linea);
    EXPECT_EQ(*linea, std::vector<QPointF>({{10, 10}, {30, 10}, {30, 50}}));
    EXPECT_DOUBLE_EQ(LunghezzaLinea(*linea), 60);

    strumento = 1;
    QTimer::singleShot(0, [&] {
        QTest::mouseMove(&mappa, {80, 30});
        QTest::mouseRelease(&mappa, Qt::LeftButton, {}, {80, 30});
    });
    QTest::mousePress(&mappa, Qt::LeftButton, {}, {40, 70});
    ASSERT_TRUE(rettangolo);
    EXPECT_EQ(*rettangolo, Rettangolo::Da(40, 30, 80, 70));

    strumento = 2;
    QTimer::singleShot(0, [&] {
        QTest::mouseMove(&mappa, {70, 40});
        QTest::mouseRelease(&mappa, Qt::LeftButton, {}, {70, 40});
    });
    QTest::mousePress(&mappa, Qt::LeftButton, {}, {50, 50});
    EXPECT_EQ(mappa.Estensione(), Rettangolo::Da(-20, -10, 180, 90));

    QTest::mousePress(&mappa, Qt::RightButton, {}, {50, 50});
    EXPECT_EQ(pulsanti, 3 + 2) << "the right button reaches the handler as 2";
}

// After each layer is drawn the event gives its position, bottom to top; a line drawn in the
// event for position 0 shows until the next redraw.
TEST_F(MappaTest, DopoDisegnoLayerEDisegnaForma) {
    Tema("punti", {"A\t0\t0", "B\t200\t100"}, false);
    Tema("linee", {}, true);
    std::vector<int> posizioni;
    bool disegna = true;
    QObject::connect(&mappa, &Mappa::DopoDisegnoLayer, [&](int posizione) {
        posizioni.push_back(posizione);
        Simbolo verde;
        verde.Color = Verde;
        verde.Size = 3;
        if (posizione == 0 && disegna)
            mappa.DisegnaForma({{20, 50}, {180, 50}}, verde);
    });
    const QImage con = Schermo();
    EXPECT_EQ(posizioni, std::vector<int>({1, 0}));
    EXPECT_EQ(ColoreA(con, {100, 50}), Verde);
    disegna = false;
    mappa.Aggiorna();
    EXPECT_EQ(ColoreA(Schermo(), {100, 50}), ColoreWindows(Qt::white));

    // A hidden top layer still gives its event: the measured line shows over the others.
    mappa.Layer(0)->Visible = false;
    disegna = true;
    posizioni.clear();
    mappa.Aggiorna();
    EXPECT_EQ(ColoreA(Schermo(), {100, 50}), Verde);
    EXPECT_EQ(posizioni, std::vector<int>({1, 0}));
}

// The map hidden while a line is being drawn (its window closed) ends the tool: the call
// returns with no line instead of waiting for the end of the program.
TEST_F(MappaTest, NascostaDuranteUnoStrumento) {
    Tema("punti", {"A\t0\t0", "B\t200\t100"}, false);
    std::optional<std::optional<std::vector<QPointF>>> esito;
    QObject::connect(&mappa, &Mappa::MouseDown,
                     [&](int, int, double, double) { esito = mappa.TracciaLinea(); });
    QTimer::singleShot(0, [&] {
        QTest::mouseClick(&mappa, Qt::LeftButton, {}, {30, 90});
        mappa.hide();
    });
    QTest::mousePress(&mappa, Qt::LeftButton, {}, {10, 90});
    ASSERT_TRUE(esito);
    EXPECT_FALSE(*esito);
}

// The exported bitmap is the view at four times the size; `identify` and QImage read it. It
// loads back as an image layer over its pixels; a picture with a world file lies where the
// file puts it; a TIFF picture opens through the image plugins.
TEST_F(MappaTest, EsportaBitmapEImmagini) {
    auto* punti = Tema("punti", {"A\t100\t50"}, false);
    punti->Symbol.Color = Rosso;
    punti->Symbol.Size = 10;
    mappa.ImpostaEstensione(Rettangolo::Da(0, 0, 200, 100));
    const QString bmp = cartella.file("mappa.bmp");
    mappa.Esporta(EsportaBitmap, bmp, 4.0);
    const QImage letta(bmp);
    ASSERT_EQ(letta.size(), QSize(800, 400));
    EXPECT_EQ(ColoreWindows(letta.pixelColor(400, 200)), Rosso);
    EXPECT_EQ(ColoreWindows(letta.pixelColor(400 + 16, 200)), Rosso) << "the symbol scaled too";
    const auto identify = EseguiStrumento("identify", "imagemagick", {bmp});
    ASSERT_TRUE(identify);
    EXPECT_TRUE(identify->testo.contains("BMP3 800x400")) << identify->testo.toStdString();
    EXPECT_THROW(mappa.Esporta(2, bmp, 1), Errore);
    const QString pdf = cartella.file("cartina.pdf");
    mappa.Stampa("Cartina", pdf);
    EXPECT_TRUE(cartella.leggi("cartina.pdf").startsWith("%PDF")) << "printed to the file";

    LayerImmagine immagine;
    ASSERT_TRUE(immagine.ImpostaFile(bmp));
    EXPECT_EQ(immagine.Extent(), Rettangolo::Da(0, 0, 800, 400));

    QImage piccola(10, 5, QImage::Format_RGB32);
    piccola.fill(Qt::blue);
    ASSERT_TRUE(piccola.save(cartella.file("foto.tif"), "TIFF"));
    ScriviFileTesto(cartella.file("foto.tfw"), {"2", "0", "0", "-2", "1001", "2009"});
    LayerImmagine tif;
    ASSERT_TRUE(tif.ImpostaFile(cartella.file("foto.tif"))) << tif.ErroreApertura().toStdString();
    EXPECT_EQ(tif.Extent(), Rettangolo::Da(1000, 2000, 1020, 2010));

    cartella.scrivi("rotta.jpg", "non una foto");
    LayerImmagine rotta;
    EXPECT_FALSE(rotta.ImpostaFile(cartella.file("rotta.jpg")));
    EXPECT_TRUE(rotta.ErroreApertura().contains("rotta.jpg"));
}

} // namespace
} // namespace gravo
