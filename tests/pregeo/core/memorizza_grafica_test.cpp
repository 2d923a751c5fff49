// The survey sketch written as map themes from a small book worked by hand: the tables of
// points and entities read back by sqlite3, the theme texts line by line, the shapefiles read
// by ogrinfo and dbfdump, the one message of the entries not drawn, and a failing run that
// leaves tables and files as they were.
#include "pregeo/core/memorizza_grafica.h"

#include "map/core/scrittore_shp.h"
#include "platform/errore.h"
#include "platform/file/turno_file.h"
#include "platform/modello_griglia/modello_griglia.h"
#include "platform/testo/file_testo.h"
#include "pregeo/core/area_lavoro.h"
#include "pregeo/core/griglia_punti_prova.h"
#include "pregeo/core/impostazioni_pregeo8.h"
#include "support/cartella_prova.h"
#include "support/disco_simulato.h"
#include "support/lavoro_prova.h"
#include "support/strumento_esterno.h"
#include "support/strumento_sqlite3.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <array>
#include <gtest/gtest.h>
#include <iostream>

namespace gravo {
namespace {

QString U(const char* testo) {
    return QString::fromUtf8(testo);
}

using Righe = prova::RighePunti;

std::vector<RigaLibretto> Libro(const std::vector<const char*>& linee) {
    std::vector<RigaLibretto> righe;
    for (const char* linea : linee)
        righe.push_back(RigaDaLinea(U(linea)));
    return righe;
}

// East 1234.5 to 1399.9 and north 500.25 to 599.9: the frame 1200-1400 by 500-600.
const Righe PuntiLibro = {
    {"100", "1234.5", "500.25", "12,5"},
    {"200", "1300", "560", "0"},
    {"PF01/0010/A123", "1250", "520", ""},
    {"PF02/0010/A123", "1260", "580", ""},
    {"PF03/0010/A123", "1380", "540", ""},
    {"10", "1399.9", "530", "101.4"},
    {"11", "1350", "599.9", "0.5"},
    {"12*", "1310", "510", ""},
    {"7%*", "1320", "515", ""},
};

// Stations 100, 200 and 400 (not among the points); three fiducial points; boundaries 10-11
// red dotted, 11-99 (99 missing), a point symbol on 12*, and 10-200 with a code ("*") of no colour
// nor style.
const std::vector<const char*> Libretto = {
    "1|100|1.5||",  "2|200|10|20||",    "1|200|1.5||",      "2|100|10|20||",    "2|400|10|20||",
    "1|400|1.5||",  "8|PF01|1.0|2.0||", "8|PF02|1.0|2.0||", "8|PF03|1.0|2.0||", "7|2|10|11|RP|",
    "7|2|11|99|V|", "7|1|12*|PV|",      "7|2|200|10|*|",
};

class MemorizzaGraficaTest : public ::testing::Test {
protected:
    MemorizzaGraficaTest() : lavoro(prova::CreaLavoroProva(cartella.file(U("LAVORO.mdb")))) {
        VerificaDBpregeo8(lavoro);
    }
    QString Shape() const { return CartellaShape(cartella.cartellaProgramma()); }
    QString File(const char* nome) const { return QDir(Shape()).filePath(U(nome)); }
    QStringList Testo(const char* file) const {
        QStringList righe;
        for (const RigaTesto& r : LeggiFileTesto(File(file)))
            righe.append(r.testo);
        return righe;
    }
    QString Sql(const char* comandi) const {
        return prova::Sqlite3(cartella.file(U("LAVORO.mdb")), U(comandi)).value_or(QString());
    }
    EsitoGrafica Scrivi(const Righe& punti, const std::vector<const char*>& libro = {},
                        QChar separatore = u',') {
        ModelloGriglia griglia;
        prova::RiempiGrigliaPunti(griglia, punti);
        return MemorizzaGrafica(lavoro, Shape(), griglia, Libro(libro), 3, separatore);
    }

    prova::CartellaProva cartella;
    db::Database lavoro;
};

TEST_F(MemorizzaGraficaTest, TablesOfTheWorkedBook) {
    const EsitoGrafica esito = Scrivi(PuntiLibro, Libretto);
    ASSERT_TRUE(esito.scritta);
    EXPECT_EQ(Sql("SELECT count(*), sum(X), min(Punto) FROM Pregeo8_ORD;"),
              U("9|11804400.0|10                  \n"));
    // 9 points in three layers and their heights; the frame: 8 sides, ticks at 1200, 1300,
    // 1400 (bottom and top) and at 500, 600 (left and right), labels for all but the last;
    // the fiducial triangle, the connection 100-200 (200-400 has no point 400), and two
    // boundaries (11-99 has no point 99; the PV code is a symbol).
    EXPECT_EQ(Sql("SELECT Layer, count(*), min(Colore), max(Colore), min(Style), max(Style) "
                  "FROM Pregeo8_ENT GROUP BY Layer ORDER BY Layer;"),
              U("Colleg_PF|3|65280|65280|1|1\n"
                "Confini|2|0|255|0|2\n"
                "Oggetto_rilievo|1|0|0|3|3\n"
                "Param|18|0|0|0|0\n"
                "Param0|4|0|0|0|0\n"
                "Param90|2|0|0|0|0\n"
                "Poligonale|1|255|255|1|1\n"
                "Proposta|1|255|255|3|3\n"
                "Punti|7|255|255|3|3\n"
                "Quote|9|16711680|16711680|3|3\n"));
    // The point row of 100 and its height row: millimetres back in metres, the id padded.
    EXPECT_EQ(Sql("SELECT Tipo, X, Y, Z, Angle, Size, '[' || Tag || ']' FROM Pregeo8_ENT "
                  "WHERE Layer IN ('Punti', 'Quote') AND X = 1234.5 ORDER BY rowid;"),
              U("Point|1234.5|500.25|12.5|0.0|1.0|[100                 ]\n"
                "Point|1234.5|500.25|12.5|0.0|1.0|[12,50]\n"));
    EXPECT_EQ(Sql("SELECT group_concat(quote(Tag), ' ') FROM Pregeo8_ENT WHERE Layer = 'Quote';"),
              U("'12,50' '' '' '' '' '101,40' ',50' '' ''\n"));
    // Frame rows: the outer bottom side placed at the inner bottom's first corner; a bottom
    // tick where it crosses the inner frame; a left tick at its first end (E0 - d).
    EXPECT_EQ(Sql("SELECT X, Y, Tag FROM Pregeo8_ENT WHERE Layer = 'Param' AND rowid IN "
                  "(SELECT rowid FROM Pregeo8_ENT WHERE Layer = 'Param' ORDER BY rowid "
                  "LIMIT 1 OFFSET 4) OR (Layer = 'Param' AND Tag LIKE ' 1300%' AND Y = 600) "
                  "OR (Layer = 'Param' AND X = 1194 AND Y = 500) ORDER BY rowid;"),
              U("1200.0|500.0| 1194\t 494\t0\t 1406\t 494\t0\n"
                "1300.0|600.0| 1300\t 594\t0\t 1300\t 606\t0\n"
                "1194.0|500.0| 1194\t 500\t0\t 1206\t 500\t0\n"));
    // Labels of tick 1200 at (1201.5, 500 - 4.5) and (1201.5, 600 + 1.5); of north 500 at
    // (1200 - 1.5, 501.5) and (1400 + 4.5, 501.5).
    EXPECT_EQ(Sql("SELECT Layer, X, Y, Tag FROM Pregeo8_ENT WHERE Layer LIKE 'Param_%' AND "
                  "Tag IN ('1200', '500') ORDER BY rowid;"),
              U("Param0|1201.5|495.5|1200\nParam0|1201.5|601.5|1200\n"
                "Param90|1198.5|501.5|500\nParam90|1404.5|501.5|500\n"));
    EXPECT_EQ(MessaggioSchemaIncompleto(esito.schema).toStdString(),
              ("Collegamento stazioni alterato: 200 400\n"
               "Elenco confini non corretto: 11-99"));
}

TEST_F(MemorizzaGraficaTest, ThemeTextsOfTheWorkedBook) {
    Scrivi(PuntiLibro, Libretto);
    const QStringList punti = Testo("punti.txt");
    ASSERT_EQ(punti.size(), 9);
    EXPECT_EQ(punti[0], U("100\t1234.5\t500.25\t12.5\t3\t0\t255\tPunti"));
    EXPECT_EQ(punti[8], U("7%*\t1320\t515\t0\t3\t0\t255\tPunti"));
    // The height's label as the drawing writes it, two decimals and no "0" before the
    // separator, none for a height of 0; its value to two decimals.
    EXPECT_EQ(Testo("quote.txt").mid(0, 2),
              QStringList({U("12,50\t1234.5\t500.25\t12.5\t3\t0\t16711680\tQuote"),
                           U("\t1300\t560\t0\t3\t0\t16711680\tQuote")}));
    EXPECT_EQ(Testo("quote.txt").value(6), U(",50\t1350\t599.9\t.5\t3\t0\t16711680\tQuote"));
    const QStringList linee = Testo("linee.txt");
    ASSERT_EQ(linee.size(), 18 + 3 + 1 + 2);
    EXPECT_EQ(linee[0], U("0\t0\t 1200\t 500\t0\t 1400\t 500\t0"));
    EXPECT_EQ(linee[18], U("0\t65280\t 1250\t 520\t0\t 1260\t 580\t0"));
    EXPECT_EQ(linee[20], U("0\t65280\t 1380\t 540\t0\t 1250\t 520\t0"));
    EXPECT_EQ(linee[21], U("1\t4210816\t 1234.5\t 500.25\t0\t 1300\t 560\t0"));
    EXPECT_EQ(linee[22], U("2\t255\t 1399.9\t 530\t0\t 1350\t 599.9\t0"));
    EXPECT_EQ(linee[23], U("\t\t 1399.9\t 530\t0\t 1300\t 560\t0"));
    EXPECT_EQ(Testo("testi.txt"),
              QStringList({U("1200\t1201.5\t495.5\t0\t3\t0\t16711680\tTesti"),
                           U("1200\t1201.5\t601.5\t0\t3\t0\t16711680\tTesti"),
                           U("1300\t1301.5\t495.5\t0\t3\t0\t16711680\tTesti"),
                           U("1300\t1301.5\t601.5\t0\t3\t0\t16711680\tTesti"),
                           U("500\t1198.5\t501.5\t0\t3\t90\t16711680\tTesto"),
                           U("500\t1404.5\t501.5\t0\t3\t90\t16711680\tTesto")}));
}

// The shapefiles as independent readers see them: the records of every theme, the fields of
// the heights' table, and the "Colore" values by which the map draws the lines.
TEST_F(MemorizzaGraficaTest, ShapefilesReadByIndependentReaders) {
    Scrivi(PuntiLibro, Libretto);
    const struct {
        const char* tema;
        int elementi;
    } temi[] = {{"punti", 9}, {"quote", 9}, {"linee", 24}, {"testi", 6}};
    for (const auto& t : temi) {
        const auto ogr = prova::EseguiStrumento(
            U("ogrinfo"), "gdal-bin",
            {U("-al"), U("-so"), File((t.tema + std::string(".shp")).c_str())});
        ASSERT_TRUE(ogr);
        EXPECT_TRUE(ogr->testo.contains(U("Feature Count: %1").arg(t.elementi)))
            << t.tema << "\n"
            << ogr->testo.toStdString();
    }
    const auto shp = prova::EseguiStrumento(U("shpdump"), "shapelib", {File("quote.shp")});
    ASSERT_TRUE(shp);
    EXPECT_TRUE(shp->testo.contains(U("Shapefile Type: Point"))) << shp->testo.toStdString();
    const auto dbf = prova::EseguiStrumento(U("dbfdump"), "shapelib", {U("-m"), File("quote.dbf")});
    ASSERT_TRUE(dbf);
    for (const char* atteso :
         {"Punto: 12,50 ", "Quota: 12.5 ", "Punto: ,50 ", "Quota: .5 ", "Tipo: Quote"})
        EXPECT_TRUE(dbf->testo.contains(U(atteso))) << atteso << "\n" << dbf->testo.toStdString();
    const auto linee =
        prova::EseguiStrumento(U("ogrinfo"), "gdal-bin", {U("-al"), U("-q"), File("linee.shp")});
    ASSERT_TRUE(linee);
    EXPECT_EQ(linee->testo.count(U("Colore (String) = 65280")), 3);
    EXPECT_EQ(linee->testo.count(U("Colore (String) = 4210816")), 1);
    EXPECT_EQ(linee->testo.count(U("Colore (String) = 255")), 1);
    EXPECT_TRUE(linee->testo.contains(U("LINESTRING (1234.5 500.25,1300 560)")))
        << linee->testo.toStdString();
}

TEST_F(MemorizzaGraficaTest, TicksUpToAMaximumOfAWholeHundred) {
    // East 1200 to exactly 1400: the frame ends at 1500, whose ticks have no label.
    Scrivi({{"a", "1200", "0", "0"}, {"b", "1400", "50", "0"}});
    QStringList est;
    for (const QString& riga : Testo("testi.txt"))
        if (riga.endsWith(U("Testi")))
            est.append(riga.section(u'\t', 0, 0));
    EXPECT_EQ(est, QStringList({U("1200"), U("1200"), U("1300"), U("1300"), U("1400"), U("1400")}));
    // The two ticks at 1500, and the inner right and top sides, which start there.
    EXPECT_EQ(Sql("SELECT count(*) FROM Pregeo8_ENT WHERE Layer = 'Param' AND X = 1500 AND "
                  "Tag LIKE ' 1500%';"),
              U("4\n"));
}

TEST_F(MemorizzaGraficaTest, AGridWithoutPointsChangesNothing) {
    Scrivi(PuntiLibro, Libretto);
    const QString prima = Sql("SELECT count(*) FROM Pregeo8_ENT;");
    EXPECT_FALSE(Scrivi({}).scritta);
    // A new grid's one blank row is not a point at the origin.
    EXPECT_FALSE(Scrivi({{"", "", "", ""}}).scritta);
    EXPECT_EQ(Sql("SELECT count(*) FROM Pregeo8_ENT;"), prima);
    EXPECT_EQ(Testo("punti.txt").size(), 9);
}

// A run that fails writing its files (a full disk) or refuses a point keeps the earlier
// sketch whole: both tables and every file as the last good run left them.
TEST_F(MemorizzaGraficaTest, AFailedRunKeepsTheEarlierSketch) {
    Scrivi(PuntiLibro, Libretto);
    const char* stato = "SELECT (SELECT count(*) FROM Pregeo8_ORD) || ' ' || "
                        "(SELECT count(*) FROM Pregeo8_ENT);";
    ASSERT_EQ(Sql(stato), U("9 48\n"));
    const QStringList linee = Testo("linee.txt");
    const Righe altri = {{"A", "10", "10", "0"}, {"B", "20", "20", "0"}};
    {
        prova::DiscoSimulato disco(200);
        EXPECT_THROW(Scrivi(altri), Errore);
    }
    EXPECT_EQ(Sql(stato), U("9 48\n"));
    EXPECT_EQ(Testo("linee.txt"), linee);
    EXPECT_EQ(Testo("punti.txt").size(), 9);
    EXPECT_THROW(Scrivi({{"A", "10", "10", "0"}, {"B", "10", "10", "1E13"}}), Errore);
    EXPECT_EQ(Sql(stato), U("9 48\n"));
}

// The heights' labels of the map are those of the drawing: two decimals always, no "0" before
// the separator below a metre, halves of a centimetre away from zero; a point without a height
// (an empty cell, 0) has none. Worked by hand from the grid's texts.
TEST_F(MemorizzaGraficaTest, HeightLabelsAsTheDrawingWritesThem) {
    const struct {
        const char* quota;
        const char* virgola;
        const char* punto;
    } casi[] = {
        {"100", "100,00", "100.00"},
        {"", "", ""},
        {"0", "", ""},
        {"0.0004", "", ""}, // no whole millimetre: no height
        {"-3.456", "-3,46", "-3.46"},
        {"1234.005", "1234,01", "1234.01"},
        {"0.5", ",50", ".50"},
        {"12,5", "12,50", "12.50"},
        {"101.4", "101,40", "101.40"},
    };
    for (const QChar separatore : {QChar(u','), QChar(u'.')}) {
        Righe punti;
        for (const auto& c : casi)
            punti.push_back({"P", "1000", "2000", c.quota});
        Scrivi(punti, {}, separatore);
        const QStringList quote = Testo("quote.txt");
        ASSERT_EQ(quote.size(), static_cast<qsizetype>(std::size(casi)));
        for (std::size_t i = 0; i < std::size(casi); ++i)
            EXPECT_EQ(quote[static_cast<qsizetype>(i)].section(u'\t', 0, 0),
                      U(separatore == u',' ? casi[i].virgola : casi[i].punto))
                << casi[i].quota;
    }
}

// Points in national-grid coordinates (east about 1 500 000 m, north about 5 000 000 m): the
// table holds their millimetres, the texts and the frame their metres. Worked by hand: the
// frame from 1 512 300 to 1 512 500 east and 5 012 300 to 5 012 400 north.
TEST_F(MemorizzaGraficaTest, NationalGridCoordinates) {
    const Righe punti = {{"A", "1512345.678", "5012345.678", "100"},
                         {"B", "1512445.1", "5012399.9", ""}};
    ASSERT_TRUE(Scrivi(punti).scritta);
    EXPECT_EQ(Sql("SELECT trim(Punto), X, Y, Z FROM Pregeo8_ORD ORDER BY rowid;"),
              U("A|1512345678.0|5012345678.0|100000.0\nB|1512445100.0|5012399900.0|0.0\n"));
    EXPECT_EQ(Testo("punti.txt").value(0), U("A\t1512345.678\t5012345.678\t100\t3\t0\t255\tPunti"));
    EXPECT_EQ(Testo("quote.txt").value(0).section(u'\t', 0, 0), U("100,00"));
    EXPECT_EQ(Testo("linee.txt").value(0), U("0\t0\t 1512300\t 5012300\t0\t 1512500\t 5012300\t0"));
    const auto ogr =
        prova::EseguiStrumento(U("ogrinfo"), "gdal-bin", {U("-al"), U("-so"), File("linee.shp")});
    ASSERT_TRUE(ogr);
    // The outer frame, 2·h = 6 m around the inner one.
    EXPECT_TRUE(ogr->testo.contains(U("Extent: (1512294.000000, 5012294.000000) - "
                                      "(1512506.000000, 5012406.000000)")))
        << ogr->testo.toStdString();
}

// The four themes of a folder as ogrinfo reads their shapefiles, and their texts.
QStringList Temi(const QString& dove) {
    QStringList temi;
    for (const char* tema : {"punti", "quote", "linee", "testi"}) {
        const QString base = QDir(dove).filePath(U(tema));
        const auto ogr =
            prova::EseguiStrumento(U("ogrinfo"), "gdal-bin", {U("-al"), U("-q"), base + U(".shp")});
        temi.append(ogr ? ogr->testo : U("illeggibile"));
        QFile testo(base + U(".txt"));
        temi.append(testo.open(QIODevice::ReadOnly) ? QString::fromLatin1(testo.readAll())
                                                    : U("manca"));
    }
    return temi;
}

QStringList FileTemporanei(const QString& cartella) {
    return QDir(cartella).entryList({U("*.tmp"), U(GiornaliTemi)}, QDir::Files, QDir::Name);
}

// What a write left when the program was killed before its renames, its temporary files, is
// removed by the next write; a file of the user's that only ends in ".tmp" stays.
TEST_F(MemorizzaGraficaTest, TheNextWriteRemovesTheLeftoversOfAnInterruptedOne) {
    Scrivi(PuntiLibro, Libretto);
    for (const char* avanzo :
         {"punti.shp.0a1b2c.tmp", "quote.dbf.FFFFFF.tmp", "linee.txt.123456.tmp", "appunti.tmp"}) {
        QFile file(File(avanzo));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("parte di una scrittura interrotta");
    }
    Scrivi(PuntiLibro, Libretto);
    EXPECT_EQ(QDir(Shape()).entryList({U("*.tmp")}, QDir::Files), QStringList({U("appunti.tmp")}));
}

// The program killed among the renames of a write: the folder as it was then, copied aside,
// holds themes made of files of two writes. Put in order as the next write or reading does,
// every theme is the new write's whole (its records and texts those of the write that ended);
// killed before the first rename, every theme is the earlier write's.
TEST_F(MemorizzaGraficaTest, AKillAmongTheRenamesLeavesEveryThemeWhole) {
    Scrivi(PuntiLibro, Libretto);
    const QStringList prima = Temi(Shape());
    const auto Copia = [this](const QString& nome) {
        const QString copia = cartella.file(nome);
        QDir().mkpath(copia);
        for (const QString& file : QDir(Shape()).entryList(QDir::Files))
            QFile::copy(QDir(Shape()).filePath(file), QDir(copia).filePath(file));
        return copia;
    };
    QString primaDeiNomi;
    QString traINomi;
    // The four texts are renamed first, then each shapefile's files in the order of their
    // names: after six renames `punti.cpg` and `punti.dbf` are new, `punti.shp` and
    // `punti.shx` old.
    prova::OsservaConfermaTemi([&](int rinominati) {
        if (rinominati == 0)
            primaDeiNomi = Copia(U("prima"));
        if (rinominati == 6)
            traINomi = Copia(U("tra"));
    });
    Scrivi({{"A", "10", "10", "0"}, {"B", "20", "20", "1.5"}});
    prova::OsservaConfermaTemi({});
    const QStringList dopo = Temi(Shape());
    ASSERT_NE(dopo, prima);
    ASSERT_FALSE(traINomi.isEmpty());
    ASSERT_FALSE(QDir(traINomi).entryList({U(GiornaliTemi)}, QDir::Files).isEmpty());
    ASSERT_FALSE(FileTemporanei(traINomi).isEmpty());

    RiordinaCartellaShape(traINomi);
    EXPECT_EQ(Temi(traINomi), dopo);
    EXPECT_EQ(FileTemporanei(traINomi), QStringList());
    RiordinaCartellaShape(primaDeiNomi);
    EXPECT_EQ(Temi(primaDeiNomi), prima);
    EXPECT_EQ(FileTemporanei(primaDeiNomi), QStringList());
}

// The emptying of the themes' folder waits for the turn of the themes like a write: while
// another holds it, it is refused naming the folder and removes nothing; then it empties it.
TEST_F(MemorizzaGraficaTest, SvuotareLaCartellaAttendeIlTurnoDeiTemi) {
    Scrivi(PuntiLibro, Libretto);
    const QStringList temi = QDir(Shape()).entryList({U("*.shp")}, QDir::Files);
    ASSERT_FALSE(temi.isEmpty());
    {
        // The turn as another copy holds it: that of the folder's path.
        const TurnoFile altraCopia(QDir::cleanPath(Shape()), U("%1"));
        prova::AttesaTurno(std::chrono::milliseconds(100));
        try {
            SvuotaCartellaShape(Shape());
            ADD_FAILURE() << "the folder is emptied while another holds the themes' turn";
        } catch (const Errore& errore) {
            EXPECT_EQ(errore.numero(), 75);
            EXPECT_TRUE(errore.descrizione().startsWith(U("I temi della mappa nella cartella ") +
                                                        QDir::toNativeSeparators(Shape()) +
                                                        U(" sono in corso di scrittura")))
                << errore.descrizione().toStdString();
        }
        prova::AttesaTurno(std::chrono::milliseconds(-1));
        EXPECT_EQ(QDir(Shape()).entryList({U("*.shp")}, QDir::Files), temi);
    }
    EXPECT_EQ(SvuotaCartellaShape(Shape()), QStringList());
    EXPECT_EQ(QDir(Shape()).entryList({U("*.shp"), U("*.dbf")}, QDir::Files), QStringList());
}

const Righe PuntiNuovi = {{"A", "10", "10", "0"}, {"B", "20", "20", "1.5"}};

// The child's part of the next test: a copy of the program writing the sketch's themes into
// the folder GRAVO_TEMI_FIGLIO names (its job GRAVO_TEMI_LAVORO), which says so once six of
// its files are renamed and stays there until it is killed.
TEST(MemorizzaGraficaFiglio, SiFermaTraIRinomi) {
    const QString shape = qEnvironmentVariable("GRAVO_TEMI_FIGLIO");
    if (shape.isEmpty())
        GTEST_SKIP() << "solo come processo figlio di MemorizzaGraficaTest.AKilledWriter...";
    db::Database lavoro = prova::CreaLavoroProva(qEnvironmentVariable("GRAVO_TEMI_LAVORO"));
    VerificaDBpregeo8(lavoro);
    ModelloGriglia griglia;
    prova::RiempiGrigliaPunti(griglia, PuntiNuovi);
    prova::OsservaConfermaTemi([](int rinominati) {
        if (rinominati != 6)
            return;
        std::cout << "fermo" << std::endl;
        QThread::sleep(60);
    });
    MemorizzaGrafica(lavoro, shape, griglia, {}, 3, u',');
}

// A copy of the program killed among the renames of its write, another copy putting the
// folder in order (as its map loading and its writes begin) while the first still runs, then
// once it is gone: the living write's files and journal are left alone, the killed one's are
// finished and removed, and its themes are whole, those the same write makes when it ends.
TEST_F(MemorizzaGraficaTest, AKilledWriterIsPutInOrderOnlyOnceItIsGone) {
    Scrivi(PuntiLibro, Libretto);
    const QStringList prima = Temi(Shape());
    QProcess figlio;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(U("GRAVO_TEMI_FIGLIO"), Shape());
    ambiente.insert(U("GRAVO_TEMI_LAVORO"), cartella.file(U("FIGLIO.mdb")));
    figlio.setProcessEnvironment(ambiente);
    figlio.start(QCoreApplication::applicationFilePath(),
                 {U("--gtest_filter=MemorizzaGraficaFiglio.*")});
    QByteArray uscita;
    while (!uscita.contains("fermo") && figlio.waitForReadyRead(60000))
        uscita += figlio.readAllStandardOutput();
    ASSERT_TRUE(uscita.contains("\nfermo")) << uscita.toStdString();

    const QStringList inCorso = FileTemporanei(Shape());
    ASSERT_FALSE(QDir(Shape()).entryList({U(GiornaliTemi)}, QDir::Files).isEmpty());
    RiordinaCartellaShape(Shape());
    EXPECT_EQ(FileTemporanei(Shape()), inCorso);

    figlio.kill();
    ASSERT_TRUE(figlio.waitForFinished(30000));
    RiordinaCartellaShape(Shape());
    EXPECT_EQ(FileTemporanei(Shape()), QStringList());
    const QStringList finiti = Temi(Shape());
    EXPECT_NE(finiti, prima);
    Scrivi(PuntiNuovi);
    EXPECT_EQ(Temi(Shape()), finiti);
}

} // namespace
} // namespace gravo
