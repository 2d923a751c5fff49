#include "compute/core/calcola_poligonale.h"
#include "compute/core/lavoro_poligonale_prova.h"
#include "compute/core/stampa_punti_battuti.h"
#include "platform/interazione/interazione_scritta.h"
#include "print/core/lavoro_stampa.h"
#include "print/core/superficie_finta.h"
#include "support/cartella_prova.h"
#include "support/stampa_qt.h"

#include <gtest/gtest.h>

namespace gravo {
namespace {

using namespace prova;

// Drawn straight on the (stand-in) printer: every text and page break in order.
struct Stampa {
    SuperficieFinta stampante;
    LavoroStampa lavoro{stampante, SeparatoriDecimali{u',', u'.'}};
    PagineRapporto pagine{QStringLiteral("123456"), QStringLiteral("Geom. Rossi"), 4};

    // The texts drawn, a page break as "|".
    QStringList testi() const {
        QStringList t;
        for (const QString& c : stampante.chiamate) {
            if (c == QStringLiteral("pagina")) {
                t << QStringLiteral("|");
            } else if (c.startsWith(QStringLiteral("testo "))) {
                t << c.mid(c.indexOf(u'[') + 1).chopped(1);
            }
        }
        return t;
    }
};

// The texts of one page, trimmed: right-aligned numbers keep the blanks of their picture.
QStringList Pagina(const QStringList& testi, int indice) {
    QStringList pagina =
        testi.join(u'\n').split(QStringLiteral("\n|\n")).value(indice).split(u'\n');
    for (QString& t : pagina) {
        t = t.trimmed();
    }
    return pagina;
}

// The radiated points of the fixture job as the traverse report prints them: one page a
// station or vertex with readings (S4 has none), page numbers going on from the dialog's,
// the practice number, stored readings and computed results in their columns.
TEST(StampaPuntiBattuti, SezioneDelRapporto) {
    CartellaProva cartella;
    db::Database lavoro = CreaLavoroProva(cartella.file("rilievo.mdb"));
    ScriviLavoroPoligonale(lavoro);
    InterazioneScritta ui;
    const ContestoCalcolo c{lavoro, QStringLiteral("I"), 0.03f, u',', ui};
    const auto poligonale = CalcolaPoligonale(c);
    ASSERT_TRUE(poligonale.has_value());
    Stampa s;
    StampaPuntiBattuti(RaccogliPuntiBattuti(*poligonale, c), false, true, s.lavoro, s.pagine);
    EXPECT_EQ(s.pagine.NumPagina, 9);
    const QStringList testi = s.testi();
    EXPECT_EQ(testi.count(QStringLiteral("|")), 5); // four breaks between, one after
    const QStringList prima = Pagina(testi, 0);
    EXPECT_EQ(prima.mid(0, 7),
              (QStringList{"VERTICE - S1 -   PUNTI BATTUTI", "Pag. n. 5",
                           "Coord. X =   1003.121 -  Coord. Y =   2004.151 -  Corr. ang. "
                           "= 123.4571",
                           "pr. n. 1234/56", "Quota =   99.997 - H. strum. = 1.550", "Geom. Rossi",
                           "NOME"}));
    // Point 1: stored prism, distance, zenith, reading; then D, A, X, Y, Z.
    const qsizetype uno = prima.indexOf(QStringLiteral("1"));
    ASSERT_GT(uno, 0);
    EXPECT_EQ(prima.mid(uno, 12),
              (QStringList{"1", "-", "SPIGOLO FABBRIC", "1.300", "45.243", "99.2302", "335.0677",
                           "45.240", "58.5248", "1030.553", "2040.125", "100.794"}));
    EXPECT_EQ(Pagina(testi, 2).value(0), QStringLiteral("VERTICE - s3 -   PUNTI BATTUTI"));
    EXPECT_EQ(Pagina(testi, 3).value(0), QStringLiteral("VERTICE - V1 -   PUNTI BATTUTI"));
    EXPECT_EQ(Pagina(testi, 4).value(1), QStringLiteral("Pag. n. 9"));
}

// A heading every 67 readings: the 68th starts a new page with the heading repeated.
TEST(StampaPuntiBattuti, SessantasetteLettureAPagina) {
    BloccoPuntiBattuti blocco{StazioneBattuti{QStringLiteral("S1")}, {}};
    for (int i = 1; i <= 68; ++i) {
        PuntoBattuto p;
        p.Punto = QString::number(i);
        blocco.punti.push_back(p);
    }
    Stampa s;
    StampaPuntiBattuti({blocco}, true, true, s.lavoro, s.pagine);
    EXPECT_EQ(s.pagine.NumPagina, 6);
    const QStringList testi = s.testi();
    EXPECT_EQ(testi.count(QStringLiteral("|")), 2);
    EXPECT_TRUE(Pagina(testi, 0).contains(QStringLiteral("67")));
    EXPECT_FALSE(Pagina(testi, 0).contains(QStringLiteral("68")));
    EXPECT_EQ(Pagina(testi, 1).value(0), QStringLiteral("VERTICE - S1 -   PUNTI BATTUTI"));
    EXPECT_TRUE(Pagina(testi, 1).contains(QStringLiteral("68")));
}

// The field book: without a traverse the stations are those of the readings table, placed by
// their own rows; the readings as stored, the description as typed.
TEST(StampaPuntiBattuti, LibrettoDalleRigheDiStazione) {
    CartellaProva cartella;
    db::Database lavoro = CreaLavoroProva(cartella.file("rilievo.mdb"));
    AggiungiLettura(lavoro, "S1", "", "100.5", {"1.55", "1000", "2000", "10"});
    AggiungiLettura(lavoro, "S1", "1", QString::fromUtf8("Citt\u00E0"), {"1.3", "10", "100", "90"});
    AggiungiLettura(lavoro, "S10", "2", "PF05", {"1.3", "20", "100", "0"});
    InterazioneScritta ui;
    const ContestoCalcolo c{lavoro, QStringLiteral("I"), 0.03f, u',', ui};
    const auto blocchi = RaccogliPuntiBattuti(StatoPoligonale{}, c, OrigineStazioni::Letture);
    ASSERT_EQ(blocchi.size(), 2u);
    EXPECT_EQ(StazioniDaiPuntiBattuti(lavoro), (QStringList{"S1", "S10"}));
    const PuntoBattuto& p = blocchi[0].punti.at(0);
    EXPECT_NEAR(p.x, 1000.0, 1e-6); // read at azimuth 100 (90 + 10) from (1000, 2000)
    EXPECT_NEAR(p.y, 2010.0, 1e-6);
    EXPECT_NEAR(p.quota, 100.5 + 1.55 - 1.3, 1e-6);
    Stampa s;
    StampaPuntiBattuti(blocchi, true, true, s.lavoro, s.pagine);
    const QStringList prima = Pagina(s.testi(), 0);
    EXPECT_EQ(prima.value(2), QStringLiteral("Coord. X =   1000.000 -  Coord. Y =   "
                                             "2000.000 -  Corr. ang. =  10.0000"));
    const qsizetype uno = prima.indexOf(QStringLiteral("1"));
    ASSERT_GT(uno, 0);
    EXPECT_EQ(prima.mid(uno, 6), (QStringList{"1", QString::fromUtf8("-Citt\u00E0"), "1.300",
                                              "10.000", "100.0000", "90.0000"}));
}

// National-grid coordinates are wider than the pictures (7 integer places): printed whole, the
// sign kept, in the heading and in the point's columns. The point is read at azimuth 0 (0 + 0)
// 10 m from the station, so X = -4912345.678 + 10 = -4912335.678 and Y = 1512345.5.
TEST(StampaPuntiBattuti, CoordinateNazionaliStampateIntere) {
    StazioneBattuti stazione{QStringLiteral("S1"), -4912345.678, 1512345.5, 0, 12345.678, 1.5};
    PuntoBattuto p;
    p.Punto = QStringLiteral("1");
    p.H_Prisma = QStringLiteral("1.5");
    p.Distanza = QStringLiteral("10");
    p.ZhDisl = QStringLiteral("0");
    p.Azimut = QStringLiteral("0");
    ASSERT_TRUE(CalcolaPuntoBattuto(stazione, false, p));
    Stampa s;
    StampaPuntiBattuti({BloccoPuntiBattuti{stazione, {p}}}, false, false, s.lavoro, s.pagine);
    const QStringList pagina = Pagina(s.testi(), 0);
    EXPECT_EQ(pagina.value(2), QStringLiteral("Coord. X =-4912345.678 -  Coord. Y =1512345.500 "
                                              "-  Corr. ang. =   0.0000"));
    EXPECT_EQ(pagina.value(4), QStringLiteral("Quota =12345.678 - H. strum. = 1.500"));
    EXPECT_TRUE(pagina.contains(QStringLiteral("-4912335.678"))) << pagina.join('|').toStdString();
    EXPECT_TRUE(pagina.contains(QStringLiteral("1512345.500")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("12345.678"))) << "the point's elevation";
}

TEST(StampaPuntiBattuti, NumeroPratica) {
    EXPECT_EQ(NumeroPratica("12"), "12");
    EXPECT_EQ(NumeroPratica("123"), "1/23");
    EXPECT_EQ(NumeroPratica("123456"), "1234/56");
}

} // namespace
} // namespace gravo
