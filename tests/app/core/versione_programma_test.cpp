#include "app/core/posizione_dialogo.h"
#include "app/core/versione_programma.h"

#include <gtest/gtest.h>

namespace gravo {
namespace {

// In Italian, and the job's path as it is: in another case it would name another file.
TEST(AboutBox, TestiDiVersioneEDescrizione) {
    EXPECT_EQ(TestoVersione({9, 0, 14}), "Versione 9.0.14");
    EXPECT_EQ(DescrizioneLavoro("/home/geom/Lavori/Rilievo.MDB", "6.01"),
              "/home/geom/Lavori/Rilievo.MDB - vers.6.01");
    EXPECT_EQ(DescrizioneLavoro("C:\\Lavori\\Vecchio.MDB", ""), "C:\\Lavori\\Vecchio.MDB - vers.4");
    EXPECT_EQ(DescrizioneLavoro("", "6.01"), "");
}

TEST(PosizioneDialogo, CentratoSulleDueLimitiPoiTenutoDentro) {
    struct Caso {
        float destro, basso;
        int larghezza, altezza;
        int x, y;
    } casi[] = {
        {12000, 9000, 5730, 4200, 3135, 2400}, // centred on the window's extent
        {4000, 3000, 5730, 4200, 0, 0},        // larger than the window: at the corner
        {30000, 3000, 6000, 2000, 12000, 500},
    };
    for (const Caso& c : casi) {
        const PosizioneTwips p = PosizioneDialogo(c.destro, c.basso, c.larghezza, c.altezza);
        EXPECT_EQ(p.sinistra, c.x);
        EXPECT_EQ(p.alto, c.y);
    }
}

} // namespace
} // namespace gravo
