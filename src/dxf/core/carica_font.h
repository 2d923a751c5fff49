// Loading of the vector-font files that ship in the program folder, once at start-up:
//  - fontdxf.def: 256 records of 8 bytes; record 1 the font file of the DXF style TESTO,
//    records 2 to 256 the two width values of codes 1 to 255 (little-endian floats);
//  - fontbit.def: a text file of which only the presence of a first item matters;
//  - fontscr.def: 128 records of 400 bytes, one screen glyph per code 1 to 128: the advance
//    (float), the stroke count (int16) and 48 strokes of four int16 (x1, y1, x2, y2).
#pragma once

#include "dxf/core/tabelle_font.h"

#include <QString>
#include <QStringList>

namespace gravo {

inline constexpr auto FileFontDxf = "fontdxf.def";
inline constexpr auto FileFontBit = "fontbit.def";
inline constexpr auto FileFontVideo = "fontscr.def";

// The start of the status text that reports what could not be loaded.
inline constexpr auto TestoAvvisoFont = "Caratteri vettoriali: ";

// Fills `tabelle` from the three files of `cartella`, in this order: fontdxf.def, fontbit.def,
// fontscr.def. A missing or short record file gives zero records for what it lacks; a missing
// or empty fontbit.def ends the loading before the screen font, which then stays empty. Gives
// one Italian note per problem ("manca fontdxf.def", "fontscr.def incompleto"...), none when
// all three files were read whole.
QStringList CaricaFont(const QString& cartella, TabelleFont& tabelle);

// The status text of the notes of CaricaFont; empty when there is none.
QString AvvisoFont(const QStringList& problemi);

} // namespace gravo
