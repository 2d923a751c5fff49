/*
 * Checks how a job database is read into the traverse state and into the station lists. Each test
 * gets a fresh job from the fixture, writes rows through the support helpers or directly by
 * recordset, then calls the loaders and compares what comes back. Covered are the clean-up of
 * typed text, the refusal of too many stations or a missing tie-in row, and the order and
 * duplicate rules of the lists.
 */
#include "compute/core/carica_poligonale.h"
#include "compute/core/elenco_stazioni.h"
#include "compute/core/punti_battuti.h"
#include "platform/db/errore_db.h"
#include "platform/db/transazione.h"
#include "support/cartella_prova.h"
#include "support/lavoro_prova.h"

#include <gtest/gtest.h>

namespace gravo {
namespace {

using namespace prova;

class CaricaPoligonaleTest : public ::testing::Test {
protected:
    // The job is created inside cartella, so cartella must stay declared before lavoro: members
    // are built in that order and destroyed in reverse.
    CaricaPoligonaleTest() : lavoro(CreaLavoroProva(cartella.file("lavoro.mdb"))) {}

    CartellaProva cartella;
    db::Database lavoro;
};

TEST_F(CaricaPoligonaleTest, LettureNormalizzateENomiRifilati) {
    // Tie-in values become numbers: "1 100,5" loses its inner space and takes a decimal point,
    // giving 1100.5, and "5,25 " gives 5.25.
    ScriviFuoriCentro(lavoro, 1, "PF01", "T1",
                      {"1100", "1000", "1 100,5", "1000", "50", "10", "5,25 "});
    AggiungiStazione(lavoro, "  S1 ", {"1,50 ", "", "", "", "", "1.3", "85,30", "2", "310,5"});
    AggiungiStazione(lavoro, "", {"1.6"}); // a station nobody named
    AggiungiVerticeIsolato(lavoro, " s1", {"1,3", "40", "-1", "12"}, " V1 ", "1.4",
                           {"1.3", "40", "1", "200"});
    const StatoPoligonale stato = CaricaStatoPoligonale(lavoro);
    const EstremoFuoriCentro& apertura = stato.FuoriCentro[0];
    EXPECT_EQ(apertura.PF, QStringLiteral("PF01"));
    EXPECT_EQ(apertura.Foglio, QStringLiteral("12"));
    EXPECT_DOUBLE_EQ(apertura.YTrig, 1100.5);
    EXPECT_DOUBLE_EQ(apertura.DistanzaPF, 5.25);
    EXPECT_EQ(stato.FuoriCentro[1].PF, QString()); // a row nobody edited reads empty and 0
    EXPECT_DOUBLE_EQ(stato.FuoriCentro[1].XPF, 0);
    // The unnamed station still counts and keeps its place. Stations are indexed from 1, isolated
    // vertices from 0.
    ASSERT_EQ(stato.NumStazioni(), 2);
    EXPECT_EQ(stato.Stazioni[1].Vertice, QStringLiteral("S1"));
    // Station readings stay text after the clean-up, so "1,50 " becomes "1.50" with its final
    // zero, and an empty reading stays empty.
    EXPECT_EQ(stato.Stazioni[1].H_Strum, QStringLiteral("1.50"));
    EXPECT_EQ(stato.Stazioni[1].A_Distanza, QStringLiteral("85.30"));
    EXPECT_EQ(stato.Stazioni[1].I_Azimut, QString());
    EXPECT_EQ(stato.Stazioni[2].Vertice, QString());
    ASSERT_EQ(stato.NumIsolati(), 1);
    // The launching station's name is trimmed but keeps its case: "s1", though the station is
    // "S1".
    EXPECT_EQ(stato.Isolati[0].Lanciato_da, QStringLiteral("s1"));
    EXPECT_EQ(stato.Isolati[0].Vertice, QStringLiteral("V1"));
    EXPECT_EQ(stato.Isolati[0].A_H_Prisma, QStringLiteral("1.3"));
}

TEST_F(CaricaPoligonaleTest, LimitiEFuoriCentroMancante) {
    {
        db::Recordset rs = lavoro.OpenRecordset("Poligonale");
        for (int i = 0; i < MassimoStazioni + 1; ++i) {
            rs.AddNew();
            rs.Fields(1).SetValue(QString::number(i));
            rs.Update();
        }
    }
    try {
        CaricaPoligonale(lavoro);
        FAIL() << "a 206th station must be refused";
    } catch (const Errore& e) {
        EXPECT_EQ(e.numero(), 9);
    }
    lavoro.Execute("DELETE FROM Fuori_centro WHERE Chiave = 2");
    try {
        // Called on its own because Poligonale still holds the 206 rows that CaricaPoligonale
        // refuses.
        CaricaFuoriCentro(lavoro);
        FAIL() << "a missing tie-in row must be reported";
    } catch (const db::ErroreDb& e) {
        EXPECT_EQ(e.numero(), db::ErroreDb::NessunRecordCorrente);
    }
}

// A job measured from more stations than a traverse may hold (205): the lists take them all,
// for the points editor and the field book alike.
TEST_F(CaricaPoligonaleTest, ElenchiOltreLeStazioniDellaPoligonale) {
    db::Transazione transazione(lavoro);
    for (int i = 1; i <= 210; ++i) {
        // Zero padding makes text order match numeric order; unpadded, "S99" would sort after
        // "S210". The row with an empty point name is the station row, and its 1.5 is the height
        // expected below, not the reading's 1.3.
        AggiungiLettura(lavoro, QStringLiteral("S%1").arg(i, 3, 10, QLatin1Char('0')), "", "",
                        {"1.5"});
        AggiungiLettura(lavoro, QStringLiteral("S%1").arg(i, 3, 10, QLatin1Char('0')), "1", "",
                        {"1.3"});
    }
    transazione.Commit();
    const std::vector<StazioneElenco> elenco = ElencoStazioni(lavoro);
    ASSERT_EQ(elenco.size(), 210u);
    EXPECT_EQ(elenco.back(), (StazioneElenco{"S210", "1.5"}));
    const QStringList stazioni = StazioniDaiPuntiBattuti(lavoro);
    ASSERT_EQ(stazioni.size(), 210);
    EXPECT_EQ(stazioni.back(), "S210");
}

// Traverse stations, then isolated vertices, then the station rows of the readings: each name
// once, whatever its case, with the height of its first occurrence; blank names left out.
TEST_F(CaricaPoligonaleTest, ElencoStazioni) {
    AggiungiStazione(lavoro, "s1", {"1.50"});
    AggiungiStazione(lavoro, "", {"1.60"});
    AggiungiStazione(lavoro, "S2", {});
    AggiungiVerticeIsolato(lavoro, "S1", {}, "V1", "1.45", {});
    AggiungiVerticeIsolato(lavoro, "S2", {}, "S1", "1.70", {});
    AggiungiLettura(lavoro, "S1", "", "", {"1.80"});
    AggiungiLettura(lavoro, "S1", "10", "", {"1.30"});
    AggiungiLettura(lavoro, "S10", "", "", {"1.55"});
    AggiungiLettura(lavoro, "A", "", "", {"1.51"});
    // "s1" keeps 1.50 over the later 1.70 and 1.80. A precedes S10 though added after it, yet both
    // follow V1: station rows are sorted only among themselves.
    const std::vector<StazioneElenco> attese{
        {"s1", "1.50"}, {"S2", ""}, {"V1", "1.45"}, {"A", "1.51"}, {"S10", "1.55"}};
    EXPECT_EQ(ElencoStazioni(lavoro), attese);

    AggiungiCoordinata(lavoro, "S2");
    AggiungiCoordinata(lavoro, "S2", "5");
    AggiungiCoordinata(lavoro, "S1");
    AggiungiCoordinata(lavoro, "S1", "7");
    // Sorted by name although S2 was added first; the rows for points 5 and 7 add no further
    // entries.
    EXPECT_EQ(ElencoStazioniCoordinate(lavoro), (QStringList{"S1", "S2"}));
}

} // namespace
} // namespace gravo
