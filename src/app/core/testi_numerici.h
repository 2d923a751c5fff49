// Number texts as the user types them, the job stores them, the screen shows them and the
// computations read them. Typed and stored numbers may carry "," or "." as decimal separator;
// the computations read them with "." (Val after NormalizzaNumero).
#pragma once

#include "app/core/separatori_decimali.h"

#include <QString>

namespace gravo {

// The first "," becomes "." and every blank is removed: ready to be read with "." as decimal
// point.
QString NormalizzaNumero(const QString& testo);

// Whether a survey number read from a file is one: once trimmed and normalised as above,
// either empty (the file gives no value) or a number and nothing else: an optional sign,
// digits with at most one ".", at least one digit, and an optional exponent introduced by E
// or D. "12.5", "-.5", "7." and "1E3" are numbers; "ab.345", "50.1x340", "1.2.3", "-" and "."
// are not.
bool NumeroLeggibile(const QString& testo);

// The first alternative separator becomes the locale's one and every blank is removed; "0" is
// put in front of a leading decimal separator (".5" gives "0,5" in an Italian locale).
QString NumeroLocale(const QString& testo, const SeparatoriDecimali& separatori);

// Prepares a typed number for a numeric field of the job: the first alternative separator
// becomes the locale's one and every blank is removed, in place.
void DecimaleLocale(QString& testo, const SeparatoriDecimali& separatori);

// The on-screen form of a number: rounded to four decimals (halves away from zero), "." as
// decimal point, no trailing zero decimals, integer digits grouped by three with blanks
// (1234567.891 shows 1 234 567.891). The sign counts as a character in the grouping, so -123
// shows "- 123". A text that reads 0 (0, abc, the empty text) shows the empty text; a value that
// only rounds to zero shows 0, without sign. Either "," or "." is read as the decimal point.
// A value beyond +-922 337 203 685 477.5807 raises the overflow error.
QString FormattaMigliaiaLocale(const QString& testo);

} // namespace gravo
