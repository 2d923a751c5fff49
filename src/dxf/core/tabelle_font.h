// The vector-font tables loaded once at start-up from the font files of the program folder:
// the font and the character widths of the DXF text style, and the stroke font with which the
// terrain model's graphic window writes on screen.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace gravo {

inline constexpr int CodiciFont = 256;        // character codes 0 to 255 (Windows-1252)
inline constexpr int UltimoCodiceVideo = 128; // the screen font has glyphs for codes 1 to 128
inline constexpr int MassimoTratti = 48;      // strokes a screen glyph can hold

// The four coordinates of each stroke of one glyph: [k][s] is coordinate k (x1, y1, x2, y2) of
// stroke s, in hundredths of the text height from the glyph's origin.
using TrattiGlifo = std::array<std::array<std::int16_t, MassimoTratti>, 4>;

// Everything is zero (and the name empty) until the font files are loaded; an entry that no
// record fills stays zero, so code 0 and the codes above 128 of the screen font never draw.
struct TabelleFont {
    TabelleFont() : TrattiFontVideo(UltimoCodiceVideo + 1) {}

    // Font file of the DXF text style TESTO: the file's 8 characters as they stand, NULs and
    // blanks included.
    QString NomeFontDxf;
    // Per code: [0] half the width of the character's own shape, [1] the advance to the next
    // character; both in units of the text height.
    std::array<std::array<float, 2>, CodiciFont> TabellaLarghezzeDxf{};

    // The screen font: advance in units of the text height, number of strokes, strokes.
    std::array<float, CodiciFont> AvanzamentoFontVideo{};
    std::array<std::int16_t, CodiciFont> NumTrattiFontVideo{};
    std::vector<TrattiGlifo> TrattiFontVideo; // codes 0 to 128
};

} // namespace gravo
