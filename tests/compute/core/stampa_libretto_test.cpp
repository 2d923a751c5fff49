// The field book: the whole recorded print of the fixture job with and without its tie-ins,
// compared page by page with the expected transcripts; the tie-in page's condition; page
// numbers going on from the previous print; and a field book printed after another job's
// traverse, which lists only its own job's stations.
#include "app/core/stato_programma.h"
#include "compute/core/calcola_poligonale.h"
#include "compute/core/carica_poligonale.h"
#include "compute/core/lavoro_poligonale_prova.h"
#include "compute/core/pagine_registrate.h"
#include "compute/core/stampa_libretto.h"
#include "compute/core/stampa_punti_battuti.h"
#include "platform/interazione/interazione_scritta.h"
#include "support/cartella_prova.h"

#include <QDir>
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

// Cover, tie-in page, then one page for each station or vertex with readings, as stored,
// numbered from 1 on a fresh run: S1 with its station row's height, S2 and S3 without a
// station row, so with the instrument heights of the traverse table (1.480 and 1.620), the
// isolated vertices V1 and V2; S4 has no reading and X9 is no station of the traverse.
TEST_F(StampaLibrettoTest, LavoroConFuoriCentro) {
    const auto pagine = stampa();
    ConfrontaConAtteso(TrascrizionePagine(pagine), QStringLiteral("compute/libretto.txt"));
    EXPECT_EQ(stato.NumPagina, 6);
    EXPECT_EQ(ui.stati().last(), QStringLiteral("Pronto"));
    EXPECT_TRUE(
        ui.stati().contains(QStringLiteral("Stampa libretto di campagna, Prego attendere...")));
    // The readings' PF points go to PUNTI, computed from the stations' rows.
    EXPECT_FALSE(cartella.leggi("programma/PUNTI").isEmpty());
}

// Tie-ins never entered: no tie-in page, the cover and the stations still printed. A second
// copy in the same run numbers its pages after the first's.
TEST_F(StampaLibrettoTest, SenzaFuoriCentroENumeriDiPaginaCheProseguono) {
    ModificaCampo(*stato.DbLavoro, "Fuori_centro", 1, "X Trig", "");
    ModificaCampo(*stato.DbLavoro, "Fuori_centro", 1, "Y Trig", "0");
    const auto pagine = stampa();
    ConfrontaConAtteso(TrascrizionePagine(pagine),
                       QStringLiteral("compute/libretto_senza_fuori_centro.txt"));
    EXPECT_EQ(stato.NumPagina, 5);
    const auto seconda = stampa();
    ASSERT_EQ(seconda.size(), pagine.size());
    EXPECT_EQ(TestiPagina(seconda[1]).value(1), QStringLiteral("Pag. n. 6"));
    EXPECT_EQ(stato.NumPagina, 10);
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

// Job A's traverse computed, then job B opened: B's field book lists B's stations only.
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
    EXPECT_EQ(titoli, QStringList{QStringLiteral("VERTICE - B1 -   PUNTI BATTUTI")});
}

} // namespace
} // namespace gravo
