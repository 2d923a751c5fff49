// The printouts of the fiducial grids as recorded pages, read back call by call: the page
// break after 71 rows, the headings, the places of the cells and the number picture.
#include "fiducial/core/stampa_catalogo_pf.h"

#include "compute/core/pagine_registrate.h"
#include "fiducial/core/elenco_pf_dati.h"
#include "importa_prova.h"
#include "platform/modello_griglia/modello_griglia.h"
#include "righe_catasto_prova.h"
#include "support/archivio_prova.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace gravo {
namespace {

const QDate Oggi(2026, 3, 5);

QStringList Filtra(const QStringList& chiamate, const char* inizio) {
    QStringList scelte;
    for (const QString& c : chiamate)
        if (c.startsWith(QString::fromLatin1(inizio)))
            scelte.append(c);
    return scelte;
}

// A measured-distances grid of `righe` rows, as a search fills it (distance with a comma).
ModelloGriglia& Misure(ModelloGriglia& g, int righe) {
    ImpostaGrigliaMisurate(g, {});
    SvuotaGriglia(g);
    g.setRows(1 + righe);
    for (int r = 1; r <= righe; ++r) {
        const QStringList celle = {QString::number(r),
                                   "A123",
                                   "A",
                                   "12",
                                   "B",
                                   QString::number(r),
                                   "B456",
                                   "",
                                   "7",
                                   "0",
                                   "30",
                                   "2005/123",
                                   "123,45",
                                   "-0,02"};
        for (int c = 0; c < celle.size(); ++c)
            g.setTextMatrix(r, c, celle[c]);
    }
    return g;
}

TEST(StampaCatalogoPF, SeventyTwoRowsMakeTwoPagesEachClosedByItsLine) {
    ModelloGriglia g;
    prova::PagineRegistrate job;
    StampaMisurate(Misure(g, 72), job.lavoro, Oggi);
    EXPECT_EQ(job.lavoro.FileSpool, 0);
    const std::vector<QStringList> pagine = job.pagine();
    ASSERT_EQ(pagine.size(), 2u);
    // Each page carries its cell and font, the first one too.
    for (const QStringList& p : pagine)
        EXPECT_EQ(Filtra(p, "intestazione(").size(), 1);
    // Heading lines at 4.5, 8.5, 10.5 and the closing line under the last row: 81 + 1.5 on page
    // 1, row 11 + 1.5 on page 2.
    EXPECT_EQ(Filtra(pagine[0], "orizzontale("),
              QStringList({"orizzontale(4.5|4.5|76.5|4)", "orizzontale(8.5|4.5|76.5|4)",
                           "orizzontale(10.5|4.5|76.5|4)", "orizzontale(82.5|4.5|76.5|4)"}));
    EXPECT_EQ(Filtra(pagine[1], "orizzontale(").last(), "orizzontale(12.5|4.5|76.5|4)");
    EXPECT_TRUE(pagine[0].contains("sinistra(5|67|0|DATA 5/3/2026)"));
    EXPECT_TRUE(pagine[0].contains("sinistra(6|6|0|STAMPA MISURATE PUNTI FIDUCIALI)"));
    EXPECT_TRUE(pagine[0].contains("sinistra(7|67|0|Pagina n. 1)"));
    EXPECT_TRUE(pagine[1].contains("sinistra(7|67|0|Pagina n. 2)"));
    // Row 71 of the grid on report row 81, row 72 on row 11 of page 2.
    EXPECT_TRUE(pagine[0].contains("destra(81|20|0|71)"));
    EXPECT_TRUE(pagine[1].contains("destra(11|20|0|72)"));
    // 123,45 through ######0.000, right-aligned at column 59; the row number is not printed.
    EXPECT_TRUE(pagine[1].contains("destra(11|59|0|    123.450)"));
    EXPECT_TRUE(pagine[1].contains("destra(11|67|0|     -0.020)"));
    EXPECT_TRUE(pagine[1].contains("sinistra(11|6|0|A123)"));
    EXPECT_TRUE(pagine[1].contains("centro(11|10|0|A)"));
    EXPECT_TRUE(pagine[1].contains("sinistra(11|40|0|2005/123)"));
    EXPECT_EQ(Filtra(pagine[0], "destra(").filter(QStringLiteral("|59|")).size(), 71);
}

TEST(StampaCatalogoPF, SeventyOneRowsFillOnePage) {
    ModelloGriglia g;
    prova::PagineRegistrate job;
    StampaMisurate(Misure(g, 71), job.lavoro, Oggi);
    const std::vector<QStringList> pagine = job.pagine();
    ASSERT_EQ(pagine.size(), 1u);
    EXPECT_EQ(Filtra(pagine[0], "orizzontale(").last(), "orizzontale(82.5|4.5|76.5|4)");
}

// The catalogue's places, the lower case and the cut widths; a number wider than its picture
// (a national-grid coordinate with more digits) printed whole.
TEST(StampaCatalogoPF, CatalogueRowInItsColumns) {
    ModelloGriglia g;
    ImpostaGrigliaLavori(g, {});
    SvuotaGriglia(g);
    const QStringList celle = {"A001",
                               "12",
                               "7",
                               "PF07/0120",
                               "SPIGOLO DI FABBRICATO",
                               "5012345,67",
                               "123456789012",
                               "1",
                               " 12 ",
                               " 123456 ",
                               "24/03/05",
                               "NOTA LUNGA",
                               "SU MARCIAPIEDE",
                               "2",
                               "123.4"};
    for (int c = 0; c < celle.size(); ++c)
        g.setTextMatrix(1, c, celle[c]);
    prova::PagineRegistrate job;
    StampaCatalogoPF(g, job.lavoro, Oggi);
    const std::vector<QStringList> pagine = job.pagine();
    ASSERT_EQ(pagine.size(), 1u);
    const QStringList& p = pagine[0];
    EXPECT_TRUE(p.contains("destra(5|90|0|DATA 5/3/2026)"));
    EXPECT_TRUE(p.contains("sinistra(6|6|0|STAMPA CATALOGO PUNTI FIDUCIALI)"));
    EXPECT_TRUE(p.contains("destra(7|90|0|Pagina n. 1)"));
    EXPECT_TRUE(p.contains("centro(9|61|0|Data)"));
    for (const char* attesa :
         {"sinistra(11|5|0|A001)", "sinistra(11|9|0|12)", "sinistra(11|12|0|7)",
          "sinistra(11|15|0|PF07/0120)", "sinistra(11|21|15|spigolo di fabbricato)",
          "destra(11|43|0|5012345.670)", "destra(11|50|0|123456789012.000)", "sinistra(11|51|0|1)",
          "destra(11|55|0|12)", "destra(11|57|0|123456)", "centro(11|61|0|24/03/05)",
          "sinistra(11|65|9|nota lunga)", "sinistra(11|76|9|su marciapiede)", "centro(11|85|0|2)",
          "destra(11|90|0|123.4)"})
        EXPECT_TRUE(p.contains(QString::fromLatin1(attesa))) << attesa;
    EXPECT_EQ(Filtra(p, "orizzontale(").last(), "orizzontale(12.5|4.5|90.5|4)");
    EXPECT_TRUE(p.contains("dimensione(7)"));
}

// A catalogued point without coordinates (their columns blank in the .TAF) prints them blank,
// as the user's own catalogue does; the point with coordinates above it prints them.
TEST(StampaCatalogoPF, PointWithoutCoordinatesPrintsThemBlank) {
    prova::ArchivioProva archivio;
    prova::ImportaRighe(*archivio.stato.DbArchivio, TipoCatasto::PFCatasto,
                        archivio.cartella.file(QStringLiteral("catalogo.taf")),
                        {prova::RigaTaf("A001", "   12  ", "    1"),
                         prova::RigaTaf("A001", "   12  ", "    2", "Senza coordinate",
                                        QString(12, u' '), QString(12, u' '))});
    ModelloGriglia g;
    ImpostaGrigliaLavori(g, {});
    ASSERT_EQ(CaricaPuntiFoglio(g, *archivio.stato.DbArchivio, "A001", "12", QLocale::c()), 2);
    prova::PagineRegistrate job;
    StampaCatalogoPF(g, job.lavoro, Oggi);
    const std::vector<QStringList> pagine = job.pagine();
    ASSERT_EQ(pagine.size(), 1u);
    EXPECT_TRUE(pagine[0].contains("destra(11|43|0|5012345.670)"));
    EXPECT_TRUE(pagine[0].contains("destra(11|50|0|1523456.780)"));
    for (const char* colonna : {"destra(12|43|", "destra(12|50|"})
        for (const QString& chiamata : Filtra(pagine[0], colonna))
            EXPECT_TRUE(chiamata.endsWith(QStringLiteral("|)"))) << chiamata.toStdString();
    EXPECT_TRUE(pagine[0].contains("sinistra(12|21|15|senza coordinate)"));
}

// A search that found nothing leaves one empty row: one page whose row shows only the number
// columns, 0.000. A grid with only its header records no page.
TEST(StampaCatalogoPF, EmptyResultAndHeaderOnly) {
    ModelloGriglia g;
    ImpostaGrigliaMisurate(g, {});
    SvuotaGriglia(g);
    prova::PagineRegistrate job;
    StampaMisurate(g, job.lavoro, Oggi);
    const std::vector<QStringList> pagine = job.pagine();
    ASSERT_EQ(pagine.size(), 1u);
    QStringList riga;
    for (const QString& testo : Filtra(pagine[0], "destra(11|") +
                                    Filtra(pagine[0], "sinistra(11|") +
                                    Filtra(pagine[0], "centro(11|"))
        if (!testo.endsWith(QStringLiteral("|)")))
            riga.append(testo);
    EXPECT_EQ(riga, QStringList({"destra(11|59|0|      0.000)", "destra(11|67|0|      0.000)"}));

    ModelloGriglia soloIntestazione;
    ImpostaGrigliaLavori(soloIntestazione, {});
    prova::PagineRegistrate vuoto;
    StampaCatalogoPF(soloIntestazione, vuoto.lavoro, Oggi);
    EXPECT_EQ(vuoto.lavoro.PaginaCorrente, -1);
}

} // namespace
} // namespace gravo
