// The number rules of the old BASIC runtime that the program's files and listings were written
// with: reading the leading number of a text (Val), rounding to 16- and 32-bit integers (CInt,
// CLng), the plain decimal text of a number (Str) and digit-placeholder patterns (Format).
// Listings and exchange files stored by earlier versions depend on these exact texts.
#pragma once

#include <QChar>
#include <QString>
#include <cstdint>
#include <string>

namespace gravo {

// Raises the runtime's overflow error: number 6, "Overflow".
[[noreturn]] void ErroreOverflow();

// The leading number of a text, "." as decimal point whatever the locale. Blanks, tabs and line
// feeds are skipped anywhere (so "1 234" reads 1234); then an optional sign, digits, a "." and
// more digits, and an optional exponent introduced by E or D. A text that does not begin with
// a number reads 0. A number beyond the range of a double raises the overflow error.
double Val(const QString& testo);

// Rounding to the nearest whole number, a half to the even neighbour (2.5 gives 2, 3.5 gives 4);
// a result outside the 16-bit (CInt) or 32-bit (CLng) range raises the overflow error.
std::int16_t CInt(double valore);
std::int32_t CLng(double valore);

// A positive finite number's significant digits rounded to `significative` (at most 15), as
// Str and Format take them: the digits d0 d1 d2 ... (trailing zeros may be left off) and the
// power of ten of d0.
struct Scientifica {
    std::string cifre;
    int esponente = 0;
};
Scientifica CifreSignificative(double assoluto, int significative);

// The plain decimal text of a number: a leading blank when it is not negative and "-" when it
// is, "." as decimal point, no "0" before the point (0.5 gives " .5"), the shortest text at
// 15 significant digits for a double and 7 for a single; beyond those digits, and below
// 0.0001, the exponent form (" 1E+15", " 1.5E-07").
QString Str(double valore);
QString Str(float valore);
// An integer must say which precision it is written in.
template <typename T> QString Str(T) = delete;

// A number through a digit-placeholder pattern: "0" a digit always shown, "#" a digit shown
// only when significant, the first "." the decimal point (written as `separatore`), any other
// character copied where it stands. The value is taken at 15 significant digits and rounded to
// the pattern's decimals, halves away from zero. Integer digits are never cut; "0" placeholders
// before the point set the least number of integer digits; after the point, decimals are shown
// up to the last "0" and beyond it while they are not all zero. A negative value that keeps a
// non-zero digit gets "-" in front. Examples: (12.3456, "####0.000") gives 12.346, (0.5, "#.##")
// gives .5, (1000, "####.##") gives "1000." (the point always shows).
// Thousands separators, percent and sections (",", "%", ";") are not patterns of this program
// and must not be passed.
QString Format(double valore, const QString& figura, QChar separatore);

} // namespace gravo
