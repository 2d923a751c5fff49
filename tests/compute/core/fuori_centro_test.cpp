/*
 * Checks the reduction of an off-centre tie-in, where the angles are read at a station a short
 * distance from the known point PF and must be turned into an orientation correction. Angles are
 * in gon, 400 to the circle. RiduciFuoriCentro works on one tie-in, fills the results into the
 * same structure and returns false when no solution exists. CalcolaFuoriCentro takes the opening
 * and closing pair and turns that false into an Errore.
 */
#include "compute/core/fuori_centro.h"
#include "platform/errore.h"

#include <gtest/gtest.h>

#include <cmath>

namespace gravo {
namespace {

// PF stays at (1000, 1000), so the trig coordinates alone set the direction and length of the
// PF-trig side.
EstremoFuoriCentro Estremo(double xTrig, double yTrig, double hzPF, double hzTrig,
                           double distanzaPF = 5) {
    EstremoFuoriCentro e;
    e.PF = QStringLiteral("PF01");
    e.Trig = QStringLiteral("T12");
    e.XPF = 1000;
    e.YPF = 1000;
    e.XTrig = xTrig;
    e.YTrig = yTrig;
    e.HzPF = hzPF;
    e.HzTrig = hzTrig;
    e.DistanzaPF = distanzaPF;
    return e;
}

TEST(CalcolaFuoriCentro, EsempioAQuattroDecimali) {
    EstremoFuoriCentro e = Estremo(1100, 1100, 50, 10);
    ASSERT_TRUE(RiduciFuoriCentro(e));
    EXPECT_DOUBLE_EQ(e.DeltaX, 100);
    EXPECT_DOUBLE_EQ(e.DeltaY, 100);
    EXPECT_NEAR(e.AzimutPFTrig, 50.0000, 0.00005);
    EXPECT_NEAR(e.DistanzaPFTrig, 141.4214, 0.00005);
    EXPECT_DOUBLE_EQ(e.DifferenzaHz, 40);
    // Law of sines with the sign reversed: -5 * sin(40 gon) / 141.4214 = -0.020781.
    EXPECT_NEAR(e.SenoAlfa, -0.020781, 0.0000005);
    EXPECT_NEAR(e.Alfa, -1.3231, 0.00005);
    // Beta is the trig reading plus Alfa: 10 - 1.3231 = 8.6769. The correction is the azimuth less
    // Beta: 50 - 8.6769 = 41.3231.
    EXPECT_NEAR(e.Beta, 8.6769, 0.00005);
    EXPECT_NEAR(e.CorrezioneOrientamento, 41.3231, 0.00005);
    EXPECT_DOUBLE_EQ(e.AngoloStazione, 40);
}

// The azimuth PF -> trig in every quadrant and on the axes (X north, Y east), and the folds of
// the angle at the station. An earlier value of the azimuth never survives.
TEST(CalcolaFuoriCentro, QuadrantiEPieghe) {
    // North-east and south-west have the same DeltaY/DeltaX ratio, so only the signs of the deltas
    // tell 50 from 250.
    struct Caso {
        const char* nome;
        double xTrig, yTrig, hzPF, hzTrig;
        double azimut, distanza, differenzaHz, angolo;
    } casi[] = {
        {"nord-est", 1100, 1100, 50, 10, 50, 141.42136, 40, 40},
        {"sud-est", 900, 1100, 50, 10, 150, 141.42136, 40, 40},
        {"sud-ovest", 900, 900, 50, 10, 250, 141.42136, 40, 40},
        {"nord-ovest", 1100, 900, 50, 10, 350, 141.42136, 40, 40},
        {"est: DeltaX 0", 1000, 1100, 50, 10, 100, 100, 40, 40},
        {"ovest: DeltaX 0", 1000, 900, 50, 10, 300, 100, 40, 40},
        {"nord: DeltaY 0", 1100, 1000, 50, 10, 0, 100, 40, 40},
        {"sud: DeltaY 0", 900, 1000, 50, 10, 200, 100, 40, 40},
        {"differenza 380 piegata", 1100, 1100, 390, 10, 50, 141.42136, -20, 20},
        {"differenza -380 non piegata", 1100, 1100, 10, 390, 50, 141.42136, -380, 20},
        {"differenza 200 non piegata", 1100, 1100, 210, 10, 50, 141.42136, 200, 200},
    };
    for (const Caso& c : casi) {
        EstremoFuoriCentro e = Estremo(c.xTrig, c.yTrig, c.hzPF, c.hzTrig);
        e.AzimutPFTrig = 123.4; // what an earlier reduction left
        ASSERT_TRUE(RiduciFuoriCentro(e)) << c.nome;
        EXPECT_NEAR(e.AzimutPFTrig, c.azimut, 0.00001) << c.nome;
        EXPECT_NEAR(e.DistanzaPFTrig, c.distanza, 0.00001) << c.nome;
        EXPECT_DOUBLE_EQ(e.DifferenzaHz, c.differenzaHz) << c.nome;
        EXPECT_DOUBLE_EQ(e.AngoloStazione, c.angolo) << c.nome;
        // The correction turns the circle reading of the trig into the azimuth station -> trig,
        // folded into (-200, 400].
        EXPECT_NEAR(
            std::remainder(e.CorrezioneOrientamento - (e.AzimutPFTrig - e.Alfa - c.hzTrig), 400.0),
            0, 1e-9)
            << c.nome;
        // The remainder above compares modulo 400 and would accept a value a whole turn away;
        // these bounds fix which one is returned.
        EXPECT_GT(e.CorrezioneOrientamento, -200) << c.nome;
        EXPECT_LE(e.CorrezioneOrientamento, 400) << c.nome;
    }
}

TEST(CalcolaFuoriCentro, LettureCheNonConcordanoFermanoIlCalcolo) {
    std::array<EstremoFuoriCentro, 2> estremi{Estremo(1100, 1100, 50, 10),
                                              Estremo(1100, 1100, 110, 10, 200)};
    estremi[1].PF = QStringLiteral("PF02");
    // The readings differ by 100 gon, whose sine is 1, so 200 / 141.42 gives about 1.41 and no
    // arcsine exists.
    EXPECT_FALSE(RiduciFuoriCentro(estremi[1]));
    try {
        CalcolaFuoriCentro(estremi);
        FAIL() << "a tie-in that cannot be reduced must stop the computation";
    } catch (const Errore& e) {
        EXPECT_EQ(e.numero(), 11);
        EXPECT_EQ(e.descrizione(),
                  QStringLiteral("Fuori centro di chiusura (PF PF02, trig T12) non riducibile: "
                                 "le letture non concordano con le coordinate note"));
    }
    // The opening is reduced in place before the closing fails, so its results outlive the
    // exception.
    EXPECT_NEAR(estremi[0].CorrezioneOrientamento, 41.3231, 0.00005); // the opening is reduced
}

} // namespace
} // namespace gravo
