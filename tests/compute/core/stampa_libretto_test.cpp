// The field book: the whole recorded print of the fixture job with and without its tie-ins,
// compared page by page with the expected transcripts, the isolated vertices' headings checked
// against an independent computation of the traverse; the tie-in page's condition; page
// numbers going on from the previous print; a field book printed after another job's
// traverse, which lists only its own job's stations; a reading that cannot be computed.
#include "app/core/stato_programma.h"
#include "compute/core/calcola_poligonale.h"
#include "compute/core/calcolo_indipendente.h"
#include "compute/core/carica_poligonale.h"
#include "compute/core/lavoro_poligonale_prova.h"
#include "compute/core/pagine_registrate.h"
#include "compute/core/stampa_libretto.h"
#include "compute/core/stampa_punti_battuti.h"
#include "platform/interazione/interazione_scritta.h"
#include "support/cartella_prova.h"

#include <QDir>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace gravo {
namespace {

using namespace prova;

class StampaLibrettoTest : public ::testing::Test {
protected:
    StampaLibrettoTest() {
        QDir().mkpath(cartella.cartellaProgramma());
        stato.CartellaProgramma = cartella.cartellaProgramma();
        stato.CartellaLavoro = cartella.percorso();
        stato.ModoCalcolo = QStringLiteral("I");
        stato.Tolleranza = 0.03f;
        stato.Separatori = {u',', u'.'};
        stato.NomeUtente[0] = QStringLiteral("Geom. Mario Rossi");
        apri(QStringLiteral("123456"));
        ScriviLavoroPoligonale(*stato.DbLavoro);
    }

    void apri(const QString& nome) {
        stato.NomeLavoro = nome;
        stato.PercorsoLavoro = cartella.file(nome + QStringLiteral(".mdb"));
        stato.DbLavoro.reset();
        stato.DbLavoro = CreaLavoroProva(stato.PercorsoLavoro);
    }

    std::vector<QStringList> stampa() {
        PagineRegistrate r;
        EXPECT_TRUE(RegistraLibrettoCampagna(stato, ui, r.lavoro));
        EXPECT_TRUE(ui.errori().isEmpty()) << ui.errori().join('\n').toStdString();
        return r.pagine();
    }

    CartellaProva cartella;
    StatoProgramma stato;
    InterazioneScritta ui;
};

// The numbers of the heading rows 5 and 7 of the page of `vertice`: X, Y, correction, elevation,
// instrument height.
std::vector<double> IntestazioneVertice(const std::vector<QStringList>& pagine,
                                        const QString& vertice) {
    const QString titolo = QStringLiteral("VERTICE - %1 -   PUNTI BATTUTI").arg(vertice);
    for (const QStringList& pagina : pagine) {
        const QStringList testi = TestiPagina(pagina);
        const qsizetype i = testi.indexOf(titolo);
        if (i < 0) {
            continue;
        }
        std::vector<double> numeri;
        static const QRegularExpression numero(QStringLiteral("-?\\d+\\.\\d+"));
        for (const QString& riga : {testi.value(i + 2), testi.value(i + 4)}) {
            for (const auto& m : numero.globalMatch(riga)) {
                numeri.push_back(m.captured().toDouble());
            }
        }
        return numeri;
    }
    return {};
}

// Cover, tie-in page, then one page for each station or vertex with readings, as stored,
// numbered from 1 on a fresh run: S1 with its station row's height, S2 and S3 without a
// station row, so with the instrument heights of the traverse table (1.480 and 1.620), the
// isolated vertices V1 and V2 placed by the traverse, then X9, no station of the traverse:
// no station row, so its heading is all zeros, and its one reading as stored (1.300, 20.000,
// 100.0000, 0.0000 through the pictures). S4 has no reading.
TEST_F(StampaLibrettoTest, LavoroConFuoriCentro) {
    const auto pagine = stampa();
    ConfrontaConAtteso(TrascrizionePagine(pagine), QStringLiteral("compute/libretto.txt"));
    EXPECT_EQ(stato.NumPagina, 7);
    // The vertices' headings against the traverse worked out independently, to the last
    // printed decimal; the instrument heights as stored (1.450 and 1.520).
    const indipendente::Risultati r = indipendente::Calcola(*stato.DbLavoro);
    ASSERT_EQ(r.vertici.size(), 2u);
    for (const indipendente::StazioneCalcolata& v : r.vertici) {
        const std::vector<double> letti = IntestazioneVertice(pagine, v.nome);
        ASSERT_EQ(letti.size(), 5u) << v.nome.toStdString();
        EXPECT_NEAR(letti[0], v.p.x, 0.0005 + 1e-7) << v.nome.toStdString();
        EXPECT_NEAR(letti[1], v.p.y, 0.0005 + 1e-7) << v.nome.toStdString();
        EXPECT_NEAR(std::remainder(letti[2] - v.orientamento, 400.0), 0, 0.00005 + 1e-7)
            << v.nome.toStdString();
        EXPECT_NEAR(letti[3], v.p.z, 0.0005 + 1e-7) << v.nome.toStdString();
        EXPECT_NEAR(letti[4], v.hs, 1e-9) << v.nome.toStdString();
    }
    EXPECT_EQ(ui.stati().last(), QStringLiteral("Pronto"));
    EXPECT_TRUE(
        ui.stati().contains(QStringLiteral("Stampa libretto di campagna, Prego attendere...")));
    // The readings' PF points go to PUNTI, computed from the stations' rows.
    EXPECT_FALSE(cartella.leggi("programma/PUNTI").isEmpty());
}

// A traverse small enough to work by hand (mode "R": horizontal distances and height
// differences as measured; X north, Y east; azimuths in gon):
//   PF1 (1000, 1000), PF2 (990, 1020), one trig T (1090, 1100) for both tie-ins.
//   S1 stands at (990, 1000), 10 m south of PF1 and 20 m west of PF2, its circle oriented at
//   20 gon (azimuth = circle reading + 20): it reads PF1 (azimuth 0) at 380, T (azimuth 50,
//   since T - S1 = (100, 100)) at 30 and PF2 (azimuth 100) at 80.
//   Both tie-ins fit exactly, so the circle correction is 20 and neither closure leaves an
//   error: leg 1 runs from PF1 at 380 - 200 + 20 = 200 gon for 10 m, putting S1 at
//   (1000 - 10, 1000) = (990, 1000); leg 2 leaves S1 at 80 + 20 = 100 gon for 20 m and lands
//   on PF2 (990, 1020).
//   V1, isolated, launched from S1: S1 reads it at 280, so its azimuth is 280 + 20 = 300 (due
//   west); 30 m away it stands at (990 + 30 cos 300, 1000 + 30 sin 300) = (990.000, 970.000).
//   V1's own circle reads S1 (azimuth 300 - 200 = 100) at 350: its correction is
//   100 - 350 = -250, folded by 400 to 150.0000.
//   Elevations: the benchmark "CQ 250,000" read from S1 (instrument 1.500, prism 1.300, height
//   difference -0.200) lies at 0 + 1.5 - 1.3 - 0.2 = 0 above S1, so S1 is at 250.000. To V1:
//   forward 1.500 - 1.300 + 0.800 = +1.000, back 1.400 - 1.300 - 1.100 = -1.000, mean
//   (1.000 - (-1.000)) / 2 = 1.000, so V1 is at 251.000; its instrument height 1.400 as stored.
TEST_F(StampaLibrettoTest, VerticeIsolatoCalcolatoAMano) {
    apri(QStringLiteral("777"));
    stato.ModoCalcolo = QStringLiteral("R");
    ScriviFuoriCentro(
        *stato.DbLavoro, 1, "PF1", "T",
        {"1090.000", "1000.000", "1100.000", "1000.000", "380.0000", "30.0000", "10.000"});
    ScriviFuoriCentro(
        *stato.DbLavoro, 2, "PF2", "T",
        {"1090.000", "990.000", "1100.000", "1020.000", "80.0000", "30.0000", "20.000"});
    AggiungiStazione(*stato.DbLavoro, "S1", {"1.500"});
    AggiungiVerticeIsolato(*stato.DbLavoro, "S1", {"1.300", "30.000", "0.800", "280.0000"}, "V1",
                           "1.400", {"1.300", "30.000", "-1.100", "350.0000"});
    AggiungiLettura(*stato.DbLavoro, "S1", "", "", {"1.500"});
    AggiungiLettura(*stato.DbLavoro, "S1", "CQ", "CQ 250,000",
                    {"1.300", "15.000", "-0.200", "0.0000"});
    AggiungiLettura(*stato.DbLavoro, "V1", "1", "PALO", {"1.300", "12.000", "0.500", "10.0000"});
    const auto pagine = stampa();
    EXPECT_EQ(IntestazioneVertice(pagine, "V1"),
              (std::vector<double>{990.0, 970.0, 150.0, 251.0, 1.4}));
}

// Tie-ins never entered: no tie-in page, the cover and the stations still printed. A second
// copy in the same run numbers its pages after the first's.
TEST_F(StampaLibrettoTest, SenzaFuoriCentroENumeriDiPaginaCheProseguono) {
    ModificaCampo(*stato.DbLavoro, "Fuori_centro", 1, "X Trig", "");
    ModificaCampo(*stato.DbLavoro, "Fuori_centro", 1, "Y Trig", "0");
    const auto pagine = stampa();
    ConfrontaConAtteso(TrascrizionePagine(pagine),
                       QStringLiteral("compute/libretto_senza_fuori_centro.txt"));
    EXPECT_EQ(stato.NumPagina, 6);
    // Without tie-ins the traverse cannot be computed: the vertices stay unplaced.
    EXPECT_EQ(IntestazioneVertice(pagine, "V1"), (std::vector<double>{0, 0, 0, 0, 1.45}));
    const auto seconda = stampa();
    ASSERT_EQ(seconda.size(), pagine.size());
    EXPECT_EQ(TestiPagina(seconda[1]).value(1), QStringLiteral("Pag. n. 7"));
    EXPECT_EQ(stato.NumPagina, 12);
}

// The page's condition is the opening trig point alone; the closing tie-in prints as it is,
// zeros included.
TEST(PaginaFuoriCentro, SoloConIlTrigDiAperturaInserito) {
    const std::pair<double, double> casi[] = {{0, 0}, {0, 4500.123}, {1850, 0}};
    for (const auto& [x, y] : casi) {
        std::array<EstremoFuoriCentro, 2> estremi;
        estremi[0].XTrig = x;
        estremi[0].YTrig = y;
        PagineRegistrate r;
        PagineRapporto pagine{QStringLiteral("12"), {}, 3};
        StampaPaginaFuoriCentro(r.lavoro, estremi, pagine);
        const auto registrate = r.fine();
        const bool stampata = x != 0 || y != 0;
        EXPECT_EQ(pagine.NumPagina, stampata ? 4 : 3) << x << " " << y;
        if (!stampata) {
            EXPECT_TRUE(registrate.empty());
            continue;
        }
        const QStringList& p = registrate[0];
        EXPECT_TRUE(p.contains(QStringLiteral("sinistra(8|61|0|Pag. n. 4)")));
        EXPECT_TRUE(p.contains(QStringLiteral("sinistra(10|61|0|pr. n. 12)")));
        EXPECT_TRUE(p.contains(
            QStringLiteral("destra(24|64|0|%1)").arg(y == 0 ? "     0.0000" : "  4500.1230")));
        EXPECT_TRUE(p.contains(QStringLiteral("sinistra(30|5|0|  CHIUSURA)")));
        EXPECT_TRUE(p.contains(QStringLiteral("destra(40|64|0|     0.0000)")));
    }
}

// Job A's traverse computed, then job B opened: B's field book lists B's stations only, its
// traverse's first, then the other station of its readings.
TEST_F(StampaLibrettoTest, DopoLaPoligonaleDiUnAltroLavoro) {
    {
        InterazioneScritta silenziosa;
        const ContestoCalcolo contesto{*stato.DbLavoro, stato.ModoCalcolo, stato.Tolleranza,
                                       stato.Separatori.decimale, silenziosa};
        ASSERT_TRUE(CalcolaPoligonale(contesto).has_value());
    }
    apri(QStringLiteral("B"));
    AggiungiStazione(*stato.DbLavoro, "B1", {"1.500"});
    AggiungiLettura(*stato.DbLavoro, "B1", "", "", {"1.500"});
    AggiungiLettura(*stato.DbLavoro, "B1", "10", "SPIGOLO", {"1.300", "20.000", "100.0000", "0"});
    AggiungiLettura(*stato.DbLavoro, "S1", "11", "altra stazione",
                    {"1.300", "20.000", "100.0000", "0"});
    const auto pagine = stampa();
    QStringList titoli;
    for (const QStringList& p : pagine) {
        titoli << TestiPagina(p).filter(QStringLiteral("PUNTI BATTUTI"));
    }
    EXPECT_EQ(titoli, (QStringList{QStringLiteral("VERTICE - B1 -   PUNTI BATTUTI"),
                                   QStringLiteral("VERTICE - S1 -   PUNTI BATTUTI")}));
}

// Known coordinates on a station outside the traverse are that station's heading, printed as
// stored (100 and 200 through "######0.000"); the field book neither beeps nor warns that they
// do not move the traverse, which it does not compute for its stations.
TEST_F(StampaLibrettoTest, CoordinateNoteDiUnaStazioneFuoriPoligonale) {
    AggiungiLettura(*stato.DbLavoro, "X9", "", "", {"1.500", "100", "200", "0"});
    const auto pagine = stampa();
    EXPECT_EQ(ui.contaBeep(), 0);
    EXPECT_EQ(IntestazioneVertice(pagine, "X9"), (std::vector<double>{100, 200, 0, 0, 1.5}));
}

// An angle-only sighting (no zenith, mode "I") and a zenith of 0 cannot be computed: the field
// book still prints, the readings as stored (the missing zenith blank), and names them on a
// last page; the PF point among them stays out of PUNTI, the other PF point (pf04 from V1) is
// written.
TEST_F(StampaLibrettoTest, LettureNonCalcolabiliStampateENominate) {
    stato.DbLavoro->Execute("UPDATE Punti_battuti SET \"Zh/Disl\" = NULL WHERE Punto = '2'");
    stato.DbLavoro->Execute("UPDATE Punti_battuti SET \"Zh/Disl\" = '0' WHERE Punto = '8'");
    const auto pagine = stampa();
    EXPECT_EQ(stato.NumPagina, 8);
    QStringList righeS1;
    for (const QStringList& p : pagine) {
        if (TestiPagina(p).contains(QStringLiteral("VERTICE - S1 -   PUNTI BATTUTI"))) {
            righeS1 = TestiPagina(p);
        }
    }
    const qsizetype punto2 = righeS1.indexOf(QStringLiteral("2"));
    ASSERT_GT(punto2, 0);
    EXPECT_EQ(righeS1.mid(punto2, 5),
              (QStringList{"2", "-PF03/0010/A123 verifica", "1.600", "79.726", "12.6392"}))
        << "the reading as stored, its empty zenith left blank rather than 0.0000 (straight up)";
    ASSERT_FALSE(pagine.empty());
    const QStringList ultima = TestiPagina(pagine.back());
    EXPECT_TRUE(ultima.contains(QStringLiteral("PUNTI NON CALCOLATI")));
    EXPECT_TRUE(ultima.contains(QStringLiteral("Pag. n. 8")));
    EXPECT_EQ(ultima.filter(QStringLiteral("Stazione ")),
              (QStringList{"Stazione S1 - punto 2", "Stazione V2 - punto 8"}));
    QStringList nomiPunti;
    for (const QString& linea : QString::fromLatin1(cartella.leggi("programma/PUNTI"))
                                    .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        nomiPunti << linea.section(u' ', 0, 0, QString::SectionSkipEmpty);
    }
    EXPECT_EQ(nomiPunti, QStringList{"6"});
}

} // namespace
} // namespace gravo
