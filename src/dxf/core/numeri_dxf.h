// The two number forms of the DXF files the program writes.
#pragma once

#include <QString>
#include <string>

namespace gravo {

// Coordinates, radii and widths: the value at its precision's digits (7 significant for a
// single, 15 for a double), then six decimals, "." as decimal point, right-aligned in 14
// characters ("   1234.500000", "      0.000000"). A value too wide for the 14 characters is
// written whole and wider, sign and every digit kept: DXF readers take any width.
QString FormaFissa(double valore);
QString FormaFissa(float valore);
template <typename T> QString FormaFissa(T) = delete;
// The same text in bytes, for the writers that put many thousand numbers into a drawing.
std::string FormaFissaAscii(double valore);
std::string FormaFissaAscii(float valore);
template <typename T> std::string FormaFissaAscii(T) = delete;

// The same forms through the line formatter, the definition FormaFissa follows digit for digit:
// for the checks of the quicker composition that a drawing of many thousand points needs.
QString FormaFissaDiRiferimento(double valore);
QString FormaFissaDiRiferimento(float valore);

// Text heights and $LTSCALE: the shortest text at 7 significant digits, without blanks and
// without a zero before the point (".8", "1", "2.5", "1E-05").
QString FormaBreve(float valore);

} // namespace gravo
