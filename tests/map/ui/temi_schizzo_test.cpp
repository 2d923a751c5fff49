// The survey sketch's five themes loaded on a map 440 × 220 pixels: a small sketch written as
// the field-book commands write it (frame, a station connection, a boundary, two points with
// heights, one reading point), loaded, drawn and looked at.
#include "map/core/scrittore_shp.h"
#include "map/ui/temi_mappa.h"
#include "platform/mappa/layer_mappa.h"
#include "platform/mappa/mappa.h"
#include "platform/modello_mappa/dati_layer.h"
#include "platform/testo/file_testo.h"
#include "support/cartella_prova.h"
#include "support/mappa_prova.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <gtest/gtest.h>

namespace gravo {
namespace {

using prova::ZonaConColore;

QString U(const char* testo) {
    return QString::fromUtf8(testo);
}

const QColor Rosso(255, 0, 0);
const QColor Blu(0, 0, 255);
const QColor Nero(0, 0, 0);

// Thin antialiased lines show as tints: red where red stands out, dark where no channel is high
// and none stands out.
bool Rossastro(const QColor& c) {
    return c.red() - std::max(c.green(), c.blue()) > 40;
}
bool Scuro(const QColor& c) {
    return std::max({c.red(), c.green(), c.blue()}) < 200 &&
           std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) < 30;
}
template <class Tinta> bool ZonaTinta(const QImage& immagine, const QRect& zona, Tinta tinta) {
    const QRect dentro = zona.intersected(immagine.rect());
    for (int y = dentro.top(); y <= dentro.bottom(); ++y)
        for (int x = dentro.left(); x <= dentro.right(); ++x)
            if (tinta(immagine.pixelColor(x, y)))
                return true;
    return false;
}

class TemiSchizzoTest : public ::testing::Test {
protected:
    void SetUp() override {
        shape = CartellaShape(cartella.cartellaProgramma());
        // Points 100 and 101 joined by a station connection, 102 alone; text height 10 m.
        Scrivi("punti", false,
               {"100\t1250\t540\t12.5\t10\t0\t255\tPunti", "101\t1350\t540\t0\t10\t0\t255\tPunti",
                "102\t1380\t520\t3\t10\t0\t255\tPunti"});
        Scrivi("quote", false,
               {"12.5\t1250\t540\t12.5\t10\t0\t16711680\tQuote",
                ",\t1350\t540\t0\t10\t0\t16711680\tQuote",
                "3.\t1380\t520\t3\t10\t0\t16711680\tQuote"});
        // The frame's bottom side (black), the connection (brown: red dashed), a boundary with
        // a colour outside the five values (black).
        Scrivi("linee", true,
               {"0\t0\t 1200\t 500\t0\t 1400\t 500\t0",
                "1\t4210816\t 1250\t 540\t0\t 1350\t 540\t0",
                "0\t0\t 1200\t 600\t0\t 1400\t 600\t0", "2\t777\t 1210\t 590\t0\t 1300\t 590\t0"});
        Scrivi("testi", false, {"1300\t1302.5\t488.75\t0\t10\t0\t16711680\tTesti"});
        Scrivi("letture", false, {"L7\t1220\t570\t0\t10\t0\t0\tLetture"});
        mappa.setFixedSize(440, 220);
        mappa.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&mappa));
    }

    void Scrivi(const QString& nome, bool linee, const QStringList& righe) {
        ScriviFileTesto(QDir(shape).filePath(nome + ".txt"), righe);
        if (linee)
            ScriviShpLinee(shape, nome + ".txt", nome);
        else
            ScriviShpPunti(shape, nome + ".txt", nome);
    }
    QStringList Nomi() const {
        QStringList nomi;
        for (int i = 0; i < mappa.NumeroLayer(); ++i)
            nomi.append(mappa.Layer(i)->Name);
        return nomi;
    }
    LayerVettoriale& Tema(const char* nome) const {
        return *dynamic_cast<LayerVettoriale*>(mappa.Layer(QString::fromLatin1(nome)));
    }
    // The points of the theme `punti` on the map: name, east, north.
    QStringList PuntiLetti() const {
        const DatiLayer* punti = Tema("punti").Dati();
        if (punti == nullptr)
            return {"nessun tema punti"};
        QStringList letti;
        for (const ElementoMappa& e : punti->Elementi())
            letti.append(QStringLiteral("%1 %2 %3")
                             .arg(e.attributi.value(punti->PosizioneCampo("Punto")).toString())
                             .arg(e.parti.at(0).at(0).x())
                             .arg(e.parti.at(0).at(0).y()));
        return letti;
    }
    // What a write of the themes has in the folder while it runs.
    QStringList InCorso() const {
        return QDir(shape).entryList({"*.tmp", U(GiornaliTemi)}, QDir::Files, QDir::Name);
    }
    QImage Schermo() { return mappa.grab().toImage(); }
    QPoint Pixel(QPointF puntoMappa) const { return mappa.PuntoControllo(puntoMappa).toPoint(); }
    // The zone where a label written to the right of and above a point stands.
    QRect SopraADestra(QPointF puntoMappa) const {
        return {Pixel(puntoMappa) + QPoint(4, -18), QSize(24, 14)};
    }

    prova::CartellaProva cartella;
    QString shape;
    Mappa mappa;
};

TEST_F(TemiSchizzoTest, FiveThemesStyledLabelledAndViewedOnTheLines) {
    EXPECT_EQ(CaricaTemiSchizzo(mappa, shape), QStringList());
    // Each theme added above the earlier ones: the reading points on top.
    EXPECT_EQ(Nomi(), QStringList({"letture", "testi", "linee", "quote", "punti"}));
    const auto simbolo = [this](const char* nome) {
        const Simbolo& s = Tema(nome).Symbol;
        return std::tuple(s.Style, s.Color, s.Size);
    };
    EXPECT_EQ(simbolo("punti"), std::tuple(3, 255, 5.0));
    EXPECT_EQ(simbolo("quote"), std::tuple(0, 16711680, 2.0));
    EXPECT_EQ(simbolo("testi"), std::tuple(0, 16777215, 0.0));
    EXPECT_EQ(simbolo("letture"), std::tuple(3, 0, 5.0));
    EXPECT_EQ(std::pair(Tema("linee").Symbol.Color, Tema("linee").Symbol.Size),
              std::pair(16711935, 1.0));

    // Labels: field, colour and alignment codes of each theme.
    const auto etichette = [this](const char* nome) {
        const auto* r = std::get_if<RenditoreEtichette>(&Tema(nome).Renderer);
        return r ? std::tuple(r->Campo, r->CampoAltezza, r->CampoRotazione, r->Testo.Color,
                              r->Testo.AllineamentoOrizzontale, r->Testo.AllineamentoVerticale)
                 : std::tuple(QString(), QString(), QString(), -1, -1, -1);
    };
    EXPECT_EQ(etichette("punti"),
              std::tuple(QString("Punto"), QString("H_Txt"), QString("R_Txt"), 255, 3, 6));
    EXPECT_EQ(etichette("quote"),
              std::tuple(QString("Punto"), QString("H_Txt"), QString("R_Txt"), 16711680, 3, 1));
    EXPECT_EQ(std::get<3>(etichette("testi")), 16711680);
    EXPECT_EQ(std::get<0>(etichette("letture")), "Punto");

    // The view: the lines' extent 1200..1400 × 500..600 enlarged by 1.1 about (1300, 550),
    // 220 × 110 m, as the control's proportions are the same.
    const Rettangolo vista = mappa.Estensione();
    EXPECT_NEAR(vista.xMin, 1190, 1e-6);
    EXPECT_NEAR(vista.xMax, 1410, 1e-6);
    EXPECT_NEAR(vista.yMin, 495, 1e-6);
    EXPECT_NEAR(vista.yMax, 605, 1e-6);

    // 2 pixels a metre. Point 102: a red cross with its red name above to the right; its
    // height's label in blue under it; the reading point's black cross and black name.
    const QImage schermo = Schermo();
    EXPECT_TRUE(ZonaTinta(schermo, prova::ZonaPunto(mappa, {1380, 520}), Rossastro));
    EXPECT_TRUE(ZonaConColore(schermo, SopraADestra({1380, 520}), Rosso));
    EXPECT_TRUE(ZonaConColore(schermo, {Pixel({1380, 520}) + QPoint(4, 2), QSize(24, 14)}, Blu));
    EXPECT_TRUE(ZonaTinta(schermo, prova::ZonaPunto(mappa, {1220, 570}), Scuro));
    EXPECT_TRUE(ZonaConColore(schermo, SopraADestra({1220, 570}), Nero));
    // The frame side black; the boundary of an unknown colour black.
    EXPECT_TRUE(ZonaTinta(schermo, prova::ZonaPunto(mappa, {1320, 500}, 1), Scuro));
    EXPECT_TRUE(ZonaTinta(schermo, prova::ZonaPunto(mappa, {1230, 590}, 1), Scuro));
    EXPECT_FALSE(ZonaTinta(schermo, prova::ZonaPunto(mappa, {1230, 590}, 1), Rossastro));
    // The connection (value 4210816) red and dashed: along it, red columns and gaps.
    int rossi = 0;
    int vuoti = 0;
    const QPoint da = Pixel({1260, 540});
    for (int x = da.x(); x <= Pixel({1340, 540}).x(); ++x)
        (ZonaTinta(schermo, QRect(x, da.y() - 1, 1, 3), Rossastro) ? rossi : vuoti)++;
    EXPECT_GT(rossi, 40);
    EXPECT_GT(vuoti, 10) << "a solid line";

    // "Label" released: points, heights and reading points lose their labels, the frame's
    // texts keep theirs.
    ImpostaEtichetteTemi(mappa, EtichetteSchizzo, false);
    mappa.Aggiorna();
    const QImage spente = Schermo();
    EXPECT_FALSE(ZonaConColore(spente, SopraADestra({1380, 520}), Rosso));
    EXPECT_FALSE(ZonaConColore(spente, SopraADestra({1220, 570}), Nero));
    EXPECT_EQ(std::get<0>(etichette("testi")), "Punto");
}

// A theme not written yet is simply absent; one whose file is damaged is named; a second load
// gives the same map without the background added in between; with no lines the view stays.
TEST_F(TemiSchizzoTest, MissingDamagedAndReloadedThemes) {
    QFile::remove(QDir(shape).filePath("letture.shp"));
    EXPECT_EQ(CaricaTemiSchizzo(mappa, shape), QStringList());
    EXPECT_EQ(Nomi(), QStringList({"testi", "linee", "quote", "punti"}));

    const QString sfondo = prova::ScriviPoligono(cartella.percorso(), "lotto", 1200, 500, 50);
    EXPECT_EQ(AggiungiSfondo(mappa, sfondo), "");
    ASSERT_EQ(mappa.NumeroLayer(), 5);
    EXPECT_EQ(CaricaTemiSchizzo(mappa, shape), QStringList());
    EXPECT_EQ(Nomi(), QStringList({"testi", "linee", "quote", "punti"}));

    cartella.scrivi("programma/shape/quote.shp", "non è uno shapefile");
    const QStringList mancanze = CaricaTemiSchizzo(mappa, shape);
    ASSERT_EQ(mancanze.size(), 1);
    EXPECT_TRUE(mancanze[0].startsWith("tema quote: ")) << mancanze[0].toStdString();
    EXPECT_EQ(Nomi(), QStringList({"testi", "linee", "punti"}));

    // Only the reading points: shown alone, the view as it was.
    const Rettangolo prima = Rettangolo::Da(0, 0, 800, 400);
    mappa.ImpostaEstensione(prima);
    for (const char* tema : {"punti", "quote", "linee", "testi"})
        QFile::remove(QDir(shape).filePath(QString::fromLatin1(tema) + ".shp"));
    Scrivi("letture", false, {"L7\t1220\t570\t0\t10\t0\t0\tLetture"});
    EXPECT_EQ(CaricaTemiSchizzo(mappa, shape), QStringList());
    EXPECT_EQ(Nomi(), QStringList({"letture"}));
    EXPECT_NEAR(mappa.Estensione().xMin, prima.xMin, 1e-6);
    EXPECT_NEAR(mappa.Estensione().xMax, prima.xMax, 1e-6);
}

// The program killed while a theme's files were being renamed (in the order of their names):
// the folder as it was then, with the points' .dbf of the new write and the .shp and .shx of
// the old, the same number of points, so that no size tells them apart. The map reads the
// theme whole, every point with its own name where the new write put it.
TEST_F(TemiSchizzoTest, AThemeInterruptedAmongItsRenamesIsReadWhole) {
    const QString interrotta = cartella.file("interrotta");
    prova::OsservaConfermaTemi([&](int rinominati) {
        if (rinominati != 2)
            return;
        QDir().mkpath(interrotta);
        for (const QString& file : QDir(shape).entryList(QDir::Files))
            QFile::copy(QDir(shape).filePath(file), QDir(interrotta).filePath(file));
    });
    Scrivi("punti", false,
           {"200\t1210\t510\t0\t10\t0\t255\tPunti", "201\t1220\t520\t0\t10\t0\t255\tPunti",
            "202\t1230\t530\t0\t10\t0\t255\tPunti"});
    prova::OsservaConfermaTemi({});
    ASSERT_FALSE(QDir(interrotta).entryList({U(GiornaliTemi)}, QDir::Files).isEmpty());

    EXPECT_EQ(CaricaTemiSchizzo(mappa, interrotta), QStringList());
    EXPECT_EQ(PuntiLetti(), QStringList({"200 1210 510", "201 1220 520", "202 1230 530"}));
    EXPECT_EQ(QDir(interrotta).entryList({"*.tmp", U(GiornaliTemi)}, QDir::Files), QStringList());
}

// Another copy of the program loads its map while this one writes a theme: once the files are
// complete and before their journal is written, then among the renames. Its loading takes none
// of the write's files for a killed write's leftovers, and the write ends with its theme whole.
// (The guards are the system's locks of the open file: two holders in one process see each
// other as two copies do.)
TEST_F(TemiSchizzoTest, AnotherCopyLoadingItsMapLeavesAWriteInProgressAlone) {
    Mappa altraCopia;
    QList<int> caricata;
    prova::OsservaConfermaTemi([&](int rinominati) {
        if (rinominati != 0 && rinominati != 2)
            return;
        const QStringList prima = InCorso();
        ASSERT_FALSE(prima.isEmpty());
        CaricaTemiSchizzo(altraCopia, shape);
        caricata.append(rinominati);
        EXPECT_EQ(InCorso(), prima) << "after " << rinominati << " renames";
    });
    EXPECT_NO_THROW(
        Scrivi("punti", false,
               {"200\t1210\t510\t0\t10\t0\t255\tPunti", "201\t1220\t520\t0\t10\t0\t255\tPunti",
                "202\t1230\t530\t0\t10\t0\t255\tPunti"}));
    prova::OsservaConfermaTemi({});
    ASSERT_EQ(caricata, QList<int>({0, 2}));
    EXPECT_EQ(InCorso(), QStringList());

    EXPECT_EQ(CaricaTemiSchizzo(mappa, shape), QStringList());
    EXPECT_EQ(PuntiLetti(), QStringList({"200 1210 510", "201 1220 520", "202 1230 530"}));
    // The folder is put in order again once no write runs.
    cartella.scrivi("programma/shape/punti.shp.0a1b2c.tmp", "avanzo di una copia uccisa");
    EXPECT_EQ(CaricaTemiSchizzo(altraCopia, shape), QStringList());
    EXPECT_EQ(InCorso(), QStringList());
}

} // namespace
} // namespace gravo
