// The numbers the calculators read from their boxes. A calculator computes only from boxes
// that hold a number: an empty box or one whose text is not a number is refused before the
// computation, with a hint in the status bar, rather than read as 0.
#pragma once

#include <QString>
#include <optional>

namespace gravo {

// The box's number: blanks removed and the first "," read as the decimal point, then the whole
// text must be a number (sign, digits, one point, an exponent with E or D). None for an empty
// text, anything else, or a number beyond a double's range.
std::optional<double> NumeroCasella(const QString& testo);

// The status-bar hint for a box refused by NumeroCasella, naming the box by its caption.
QString SuggerimentoNumero(const QString& didascalia);

} // namespace gravo
