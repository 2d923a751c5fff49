// The checks that a box gets when it is left, by the check kind of its Tag (position 4):
//   "A"  the text is looked up in the table of positions 5-6 and the field of positions 7-8
//        is shown in the box's Ombra label; the box passes when a description is found
//   "C"  as "A" with the key made of the form's code prefix (10 characters) and the text
//        (MaxLength characters), the field of positions 9-10 shown
//   "R"  every character of the text occurs among the allowed ones (Tag from position 5)
//   "D"  a date: "/" inserted at positions 3 and 6 where missing, read as day/month/year and
//        written back as dd/mm/yyyy
// Any other kind passes, and so do the empty text and a text of blanks for every kind.
#pragma once

#include <QString>

namespace gravo {

class ModuloDati;
struct StatoProgramma;

// True when box i passes its check. May rewrite the box's text (a date) and the Ombra label.
// Any failure inside the check (no Ombra label, a table that cannot be read, no date) fails
// the box.
bool ControllaCampo(const StatoProgramma& stato, int casella, ModuloDati& modulo);

// Checks boxes 0 to N in order, ignoring the results: fills the Ombra labels and completes the
// dates of a record just loaded.
void ControllaCampi(const StatoProgramma& stato, int ultimoCampo, ModuloDati& modulo);

// What a box of this Tag accepts, in words, for the status bar when its check refuses a value
// (a refusal's beep alone goes unheard on most desktops): a date, a code of the list, one of the
// allowed characters.
QString TestoAmmesso(const QString& tag);
// What the tolerance boxes accept (their check adds TolleranzaValida to the Tag's).
inline constexpr auto AmmessaTolleranza = "un numero maggiore di 0 (es. 0.03)";
// The status text of a value refused by a box's check.
QString ValoreNonAccettato(const QString& ammesso);

// A tolerance of reciprocal readings as typed: a number ("," or "." as decimal point, blanks
// ignored) above 0. An empty text, a text that is not a number and 0 are refused: a tolerance of
// 0 would fail every reciprocal check.
bool TolleranzaValida(const QString& testo);

// The calculation modes: "I" slope distance and zenith angle, "R" horizontal distance and
// height difference.
inline constexpr auto ModoInclinata = "I";
inline constexpr auto ModoRidotta = "R";

// Whether a mode read back (from the settings file or a job) is one of the two; any other text
// is ignored where it is read, so the computations never run in neither mode.
bool ModoCalcoloValido(const QString& modo);

} // namespace gravo
