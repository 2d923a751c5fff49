/*
 * Tests the reading of map layers from shapefiles and DXF drawings, and the searches over the
 * features read. A test that reads files first makes them in a test folder of its own, with the
 * program's writer, from plain text or with ogr2ogr, then checks the DatiLayer that comes back or
 * the words of the Errore thrown. InterpretaSorgente is checked on names alone, since
 * LeggiSorgente depends on its choice of kind and path. The last two tests fill a DatiLayer in
 * memory and query it by area and by point.
 */
#include "platform/modello_mappa/sorgente_layer.h"

#include "map/core/lettore_disegni_dxf.h"
#include "map/core/scrittore_shp.h"
#include "platform/errore.h"
#include "platform/testo/file_testo.h"
#include "support/cartella_prova.h"
#include "support/strumento_esterno.h"

#include <QDir>
#include <QRandomGenerator>
#include <QtEndian>
#include <functional>
#include <gtest/gtest.h>

namespace gravo {
namespace {

using namespace prova;

// A small R12 drawing: a line, a circle of radius 2 about (50, 50), a polyline and a text of
// height 2.5 turned by 90 degrees.
const QStringList DisegnoProva = {
    "0",  "SECTION", "2",  "ENTITIES", "0",  "LINE", "8",  "STRADE", "62", "1",
    "10", "0",       "20", "0",        "11", "100",  "21", "0",      "0",  "CIRCLE",
    "8",  "0",       "10", "50",       "20", "50",   "40", "2",      "0",  "LWPOLYLINE",
    "8",  "0",       "90", "3",        "10", "0",    "20", "10",     "10", "10",
    "20", "10",      "10", "20",       "20", "20",   "0",  "TEXT",   "8",  "NOMI",
    "10", "40",      "20", "60",       "40", "2.5",  "50", "90",     "1",  "Via Roma",
    "0",  "ENDSEC",  "0",  "EOF"};

// A shapefile cut short, or no shapefile at all, is refused with the file named rather than
// read in part. 192 points: records of 8 + 20 bytes after a header of 100, so the .shp holds
// 100 + 192 * 28 = 5476 bytes and the index 100 + 192 * 8 = 1636.
TEST(SorgenteLayer, ShapefileTroncatoORifiutato) {
    CartellaProva cartella;
    const QString shape = CartellaShape(cartella.cartellaProgramma());
    {
        // The block ends the writer's life, after conferma(), before ScriviShpPunti reads
        // punti.txt.
        ScritturaTesto testo(QDir(shape).filePath("punti.txt"));
        for (int i = 0; i < 192; ++i)
            ScriviRigaPunto(testo, QString::number(i), 1000 + i, 2000 - i, i, 1, 0, 7, "P");
        testo.conferma();
    }
    ScriviShpPunti(shape, "punti.txt", "punti");
    const QString shp = QDir(shape).filePath("punti.shp");
    // The cuts and byte counts of the cases below are worked from this size, so another size ends
    // the test here.
    ASSERT_EQ(QFileInfo(shp).size(), 5476);
    EXPECT_EQ(LeggiShapefile(shp).Elementi().size(), 192u);

    // Reads the whole file, lets f damage the bytes in memory and writes them back under the same
    // name; the other files of the theme stay as they were, so that they disagree with the damaged
    // one.
    const auto cambia = [&](const char* estensione, const std::function<void(QByteArray&)>& f) {
        const QString nome = QStringLiteral("punti") + QString::fromLatin1(estensione);
        QByteArray byte = cartella.leggi("programma/shape/" + nome);
        f(byte);
        cartella.scrivi("programma/shape/" + nome, byte);
    };
    // Each case damages the file with `estensione` and expects an error naming `fileNominato` and
    // ending in `motivo`. The first cut leaves 100 + 89 * 28 + 10 = 2602 bytes, ten into the 90th
    // record, under a header that still declares 5476. The index cut leaves 100 + 50 * 8 + 3 = 503
    // of 1636.
    const struct Caso {
        const char* caso;
        const char* estensione;
        std::function<void(QByteArray&)> guasto;
        const char* fileNominato;
        const char* motivo;
    } casi[] = {
        {"shp tagliato a metà", ".shp", [](QByteArray& b) { b.truncate(100 + 89 * 28 + 10); },
         ".shp", "il file è troncato: dichiara 5476 byte e ne ha 2602."},
        // Its header mended to the length left: the index still lists 192 shapes.
        {"shp tagliato con intestazione coerente", ".shp",
         [](QByteArray& b) {
             // 2592 bytes: exactly 89 whole records, so shape 90 is the first that the index
             // places past the end.
             b.truncate(100 + 89 * 28);
             // A shapefile header keeps the file's length at byte 24, big-endian and in 16-bit
             // words: 2592 bytes are written as 1296. For the same reason 0xB1B1B1B1, which is
             // 2981212593 words, is reported below as 5962425186 bytes.
             qToBigEndian<qint32>((100 + 89 * 28) / 2, b.data() + 24);
         },
         ".shp",
         "il file è troncato: la forma 90 delle 192 elencate nell'indice va oltre la sua fine."},
        {"indice tagliato", ".shx", [](QByteArray& b) { b.truncate(100 + 50 * 8 + 3); }, ".shx",
         "il file è troncato: dichiara 1636 byte e ne ha 503."},
        // A declared length with its top bit set is no negative length.
        {"indice di lunghezza enorme", ".shx",
         [](QByteArray& b) { qToBigEndian<quint32>(0xB1B1B1B1, b.data() + 24); }, ".shx",
         "il file è troncato: dichiara 5962425186 byte e ne ha 1636."},
        {"tabella tagliata", ".dbf", [](QByteArray& b) { b.truncate(b.size() / 2); }, ".dbf",
         "la tabella è troncata: dichiara 192 righe."},
        {"file qualsiasi", ".shp",
         [](QByteArray& b) {
             // The length stays 5476, so the content alone must give the file away; the global
             // generator makes other bytes at each run.
             for (char& c : b)
                 c = static_cast<char>(QRandomGenerator::global()->bounded(256));
         },
         ".shp", "non è uno shapefile."},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.caso);
        const QString estensione = QString::fromLatin1(c.estensione);
        // Kept to be put back at the end of the round, so that each case starts from a whole theme
        // with one file damaged.
        const QByteArray integro = cartella.leggi("programma/shape/punti" + estensione);
        cambia(c.estensione, c.guasto);
        try {
            LeggiShapefile(shp);
            // Unlike FAIL(), this does not return, so the whole file is still restored and the
            // remaining cases run.
            ADD_FAILURE() << "nessun errore";
        } catch (const Errore& e) {
            EXPECT_EQ(e.descrizione(),
                      QStringLiteral("Il file %1 non si può leggere come tema della mappa: ")
                              .arg(QDir::toNativeSeparators(QDir(shape).filePath(
                                  "punti" + QString::fromLatin1(c.fileNominato)))) +
                          QString::fromUtf8(c.motivo))
                << e.descrizione().toStdString();
        }
        cartella.scrivi("programma/shape/punti" + estensione, integro);
    }
}

TEST(SorgenteLayer, InterpretaIlFile) {
    // A name without extension gets ".shp"; an extension already there is known in either case and
    // kept as typed. The bracketed ending chooses lines or texts: it is dropped from the path but
    // stays in the name.
    const struct {
        const char* file;
        GenereSorgente genere;
        const char* percorso;
        const char* nome;
    } casi[] = {
        {"/a/punti", GenereSorgente::Shapefile, "/a/punti.shp", "punti"},
        {"/a/Fondo.SHP", GenereSorgente::Shapefile, "/a/Fondo.SHP", "Fondo"},
        {"/a/muro.dxf[CADLine]", GenereSorgente::LineeDisegno, "/a/muro.dxf", "muro.dxf[CADLine]"},
        {"/a/muro.dxf[CADText]", GenereSorgente::TestiDisegno, "/a/muro.dxf", "muro.dxf[CADText]"},
    };
    for (const auto& c : casi) {
        const SorgenteLayer s = InterpretaSorgente(QString::fromLatin1(c.file));
        EXPECT_EQ(s.genere, c.genere) << c.file;
        EXPECT_EQ(s.percorso, c.percorso) << c.file;
        EXPECT_EQ(s.nome, c.nome) << c.file;
    }
}

// A drawing's lines (a circle as a closed ring) and its texts with height and rotation; a
// DWG drawing and a missing file are refused with a message naming them.
TEST(SorgenteLayer, DisegnoDxfEDwg) {
    CartellaProva cartella;
    const QString dxf = cartella.file("muro.dxf");
    ScriviFileTesto(dxf, DisegnoProva);
    const DatiLayer linee = LeggiLineeDisegno(dxf);
    EXPECT_EQ(linee.Tipo(), TipoForma::Linea);
    // The line, the circle and the polyline; the text is left to LeggiTestiDisegno.
    ASSERT_EQ(linee.Elementi().size(), 3u);
    EXPECT_EQ(linee.Elementi()[0].attributi, QVariantList({"STRADE", "1", 0}));
    const auto& cerchio = linee.Elementi()[1];
    // Centre 50 less radius 2 gives 48, and plus 2 gives 52: the ring must have vertices at the
    // circle's extremes, or its box would be smaller.
    EXPECT_NEAR(cerchio.box.xMin, 48, 1e-9);
    EXPECT_NEAR(cerchio.box.yMax, 52, 1e-9);
    EXPECT_EQ(cerchio.parti[0].front(), cerchio.parti[0].back());
    EXPECT_EQ(linee.Elementi()[2].parti[0].size(), 3u);
    // The line gives the width of 100 and the circle the top of 52. The text at (40, 60) does not
    // count, or the top would be 60.
    EXPECT_EQ(linee.Estensione(), Rettangolo::Da(0, 0, 100, 52));

    const DatiLayer testi = LeggiTestiDisegno(dxf);
    ASSERT_EQ(testi.Elementi().size(), 1u);
    EXPECT_EQ(testi.Elementi()[0].parti[0][0], QPointF(40, 60));
    EXPECT_EQ(testi.Elementi()[0].attributi.value(testi.PosizioneCampo("Text")), "Via Roma");
    EXPECT_EQ(testi.Elementi()[0].attributi.value(testi.PosizioneCampo("Height")), 2.5);
    EXPECT_EQ(testi.Elementi()[0].attributi.value(testi.PosizioneCampo("Rotation")), 90.0);

    const QString dwg = cartella.file("muro.dwg");
    cartella.scrivi("muro.dwg", "AC1015");
    // The path expected in the message is the interpreted one, so "[CADLine]" is not part of it.
    for (const QString& file : {dwg + "[CADLine]", cartella.file("manca.shp")}) {
        try {
            LeggiSorgente(InterpretaSorgente(file));
            FAIL() << file.toStdString();
        } catch (const Errore& errore) {
            EXPECT_TRUE(errore.descrizione().contains(
                QDir::toNativeSeparators(InterpretaSorgente(file).percorso)))
                << errore.descrizione().toStdString();
        }
    }
    try {
        LeggiLineeDisegno(dwg);
    } catch (const Errore& errore) {
        EXPECT_TRUE(errore.descrizione().contains("DWG")) << errore.descrizione().toStdString();
    }
}

// A polygon with a hole made by ogr2ogr: two rings, its attribute, and identify inside the
// ring but not in the hole.
TEST(SorgenteLayer, PoligoniDiOgr2ogr) {
    CartellaProva cartella;
    cartella.scrivi("zone.csv", "WKT,nome\n\"POLYGON ((0 0,10 0,10 10,0 10,0 0),"
                                "(2 2,4 2,4 4,2 4,2 2))\",Cortile\n");
    // The open option makes the CSV column WKT the geometry instead of a plain attribute.
    const auto esito =
        EseguiStrumento("ogr2ogr", "gdal-bin",
                        {"-f", "ESRI Shapefile", cartella.file("zone.shp"),
                         cartella.file("zone.csv"), "-oo", "GEOM_POSSIBLE_NAMES=WKT"});
    ASSERT_TRUE(esito);
    ASSERT_EQ(esito->codice, 0) << esito->testo.toStdString();
    const DatiLayer zone = LeggiShapefile(cartella.file("zone.shp"));
    EXPECT_EQ(zone.Tipo(), TipoForma::Poligono);
    ASSERT_EQ(zone.Elementi().size(), 1u);
    EXPECT_EQ(zone.Elementi()[0].parti.size(), 2u);
    // The column was written "nome": its case must not matter here.
    EXPECT_EQ(zone.Elementi()[0].attributi.value(zone.PosizioneCampo("NOME")), "Cortile");
    // (8, 8) is 2 from the nearest edge, well over the tolerance, so only the inside of the
    // polygon can answer.
    EXPECT_EQ(zone.Identifica({8, 8}, 0.1), std::vector<int>({0}));
    // (3, 3) is the middle of the hole, 1 from its edges: 0.1 does not reach them, 1.5 does.
    EXPECT_TRUE(zone.Identifica({3, 3}, 0.1).empty()) << "inside the hole";
    EXPECT_EQ(zone.Identifica({3, 3}, 1.5), std::vector<int>({0})) << "the hole's edge is near";
}

// The grid index finds what a scan of every feature finds, over random boxes and areas.
TEST(DatiLayer, IndiceComeScansione) {
    // A fixed seed, so that a failing round comes back the same at each run.
    QRandomGenerator caso(23);
    DatiLayer dati(TipoForma::Linea, {});
    for (int i = 0; i < 5000; ++i) {
        const QPointF a(caso.bounded(1000.0), caso.bounded(1000.0));
        dati.Aggiungi({{{a, a + QPointF(caso.bounded(30.0), caso.bounded(30.0))}}, {}, {}});
    }
    for (int prova = 0; prova < 200; ++prova) {
        // Corners run from -50 to 1050 and sides up to 200, so some areas overhang the layer or
        // miss it altogether.
        const double x = caso.bounded(1100.0) - 50;
        const double y = caso.bounded(1100.0) - 50;
        const Rettangolo area =
            Rettangolo::Da(x, y, x + caso.bounded(200.0), y + caso.bounded(200.0));
        std::vector<int> attesi;
        // The scan collects indexes in rising order and the vectors are compared whole, so
        // ElementiIn must also give them rising and without repeats.
        for (int i = 0; i < static_cast<int>(dati.Elementi().size()); ++i)
            if (dati.Elementi()[static_cast<size_t>(i)].box.Interseca(area))
                attesi.push_back(i);
        ASSERT_EQ(dati.ElementiIn(area), attesi) << prova;
    }
}

// A view far larger than the layer, or a damaged file's coordinate of 1e300 beside ordinary
// ones: the search still finds every feature it meets.
TEST(DatiLayer, CoordinateFuoriMisura) {
    DatiLayer dati(TipoForma::Punto, {});
    for (const QPointF& p : {QPointF(0, 0), QPointF(10, 10), QPointF(1e300, -1e300)})
        dati.Aggiungi({{{p}}, {}, {}});
    // The width of this area, 2e308, is beyond a double and becomes infinite; the search must not
    // depend on it being finite.
    EXPECT_EQ(dati.ElementiIn(Rettangolo::Da(-1e308, -1e308, 1e308, 1e308)),
              (std::vector<int>{0, 1, 2}));
    // Against an extent of 1e300 the two ordinary points practically coincide, yet the far one
    // must stay out of the answer.
    EXPECT_EQ(dati.ElementiIn(Rettangolo::Da(-1, -1, 11, 11)), (std::vector<int>{0, 1}));
    // (0, 0) is about 14.1 away, outside the tolerance of 1.
    EXPECT_EQ(dati.Identifica(QPointF(10, 10), 1.0), std::vector<int>{1});
}

} // namespace
} // namespace gravo
