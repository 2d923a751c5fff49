// The width a text takes in a drawing, for placing texts beside each other.
#pragma once

#include <QString>

namespace gravo {

struct TabelleFont;

// The drawn width, in drawing units, of a TEXT in style TESTO of height `altezza` and width
// factor `fattoreLarghezza`, from the font's width table: the advance of every character but
// the last, plus the width of the last one's own shape. The empty text has width 0. The
// characters are taken by their Windows-1252 code; the sum runs in single precision.
float LarghezzaTestoDXF(const QString& testo, float altezza, float fattoreLarghezza,
                        const TabelleFont& font);

} // namespace gravo
