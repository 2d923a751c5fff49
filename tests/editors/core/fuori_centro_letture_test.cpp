#include "editors/core/fuori_centro_letture.h"

#include "support/lavoro_prova.h"

#include "support/stampa_qt.h"

#include <gtest/gtest.h>

namespace gravo {
namespace {

using prova::AggiungiLettura;
using prova::AggiungiStazione;

// A traverse S1 - S2 - S10 whose readings carry the tie-in codes. The readings of S1 and S10
// (the opening and closing stations) sit beside those of S2 and of a station S1X whose name
// starts like S1.
class LettureFuoriCentroTest : public ::testing::Test {
protected:
    explicit LettureFuoriCentroTest(const char* modo = "I") : lavoro(QString::fromLatin1(modo)) {}
    void SetUp() override {
        db::Database& db = *lavoro.stato.DbLavoro;
        for (const char* stazione : {"S1", "S2", "S10"})
            AggiungiStazione(db, QString::fromLatin1(stazione), {"1.5"});
        AggiungiLettura(db, "S1", "", "", {"1.5"});
        AggiungiLettura(db, "S1", "10", "TRIG (OA)", {"1.3", "500", "100", "20.1"});
        AggiungiLettura(db, "S1", "9", "altro trig (oa)", {"1.3", "400", "100", "21.5"});
        AggiungiLettura(db, "S1", "PF1", "pf (aa)", {"1.3", "12.34", "90", "120.25"});
        AggiungiLettura(db, "S1", "Z", "(AA) (OA)", {"1.3", "1", "100", ""});
        AggiungiLettura(db, "S1", "NOTE", "", {"1.3", "1", "100", "2"});
        AggiungiLettura(db, "S1X", "PF9", "(AA)", {"1.3", "99", "100", "99"});
        AggiungiLettura(db, "S2", "T", "(OA) (OC)", {"1.3", "1", "100", "300"});
        AggiungiLettura(db, "S10", "T2", "(OC)", {"1.3", "800", "100", "310.5"});
        AggiungiLettura(db, "S10", "PF2", "pf (ac) nord", {"1.3", "15", "0", "5.5"});
        AggiungiLettura(db, "S10", "PF3", "(ac)", {"1.3", "15", "", ""});
    }
    LettureFuoriCentro Cerca(bool chiusura) {
        return ConsultaOrientamenti(*lavoro.stato.DbLavoro, chiusura, lavoro.stato.ModoCalcolo);
    }
    prova::LavoroProva lavoro;
};

// Mode "I": the distance is the slope distance times the sine of the zenith, with three
// decimals; of two readings coded (OA) the one of point 9 is the last in key order.
TEST_F(LettureFuoriCentroTest, AperturaInModoInclinato) {
    const LettureFuoriCentro l = Cerca(false);
    EXPECT_TRUE(l.poligonaleDefinita);
    EXPECT_EQ(l.hzOrientamento, "21.5");
    EXPECT_EQ(l.hzAppoggio, "120.25");
    EXPECT_EQ(l.distanza, "12.188"); // 12.34 x sin(90 gon); not Z's: it holds an origin code
    EXPECT_TRUE(l.scartate.isEmpty());
}

// The last station and the codes (OC), (AC); a zenith of 0 or a missing one gives no distance,
// a missing azimuth keeps the earlier reading's.
TEST_F(LettureFuoriCentroTest, ChiusuraSullUltimaStazione) {
    const LettureFuoriCentro l = Cerca(true);
    EXPECT_EQ(l.hzOrientamento, "310.5");
    EXPECT_EQ(l.hzAppoggio, "5.5");
    EXPECT_FALSE(l.distanza.has_value());
}

class LettureFuoriCentroRidotteTest : public LettureFuoriCentroTest {
protected:
    LettureFuoriCentroRidotteTest() : LettureFuoriCentroTest("R") {}
};

// Mode "R": the stored distance as it is; a value that a box cannot take is left out, named.
TEST_F(LettureFuoriCentroRidotteTest, DistanzaComeMemorizzata) {
    AggiungiLettura(*lavoro.stato.DbLavoro, "S10", "PF4", "(AC)", {"1.3", "15.000.1", "", "7"});
    const LettureFuoriCentro opening = Cerca(false);
    EXPECT_EQ(opening.distanza, "12.34");
    const LettureFuoriCentro closing = Cerca(true);
    EXPECT_EQ(closing.hzAppoggio, "7");
    EXPECT_EQ(closing.distanza, "15") << "PF3's, the last that a box can take";
    ASSERT_EQ(closing.scartate.size(), 1);
    EXPECT_TRUE(closing.scartate[0].startsWith("Punto PF4: il valore \"15.000.1\""));
}

TEST(LettureFuoriCentro, PoligonaleVuota) {
    prova::LavoroProva lavoro(QStringLiteral("I"));
    AggiungiLettura(*lavoro.stato.DbLavoro, "S1", "10", "(OA)", {"1.3", "1", "100", "20"});
    const LettureFuoriCentro l = ConsultaOrientamenti(*lavoro.stato.DbLavoro, false, "I");
    EXPECT_FALSE(l.poligonaleDefinita);
    EXPECT_FALSE(l.hzOrientamento.has_value());
}

} // namespace
} // namespace gravo
