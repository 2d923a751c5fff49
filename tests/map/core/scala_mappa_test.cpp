// The map's zoom history and the numbers of its status bar.
#include "map/core/scala_mappa.h"
#include "map/core/storia_zoom_mappa.h"

#include "support/stampa_qt.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace gravo {
namespace {

Rettangolo Larga(double larghezza) {
    return Rettangolo::Da(0, 0, larghezza, larghezza / 2);
}

// Pops give back the pushes newest first; an empty history gives empty extents.
TEST(StoriaZoomMappa, PopGivesBackThePushesNewestFirst) {
    StoriaZoomMappa storia;
    EXPECT_TRUE(storia.Precedente().Vuoto());
    storia.Aggiungi(Larga(100));
    storia.Aggiungi(Larga(200));
    EXPECT_EQ(storia.Precedente(), Larga(200));
    EXPECT_EQ(storia.Precedente(), Larga(100));
    EXPECT_TRUE(storia.Precedente().Vuoto());
}

// Past ten pushes the oldest is dropped; position 9 is never emptied by a pop, so popping the
// full history down keeps giving back the oldest extent kept.
TEST(StoriaZoomMappa, TenEntriesAndTheOldestKeptForever) {
    StoriaZoomMappa storia;
    for (int i = 1; i <= 12; ++i)
        storia.Aggiungi(Larga(i));
    EXPECT_EQ(storia.Posizione(0), Larga(12));
    EXPECT_EQ(storia.Posizione(9), Larga(3));
    for (int i = 12; i >= 3; --i)
        EXPECT_EQ(storia.Precedente(), Larga(i));
    for (int volte = 0; volte < 3; ++volte)
        EXPECT_EQ(storia.Precedente(), Larga(3));
}

// A control 11340 twips wide is 0.2 m: an extent 500 m wide shows 1:2500; asking 1:2000 of it
// gives 400 m about the same centre.
TEST(ScalaMappa, DenominatorAndTheExtentOfAWantedScale) {
    const struct {
        double larghezza;
        int twips;
        double scala;
    } casi[] = {{500, 11340, 2500}, {1000, 56700, 1000}, {500, 0, 0}};
    for (const auto& c : casi)
        EXPECT_DOUBLE_EQ(DenominatoreScala(c.larghezza, c.twips), c.scala) << c.twips;

    const Rettangolo r = EstensionePerScala(Rettangolo::Da(1000, 2000, 1500, 2250), 2000, 2500);
    EXPECT_DOUBLE_EQ(r.Larghezza(), 400);
    EXPECT_DOUBLE_EQ(r.Altezza(), 200);
    EXPECT_EQ(r.Centro(), QPointF(1250, 2125));
    EXPECT_EQ(EstensionePerScala(Larga(10), 500, 0), Larga(10)) << "scale unknown";
}

// The scale in Italian under any system language; the coordinates with the separators the
// program reads from the system.
TEST(ScalaMappa, StatusTextsInTheLocalesSeparators) {
    const QLocale sistema;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(TestoScala(2499.6), " Scala 1:2.500");
    EXPECT_EQ(TestoScala(1234567.2), " Scala 1:1.234.567");
    EXPECT_EQ(TestoScala(500), " Scala 1:500");
    QLocale::setDefault(sistema);

    // Vertical (north) first, then horizontal (east); three decimals, never grouped.
    EXPECT_EQ(TestoPosizione({1523456.78, 5012345.6}, u','), "5012345,600 ; 1523456,780");
    EXPECT_EQ(TestoPosizione({0.5, -12.3456}, u'.'), "-12.346 ; .500");
    EXPECT_EQ(TestoDistanza(60, u','), "  Distanza (m) = 60,000");
    EXPECT_EQ(TestoDistanza(0.0004, u'.'), "  Distanza (m) = .000") << "no digit before the point";
    EXPECT_EQ(VoceScala(ScaleStandard[2]), " 1:2000 ");
}

} // namespace
} // namespace gravo
