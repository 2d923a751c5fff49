#include "compute/core/compensa_poligonale.h"

#include <gtest/gtest.h>

#include <numeric>

namespace gravo {
namespace {

// X partials moved onto the PF difference in proportion to their lengths: the examples where
// the traverse runs long and short, a partial of exactly 0 (counted positive), and a traverse
// whose partials nearly cancel, where the sizes alone would push it away from the PF.
TEST(CompensaPoligonale, CompensazioneLineareSuUnAsse) {
    struct Caso {
        const char* nome;
        std::vector<double> parziali, lunghezze;
        double totale; // closing PF less opening PF
        double errore;
        std::vector<double> compensati;
    } casi[] = {
        {"lunga", {60, -10, 50}, {60, 10, 50}, 99.88, 0.12, {59.94, -10.01, 49.95}},
        {"corta", {60, -10, 50}, {60, 10, 50}, 100.12, -0.12, {60.06, -9.99, 50.05}},
        {"parziale nullo", {0, 60, 40}, {20, 60, 20}, 99.9, 0.1, {-0.02, 59.94, 39.98}},
        {"quasi chiusa",
         {60, -10, -49.97},
         {60, 10, 50},
         -0.05,
         0.08,
         {59.96, -10.006666666666667, -50.003333333333333}},
    };
    for (const Caso& c : casi) {
        const double somma = std::accumulate(c.lunghezze.begin(), c.lunghezze.end(), 0.0);
        const CompensazioneAsse asse = CompensaAsse(c.parziali, c.lunghezze, somma, c.totale);
        EXPECT_NEAR(asse.errore, c.errore, 1e-9) << c.nome;
        ASSERT_EQ(asse.compensati.size(), c.compensati.size()) << c.nome;
        for (size_t i = 0; i < c.compensati.size(); ++i) {
            EXPECT_NEAR(asse.compensati[i], c.compensati[i], 1e-9) << c.nome << " lato " << i;
        }
        EXPECT_NEAR(std::accumulate(asse.compensati.begin(), asse.compensati.end(), 0.0), c.totale,
                    1e-9)
            << c.nome;
    }
}

TEST(CompensaPoligonale, Tolleranze) {
    EXPECT_NEAR(TolleranzaAngolare(3), 0.0894, 0.00005);
    EXPECT_DOUBLE_EQ(TolleranzaLineare(100 + 150 + 120 + 30), 1.6);
}

// The carried azimuth just below 400 and the known one just above 0: the error is the small
// one it is, not 399.99.
TEST(CompensaPoligonale, ErroreAngolarePiegato) {
    struct Caso {
        double portato, noto, errore;
    } casi[] = {
        {399.995, 0.005, -0.01},
        {0.005, 399.995, 0.01},
        {150.02, 150.0, 0.02},
        {100.0, 300.0, 200.0}, // the limit stays on the positive side
    };
    for (const Caso& c : casi) {
        StatoPoligonale stato;
        stato.Stazioni.resize(3); // one station
        stato.FuoriCentro[1].HzPF = 0;
        stato.FuoriCentro[1].Beta = 0;
        stato.FuoriCentro[1].AzimutPFTrig = c.noto;
        // With the circle reading 0 on the PF and on the trig direction, the azimuth PF -> trig
        // the traverse carries is the azimuth of its last leg.
        stato.Stazioni[2].AzimutLato = c.portato;
        EXPECT_NEAR(ErroreAngolare(stato), c.errore, 1e-9) << c.portato << " " << c.noto;
    }
}

} // namespace
} // namespace gravo
