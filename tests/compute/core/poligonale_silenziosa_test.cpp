#include "compute/core/poligonale_silenziosa.h"

#include "compute/core/calcola_poligonale.h"
#include "compute/core/lavoro_poligonale_prova.h"
#include "compute/core/lavoro_recupero_prova.h"
#include "platform/interazione/interazione_scritta.h"
#include "support/cartella_prova.h"

#include <gtest/gtest.h>

namespace gravo {
namespace {

using namespace prova;

class PoligonaleSilenziosaTest : public ::testing::Test {
protected:
    PoligonaleSilenziosaTest() : lavoro(CreaLavoroProva(cartella.file("lavoro.mdb"))) {}

    CartellaProva cartella;
    db::Database lavoro;
};

// Station and isolated vertex come back at their true positions.
TEST_F(PoligonaleSilenziosaTest, PosizioniVere) {
    const GeometriaRecupero g;
    ScriviLavoroRecupero(lavoro, g);
    const auto c = CalcolaCoordinateStazioni(lavoro, "I");
    ASSERT_TRUE(c.has_value());
    ASSERT_EQ(c->XStazione.size(), 3u);
    EXPECT_NEAR(c->XStazione[1], g.s.punto.x, 1e-6);
    EXPECT_NEAR(c->YStazione[1], g.s.punto.y, 1e-6);
    EXPECT_NEAR(c->XStazione[2], g.chiusura.pf.x, 1e-6);
    EXPECT_NEAR(c->YStazione[2], g.chiusura.pf.y, 1e-6);
    ASSERT_EQ(c->XIsolato.size(), 1u);
    EXPECT_NEAR(c->XIsolato[0], g.v1.punto.x, 1e-6);
    EXPECT_NEAR(c->YIsolato[0], g.v1.punto.y, 1e-6);
}

// On a traverse that does not close, the station positions are those of the angular
// compensation alone: the opening PF plus the summed partials. The records themselves carry the
// linear compensation, as the listed computation gives them, and the readings of a leg 1 m out
// of tolerance are no reason to stop: nothing is asked of the user.
TEST_F(PoligonaleSilenziosaTest, SoloCompensazioneAngolare) {
    ScriviLavoroPoligonale(lavoro);
    ModificaCampo(lavoro, "Poligonale", 2, "I_Distanza", "188.792");
    const auto c = CalcolaCoordinateStazioni(lavoro, "I");
    ASSERT_TRUE(c.has_value());
    const StatoPoligonale& p = c->poligonale;
    ASSERT_EQ(p.NumStazioni(), 4);
    InterazioneScritta ui; // the listed computation's messages are not this test's business
    const auto elencata = CalcolaPoligonale({lavoro, "I", 0.03f, u',', ui});
    ASSERT_TRUE(elencata.has_value());
    double x = p.FuoriCentro[0].XPF;
    double y = p.FuoriCentro[0].YPF;
    for (int i = 1; i <= 5; ++i) {
        x += p.Stazioni[i].ParzialeX;
        y += p.Stazioni[i].ParzialeY;
        EXPECT_NEAR(c->XStazione[i], x, 1e-9) << i;
        EXPECT_NEAR(c->YStazione[i], y, 1e-9) << i;
        EXPECT_DOUBLE_EQ(p.Stazioni[i].CoordX, elencata->Stazioni[i].CoordX) << i;
        EXPECT_DOUBLE_EQ(p.Stazioni[i].CoordY, elencata->Stazioni[i].CoordY) << i;
    }
    EXPECT_GT(std::fabs(c->XStazione[5] - p.FuoriCentro[1].XPF), 0.05);
    EXPECT_NEAR(p.Stazioni[5].CoordX, p.FuoriCentro[1].XPF, 1e-9);
    ASSERT_EQ(c->XIsolato.size(), 2u);
    for (int j = 0; j < 2; ++j) {
        EXPECT_DOUBLE_EQ(p.Isolati[j].CoordX, elencata->Isolati[j].CoordX) << j;
        // A vertex hangs off its station as the angular compensation leaves it.
        EXPECT_GT(std::fabs(c->XIsolato[j] - p.Isolati[j].CoordX), 1e-4) << j;
    }
}

// Only an opening trig point at X = 0 and Y = 0, or no station, leaves nothing to compute.
TEST_F(PoligonaleSilenziosaTest, TraversaNonCalcolabile) {
    const struct {
        double xTrig;
        double yTrig;
        bool stazioni;
        bool calcolata;
    } casi[] = {{0, 0, true, false},
                {0, 1300, true, true},
                {2400, 0, true, true},
                {2400, 1300, false, false}};
    for (const auto& caso : casi) {
        CartellaProva altra;
        lavoro = CreaLavoroProva(altra.file("lavoro.mdb"));
        GeometriaRecupero g;
        g.apertura.trig.x = caso.xTrig;
        g.apertura.trig.y = caso.yTrig;
        ScriviLavoroRecupero(lavoro, g);
        if (!caso.stazioni) {
            lavoro.Execute("DELETE FROM Poligonale");
        }
        EXPECT_EQ(CalcolaCoordinateStazioni(lavoro, "I").has_value(), caso.calcolata)
            << caso.xTrig << " " << caso.yTrig << " " << caso.stazioni;
    }
}

} // namespace
} // namespace gravo
