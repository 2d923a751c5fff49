// The fiducial-points map's layers: the base themes loaded again and again, the backgrounds the
// user adds, and those restored from the layer-style table.
#include "map/ui/temi_mappa.h"

#include "map/core/scrittore_shp.h"
#include "map/core/stili_layer.h"
#include "map/core/verifica_db_pf.h"
#include "platform/mappa/mappa.h"
#include "platform/testo/file_testo.h"
#include "support/archivio_prova.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace gravo {
namespace {

// A drawing of one line and one text.
const QStringList Disegno = {"0",  "SECTION", "2",  "ENTITIES", "0",  "LINE",   "8",  "0",
                             "10", "0",       "20", "0",        "11", "100",    "21", "0",
                             "0",  "TEXT",    "8",  "0",        "10", "40",     "20", "60",
                             "40", "2.5",     "1",  "Via Roma", "0",  "ENDSEC", "0",  "EOF"};

// Each test gets a fresh fixture: an archive with its database, the three base shapefiles written
// into the program's shape folder, and an empty map. Tests load from these files and store styles
// through Db(), so nothing carries over from one test to the next.
class TemiMappaTest : public ::testing::Test {
protected:
    // The initializer reads archivio, so archivio has to stay declared before shape. The database
    // check runs before a test reads or writes layer styles.
    TemiMappaTest() : shape(CartellaShape(archivio.stato.CartellaProgramma)) {
        VerificaDB_PF(Db());
        mappa.resize(400, 300);
        ScriviFileTesto(Shape("punti.txt"), {"A/1/1\t100\t200\t0\t10\t0\t255\tPunti"});
        ScriviShpPunti(shape, "punti.txt", "punti");
        // The second column is the colour value that the lines are drawn by. The two lines run
        // from (0, 100) to (300, 100) and from (0, 100) to (0, 300), which gives the extent 0..300
        // x 100..300 that the view check relies on.
        ScriviFileTesto(Shape("linee.txt"), {"0\t0\t 0\t 100\t0\t 300\t 100\t0",
                                             "0\t4210816\t 0\t 100\t0\t 0\t 300\t0"});
        ScriviShpLinee(shape, "linee.txt", "linee");
        ScriviFileTesto(Shape("testi.txt"), {"100\t105\t85\t0\t10\t0\t16711680\tTesto"});
        ScriviShpPunti(shape, "testi.txt", "testi");
    }
    db::Database& Db() { return *archivio.stato.DbArchivio; }
    QString Shape(const QString& nome) const { return QDir(shape).filePath(nome); }
    // The cast gives null for a layer that is not a vector one, and the callers dereference the
    // result directly. Pass only positions whose order the test has settled; position 0 is the top
    // layer.
    LayerVettoriale* Vettoriale(int posizione) const {
        return dynamic_cast<LayerVettoriale*>(mappa.Layer(posizione));
    }
    // Top layer first, each as "Name:Tag", so one comparison checks the order, the names and the
    // group together.
    QStringList Nomi() const {
        QStringList nomi;
        for (int i = 0; i < mappa.NumeroLayer(); ++i)
            nomi.append(mappa.Layer(i)->Name + QLatin1Char(':') + mappa.Layer(i)->Tag);
        return nomi;
    }
    // A line shapefile of its own folder, as a background the user keeps.
    QString Sfondo(const QString& base) {
        // A folder apart from the base themes' one: a background called "punti" must not overwrite
        // the base punti.shp. Calling again with the same base rewrites the same file and returns
        // the same path.
        const QString cartella = archivio.cartella.file(QStringLiteral("sfondi"));
        QDir().mkpath(cartella);
        ScriviFileTesto(QDir(cartella).filePath(base + ".txt"), {"0\t0\t 0\t 0\t0\t 50\t 50\t0"});
        ScriviShpLinee(cartella, base + ".txt", base);
        return QDir(cartella).filePath(base + ".shp");
    }

    prova::ArchivioProva archivio;
    QString shape;
    Mappa mappa;
};

TEST_F(TemiMappaTest, LoadingTwiceKeepsThreeBaseThemesOverTheBackgrounds) {
    EXPECT_EQ(CaricaTemi(mappa, Db(), shape), QStringList());
    // The background goes in between the two loads, so the second load must replace the three base
    // themes without doubling them and still put them above it.
    EXPECT_EQ(AggiungiSfondo(mappa, Sfondo("strade")), "");
    EXPECT_EQ(CaricaTemi(mappa, Db(), shape), QStringList());
    EXPECT_EQ(Nomi(), QStringList({"testi:Base", "linee:Base", "punti:Base", "strade:Sfondo"}));

    // Without stored styles: red crosses of size 5, invisible label points; labels on both.
    const Simbolo& punti = Vettoriale(2)->Symbol;
    // Colours are integers with red in the low byte: 255 is red, 65280 (255 x 256) green, 16711680
    // (255 x 65536) blue.
    EXPECT_EQ(std::tuple(punti.Style, punti.Color, punti.Size), std::tuple(3, 255, 5.0));
    const Simbolo& testi = Vettoriale(0)->Symbol;
    EXPECT_EQ(std::tuple(testi.Style, testi.Color, testi.Size), std::tuple(0, 16777215, 0.0));
    const auto* etichette = std::get_if<RenditoreEtichette>(&Vettoriale(0)->Renderer);
    ASSERT_TRUE(etichette);
    EXPECT_EQ(etichette->Campo, "Punto");
    EXPECT_EQ(etichette->Testo.Color, 16711680);
    EXPECT_TRUE(std::holds_alternative<RenditoreEtichette>(Vettoriale(2)->Renderer));

    // Lines by their colour value: brown is drawn red and dashed, unknown values black.
    const auto* valori = std::get_if<RenditoreValori>(&Vettoriale(1)->Renderer);
    ASSERT_TRUE(valori);
    EXPECT_EQ(valori->Campo, "Colore");
    // Fatal on a wrong size, because index 4 is read next. The values are held as text, and
    // 4210816 is 128 + 64 x 256 + 64 x 65536, a brown.
    ASSERT_EQ(valori->Valori.size(), 5u);
    EXPECT_EQ(valori->Valori[4].first, "4210816");
    EXPECT_EQ(std::pair(valori->Valori[4].second.Color, valori->Valori[4].second.Style),
              std::pair(255, 1));
    EXPECT_EQ(valori->Predefinito.Color, 0);

    // The view: the lines' extent (0..300 x 100..300) enlarged by 1.1, widened to the map.
    const Rettangolo vista = mappa.Estensione();
    // Enlarged, the extent is 330 x 220, a ratio of 1.5 against the map's 400 x 300, or 1.33. The
    // width therefore governs and the height is what grows, so the checks cover the width and the
    // centre but not the height.
    EXPECT_NEAR((vista.xMin + vista.xMax) / 2, 150, 1e-6);
    EXPECT_NEAR(vista.xMax - vista.xMin, 330, 1e-6);
    EXPECT_NEAR((vista.yMin + vista.yMax) / 2, 200, 1e-6);
}

// One theme has a stored style and another has lost its file. The load must report the missing one
// and still add the other two, which moves the points from position 2 up to position 1.
TEST_F(TemiMappaTest, StoredStylesAndAMissingTheme) {
    StileLayer stile;
    stile.layer = "punti";
    stile.gruppo = "Base";
    stile.tipoForma = FormaPunti;
    stile.colore = 65280;
    stile.stile = 0;
    stile.dimensione = 8;
    // The outline is off but has a colour of its own, so the check shows that the colour is
    // restored even when it is not in use.
    stile.contorno = false;
    stile.coloreContorno = 255;
    RiscriviPFLayer(Db(), {stile});
    QFile::remove(Shape("linee.shp"));
    const QStringList mancanze = CaricaTemi(mappa, Db(), shape);
    ASSERT_EQ(mancanze.size(), 1);
    EXPECT_TRUE(mancanze[0].startsWith("tema linee: ")) << mancanze[0].toStdString();
    EXPECT_EQ(Nomi(), QStringList({"testi:Base", "punti:Base"}));
    const Simbolo& punti = Vettoriale(1)->Symbol;
    EXPECT_EQ(std::tuple(punti.Style, punti.Color, punti.Size, punti.Outline, punti.OutlineColor),
              std::tuple(0, 65280, 8.0, false, 255));
}

// What the user changes on the base themes stands when the next sheet rebuilds them, and,
// once stored, at the next opening.
TEST_F(TemiMappaTest, ChangedStylesAndLabelsSurviveARebuildAndAReopening) {
    CaricaTemi(mappa, Db(), shape);
    const auto cambia = [](LayerVettoriale& punti) {
        punti.Symbol.Color = 65280;
        punti.Symbol.Size = 9;
        auto& etichette = std::get<RenditoreEtichette>(punti.Renderer);
        etichette.Testo.Color = 16711680;
        etichette.Testo.Font = "Courier New";
        etichette.Testo.Altezza = 7;
        // Emptying the height field is a change to keep as well: a rebuild that put the default
        // field back would fail, while the label field must still be "Punto".
        etichette.CampoAltezza.clear();
    };
    cambia(*Vettoriale(2));
    Vettoriale(1)->Symbol.Style = 2;
    Vettoriale(0)->Visible = false;
    // The flag is true only after the rebuild on the same map; after the reopening, the line style
    // and the visibility are not compared. A failed ASSERT here leaves the lambda, not the test.
    const auto verifica = [this](bool lineeEVisibilita) {
        ASSERT_EQ(Nomi(), QStringList({"testi:Base", "linee:Base", "punti:Base"}));
        const LayerVettoriale& punti = *Vettoriale(2);
        EXPECT_EQ(std::pair(punti.Symbol.Color, punti.Symbol.Size), std::pair(65280, 9.0));
        const auto& etichette = std::get<RenditoreEtichette>(punti.Renderer);
        EXPECT_EQ(std::tuple(etichette.Testo.Color, etichette.Testo.Font, etichette.Testo.Altezza,
                             etichette.CampoAltezza, etichette.Campo),
                  std::tuple(16711680, QString("Courier New"), 7.0, QString(), QString("Punto")));
        if (lineeEVisibilita) {
            EXPECT_EQ(Vettoriale(1)->Symbol.Style, 2);
            EXPECT_FALSE(Vettoriale(0)->Visible);
        }
    };
    EXPECT_EQ(CaricaTemi(mappa, Db(), shape), QStringList());
    verifica(true);

    // The styles are read from the layers on the map, so they must be stored before the layers are
    // removed.
    RiscriviPFLayer(Db(), StiliMappa(mappa));
    // The remaining layers move up after each removal, so position 0 is removed three times. With
    // the map empty, the next load can take the changed styles only from the table.
    mappa.RimuoviLayer(0);
    mappa.RimuoviLayer(0);
    mappa.RimuoviLayer(0);
    EXPECT_EQ(CaricaTemi(mappa, Db(), shape), QStringList());
    verifica(false);
}

// A background named as a base theme, in any letter case, takes another name; a name longer
// than the table's 50 characters is cut to fit, the number kept.
TEST_F(TemiMappaTest, BackgroundNamesFreeOfBaseThemesAndWithinFiftyCharacters) {
    // No base theme is loaded here, so "Punti" becomes "Punti_1" because the name is reserved, not
    // because a layer already holds it.
    EXPECT_EQ(AggiungiSfondo(mappa, Sfondo("Punti")), "");
    const QString lungo(60, u'n');
    EXPECT_EQ(AggiungiSfondo(mappa, Sfondo(lungo)), "");
    EXPECT_EQ(AggiungiSfondo(mappa, Sfondo(lungo)), "");
    // The first 60-letter name is cut to 50 letters. The second would be the same, so it keeps 48
    // letters and "_1", again 50 characters.
    EXPECT_EQ(Nomi(), QStringList({"Punti_1:Sfondo", QString(50, u'n') + ":Sfondo",
                                   QString(48, u'n') + "_1:Sfondo"}));
    EXPECT_EQ(ControllaStiliLayer(StiliMappa(mappa)), "");

    // A table of older closings holding a background "punti": no style for the points.
    StileLayer sfondo;
    // The name matches the base theme but the group does not. Colour 8421504 and style 0 differ
    // from the defaults 255 and 3, so a style matched by name alone would show.
    sfondo.layer = "punti";
    sfondo.gruppo = "Sfondo";
    sfondo.percorso = Sfondo("punti");
    sfondo.tipoForma = FormaLinee;
    sfondo.colore = 8421504;
    sfondo.stile = 0;
    RiscriviPFLayer(Db(), {sfondo});
    Mappa nuova;
    EXPECT_EQ(CaricaTemi(nuova, Db(), shape), QStringList());
    const Simbolo& punti = dynamic_cast<LayerVettoriale*>(nuova.Layer(2))->Symbol;
    EXPECT_EQ(std::tuple(punti.Style, punti.Color, punti.Size), std::tuple(3, 255, 5.0));
}

TEST_F(TemiMappaTest, BackgroundsAddedAtTheBottomUnderNamesOfTheirOwn) {
    const QString strade = Sfondo("strade");
    EXPECT_EQ(AggiungiSfondo(mappa, strade), "");
    // The same file added twice gives two layers: the second gets a numbered name, while its
    // File() is still the original path.
    EXPECT_EQ(AggiungiSfondo(mappa, strade), "");
    // The upper-case extension must be recognised too. One drawing becomes two layers, its lines
    // and its texts.
    const QString dxf = archivio.cartella.file("Rilievo.DXF");
    ScriviFileTesto(dxf, Disegno);
    EXPECT_EQ(AggiungiSfondo(mappa, dxf), "");
    EXPECT_EQ(Nomi(), QStringList({"strade:Sfondo", "strade_1:Sfondo",
                                   "Rilievo.DXF[CADLine]:Sfondo", "Rilievo.DXF[CADText]:Sfondo"}));
    EXPECT_EQ(mappa.Layer(1)->File(), strade) << "the path as chosen";
    EXPECT_EQ(Vettoriale(1)->Symbol.Color, ColoreSfondo);
    EXPECT_TRUE(std::holds_alternative<RenditoreTestiDisegno>(Vettoriale(3)->Renderer));

    // A file that cannot be read adds nothing and says why.
    const QString rotto = archivio.cartella.file("rotto.dxf");
    // The drawing stops after group code 10, before the coordinate that should follow it.
    archivio.cartella.scrivi("rotto.dxf", "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n");
    EXPECT_NE(AggiungiSfondo(mappa, rotto), "");
    EXPECT_NE(AggiungiSfondo(mappa, archivio.cartella.file("manca.shp")), "");
    EXPECT_EQ(mappa.NumeroLayer(), 4);
}

TEST_F(TemiMappaTest, StoredBackgroundsComeBackByNameWithTheirSymbols) {
    AggiungiSfondo(mappa, Sfondo("zeta"));
    AggiungiSfondo(mappa, Sfondo("alfa"));
    const QString dxf = archivio.cartella.file("rilievo.dxf");
    ScriviFileTesto(dxf, Disegno);
    AggiungiSfondo(mappa, dxf);
    AggiungiSfondo(mappa, Sfondo("sparito"));
    // With the base themes also on the map, the stored table holds both groups, and CaricaSfondo
    // must bring back only the backgrounds.
    CaricaTemi(mappa, Db(), shape);
    auto* zeta = dynamic_cast<LayerVettoriale*>(mappa.Layer(QStringLiteral("zeta")));
    zeta->Symbol.Color = 255;
    zeta->Symbol.Size = 3;
    zeta->Visible = false;
    RiscriviPFLayer(Db(), StiliMappa(mappa));
    // Deleted only after the styles are stored, so the table still lists a background whose file
    // is gone. Its path must come back in the result, while the others load.
    QFile::remove(archivio.cartella.file("sfondi/sparito.shp"));

    Mappa nuova;
    EXPECT_EQ(
        CaricaSfondo(nuova, Db()),
        QStringList({QDir::toNativeSeparators(archivio.cartella.file("sfondi/sparito.shp"))}));
    QStringList nomi;
    for (int i = 0; i < nuova.NumeroLayer(); ++i)
        nomi.append(nuova.Layer(i)->Name);
    // Each added on top of the one before: the last name in order lies first.
    EXPECT_EQ(nomi, QStringList({"zeta", "rilievo.dxf[CADText]", "rilievo.dxf[CADLine]", "alfa"}));
    const auto* ripreso = dynamic_cast<LayerVettoriale*>(nuova.Layer(0));
    EXPECT_EQ(std::tuple(ripreso->Symbol.Color, ripreso->Symbol.Size, ripreso->Visible),
              std::tuple(255, 3.0, false));
    EXPECT_EQ(ripreso->Tag, "Sfondo");
    EXPECT_TRUE(std::holds_alternative<RenditoreTestiDisegno>(
        dynamic_cast<LayerVettoriale*>(nuova.Layer(1))->Renderer));
}

} // namespace
} // namespace gravo
