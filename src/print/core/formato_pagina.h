// The page file of a recorded report: one record a line, fields joined by TAB, field 0 the
// record code. Numbers carry the decimal separator of the user's locale: the same run writes
// and reads them back. Texts may hold neither CR nor LF (each becomes a blank), so a record
// never spans two lines; in the texts of the text records a TAB is kept as the character 27.
#pragma once

#include "app/core/separatori_decimali.h"

#include <QChar>
#include <QString>
#include <cstdint>

namespace gravo {

enum class CodiceRecord : int {
    Intestazione = 0,
    Carattere = 10,
    Dimensione = 11,
    Grassetto = 12,
    Sottolineato = 13,
    Colori = 14,
    Corsivo = 15, // ours: italic changes within a page have no record of the old format
    TestoStile = 20,
    TestoSinistra = 21,
    TestoDestra = 22,
    TestoCentro = 23,
    Numero = 24,
    Riquadro = 30,
    LineaOrizzontale = 31,
    LineaVerticale = 32,
    Immagine = 90,
};

// The records that put something on the page (a page holding none of them is empty).
bool RecordDisegna(CodiceRecord codice);

inline constexpr QChar SostitutoTab = QChar(27);

// A whole number framed by blanks: " 21 ", "-1 ".
QString CampoIntero(std::int32_t valore);
// A single-precision number in the same frame, at most 7 significant digits, the locale's
// separator and no 0 before it: " 240 ", " 3,5 ", " ,35 ", "-2,5 ".
QString CampoNumero(float valore, QChar separatore);
// A text as it is, with CR, LF and TAB (which would split the record) made blanks.
QString CampoTesto(const QString& testo);
// A text of a text record: CR and LF made blanks, every TAB the character 27.
QString CampoTestoProtetto(const QString& testo);
// Back from a text record: every character 27 a TAB.
QString TestoDaCampoProtetto(QString campo);

// Reading a number field, "." or "," as decimal point (the first "," is read as "."; blanks
// are ignored; a text that does not begin with a number reads 0). Raises the overflow error
// beyond single precision.
float LeggiNumero(const QString& campo);
// Reading a field by the locale's rules: its separator is the decimal point, blanks ignored.
double LeggiValoreLocale(const QString& campo, const SeparatoriDecimali& separatori);
// The same narrowed to single precision or rounded to 16 or 32 bits (halves to even); beyond
// their range the overflow error.
float LeggiSingolaLocale(const QString& campo, const SeparatoriDecimali& separatori);
std::int16_t LeggiInteroLocale(const QString& campo, const SeparatoriDecimali& separatori);
std::int32_t LeggiLungoLocale(const QString& campo, const SeparatoriDecimali& separatori);

// Single precision of a value read, with the overflow error beyond its range.
float Singola(double valore);

} // namespace gravo
