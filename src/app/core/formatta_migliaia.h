// The form in which a record form shows a stored number: four decimals at most, "." as
// decimal point, the integer digits grouped by three with blanks.
#pragma once

#include <QString>

namespace gravo {

// Rewrites the text in place. 1234567.891 shows 1 234 567.891, 0.5 shows .5 (no "0" before the
// point), -1234.5 shows -1 234.5 and -123 shows "- 123" (the sign counts as a character in the
// grouping). Either "," or "." is read as the decimal point. A text that reads 0 (a stored 0,
// the empty text, a text that is no number) is left as it is; a value that only rounds to zero
// shows 0. A value beyond +-922 337 203 685 477.5807 is shown with "." as decimal point and
// without grouping.
void FormattaMigliaia(QString& testo);

} // namespace gravo
