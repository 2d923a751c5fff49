// Window geometry is kept in twips, as the settings file and the forms store it: 1440 twips an
// inch, so 15 twips a screen pixel at 96 dpi (Qt's device-independent pixel).
#pragma once

namespace gravo {

inline constexpr int TwipsPerPixel = 15;

// Nearest whole pixel, halves away from zero: 1000 twips are 67 pixels.
constexpr int PixelDaTwips(int twips) {
    const int mezzo = TwipsPerPixel / 2;
    return twips >= 0 ? (twips + mezzo) / TwipsPerPixel : -((-twips + mezzo) / TwipsPerPixel);
}

constexpr int TwipsDaPixel(int pixel) {
    return pixel * TwipsPerPixel;
}

} // namespace gravo
