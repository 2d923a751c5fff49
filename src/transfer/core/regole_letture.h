// The rules by which every instrument reader stores its values in the readings table
// `Punti_battuti`: the point key, the number rule, the zero stripping of the readers and the
// reduction of a slope reading to horizontal distance and height difference (mode "R").
#pragma once

#include "app/core/schema_lavoro.h"
#include "app/core/testi_numerici.h"

#include <QString>
#include <optional>

namespace gravo {

inline constexpr int LunghezzaNome = 16;        // station and point names, each half of the key
inline constexpr int LunghezzaNumero = 14;      // every survey-number field
inline constexpr int LunghezzaDescrizione = 40; // `Descrizione`

// Every "0" at the start of the text goes: 000120 gives 120, 0.500 gives .500, 000 gives the
// empty text. Inner and trailing zeros stay.
QString TogliZeri(const QString& testo);

// A survey number as it is stored: the first "," made ".", every blank removed; longer than 14
// characters, a plain number loses the zeros in front of its integer digits, then a plain
// decimal is cut to its first 14 characters when its point falls within them; a longer number
// of another form (an exponent, more than 13 digits before the point) is written in plain
// digits rounded to fit, and one that cannot fit ends the import (Errore ErroreArgomento). The
// text is not checked to be a number.
QString NumeroDaArchiviare(const QString& testo);

// `NumeroLeggibile` (app/core/testi_numerici.h) tells whether a survey number read from a
// file is one.

// Whether a fixed-column field of digits is one: once trimmed and its blanks removed, digits
// alone with an optional sign in front (the empty text included). An exponent letter is not a
// digit here: "001e3" in a column of digits is a letter, not a thousand.
bool CifreLeggibili(const QString& testo);

// Ends the import (Errore ErroreArgomento) when `testo`, the value that `nome` names ("la
// distanza", UTF-8), is not a number: a letter in a numeric field is never stored nor read as 0.
void ControllaNumero(const QString& testo, const char* nome);

// A stored or read survey number as a value: normalised as above, then its leading number
// ("." the decimal point); 0 when the text does not begin with one.
double ValoreNumero(const QString& testo);

// The horizontal distance and the height difference of a slope reading (metres), as texts of
// three decimals.
struct MisuraRidotta {
    QString distanza;
    QString dislivello;
};

// Reduces slope distance and zenith angle (gon) with the program's pi. The height difference
// is computed from the horizontal distance as stored, rounded to the millimetre, so that the
// two stored values agree: D = 100, z = 10 gives 15.643 and 98.766. A zenith angle whose
// height difference has no finite value (0 gon) gives nothing.
std::optional<MisuraRidotta> RiduciMisura(const QString& distanza, const QString& zenit,
                                          double piGreco);

} // namespace gravo
