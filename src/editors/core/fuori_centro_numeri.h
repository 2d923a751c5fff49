// How the tie-in editor's boxes meet the table `Fuori_centro`: which boxes hold numbers, what a
// box stores and shows, and what each box accepts before its value may reach the table.
//
// Numbers are stored with "." as decimal point whatever the locale, as every other survey table
// holds them, so that a job reads the same on every machine; they are read accepting "," or ".".
// An empty box stores Null.
#pragma once

#include <QString>
#include <QVariant>

namespace gravo {

// The boxes of the form, box i bound to field i + 1.
inline constexpr int UltimaCasellaFuoriCentro = 10;
inline constexpr int CasellaFoglio = 1;
inline constexpr int CasellaOrientamento = 2;
inline constexpr int CasellaAppoggio = 3;
inline constexpr int PrimaCasellaMisura = 4; // X Trig; the measures run to the last box
inline constexpr int CasellaHzAppoggio = 8;
inline constexpr int CasellaHzOrientamento = 9;
inline constexpr int CasellaDistanza = 10;
// The fields X Trig ... Distanza dal PF are Text(14).
inline constexpr int LunghezzaMisura = 14;

enum class GenereFuoriCentro { Testo, Foglio, Misura };

GenereFuoriCentro GenereCasellaFuoriCentro(int casella);

// The value box `casella` stores: Null for an empty text; the sheet as a whole number; a
// measure as its text with blanks removed, "." as decimal point and "0" before a leading point
// (" 1234,567" stores "1234.567", ".5" stores "0.5"); any other text unchanged.
QVariant ValoreDaCasellaFuoriCentro(int casella, const QString& testo);

// The text box `casella` shows for a stored value: empty for Null; a measure with its first
// "," made "." and blanks removed; any other value as its text.
QString TestoDaCampoFuoriCentro(int casella, const QVariant& valore);

// Whether box `casella` may store `testo`: the sheet empty or a whole number of the Integer
// field (-32768 to 32767); a measure empty or a number ("," or "." as decimal point, blanks
// ignored) whose stored form fits its 14 characters; a text always.
bool CasellaFuoriCentroValida(int casella, const QString& testo);

// What box `casella` accepts, in words, for the status bar when it refuses a value.
QString AmmessoFuoriCentro(int casella);

} // namespace gravo
