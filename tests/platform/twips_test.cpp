/*
 * Checks twips to pixels and back at 15 twips to a pixel, and the key codes given for Qt's key
 * constants.
 */
#include "platform/tastiera/codice_tasto.h"
#include "platform/twips.h"

#include <gtest/gtest.h>

namespace gravo {
namespace {

TEST(Twips, PixelPiuViciniMetaLontanoDaZero) {
    struct Caso {
        // 1000 / 15 is 66.67, hence 67; 7 / 15 stays below a half and gives 0.
        int twips, pixel;
    } casi[] = {{0, 0}, {7, 0}, {8, 1}, {15, 1}, {1000, 67}, {-7, 0}, {-8, -1}, {-1000, -67}};
    for (const Caso& c : casi)
        EXPECT_EQ(PixelDaTwips(c.twips), c.pixel) << c.twips;
    EXPECT_EQ(TwipsDaPixel(67), 1005);
    // Whole pixels survive the round trip: -40 becomes -600 twips and comes back.
    EXPECT_EQ(PixelDaTwips(TwipsDaPixel(-40)), -40);
}

TEST(CodiceTasto, CodiciCheLeFinestreControllano) {
    struct Caso {
        int tastoQt, codice;
    } casi[] = {{Qt::Key_Return, 13}, {Qt::Key_Enter, 13},  {Qt::Key_Escape, 27},
                {Qt::Key_Up, 38},     {Qt::Key_Down, 40},   {Qt::Key_F2, 113},
                {Qt::Key_F3, 114},    {Qt::Key_F12, 123},   {Qt::Key_A, 65},
                {Qt::Key_7, 55},      {Qt::Key_Delete, 46}, {Qt::Key_Shift, 0}};
    for (const Caso& c : casi)
        EXPECT_EQ(CodiceTasto(c.tastoQt), c.codice) << c.tastoQt;
}

} // namespace
} // namespace gravo
