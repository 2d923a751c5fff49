// The reading records of the book rewritten into another of their three forms: four fields
// (azimuth and reduced distance), five (azimuth, zenith and slope distance), six (the same and
// the target height). Values are carried as the texts the row has; a reading without a zenith
// takes "100.0000" (a horizontal sight) and one without a target height "0.000"; the reduced
// distance of a five- or six-field reading is computed, slope distance times the sine of the
// zenith (gon), and written with three decimals and "." whatever its width, or left empty
// when the zenith or the distance is missing.
#pragma once

#include "pregeo/core/record_libretto.h"

#include <QList>
#include <QString>
#include <optional>

namespace gravo {

class Interazione;
class ModelloGriglia;
struct SelezioneRighe;

// The form a button of the book's toolbar asks for: "due", "tre", "quattro".
FormaLettura FormaDelPulsante(const QString& chiave);

// The reading's fields text in the form `verso`; nothing when the text is not a reading of
// four, five or six fields.
std::optional<QString> ConvertiLettura(const QString& campi, FormaLettura verso);

// Whether the reading, converted to `verso`, lacks a zenith or distance that the new form
// needs (empty, or no number): the reduced distance is then left empty, the other fields are
// carried as they are.
bool ConversioneSenzaMisure(const QString& campi, FormaLettura verso);

// Whether the conversion loses values the reading holds: its zenith and target height (five
// or six fields to four), or its target height (six to five).
bool ConversionePerdeValori(const QString& campi, FormaLettura verso);

// The reduced distance of a slope distance and a zenith angle (gon), both texts with "," or
// "." and blanks allowed: "###0.000", wider distances whole. Empty when either is empty or no
// number: a missing zenith is not a sight straight up, a missing distance not 0 m.
QString DistanzaRidotta(const QString& zenit, const QString& distanza);

inline constexpr auto DomandaPerdeValori =
    "Le letture selezionate con zenit o altezza mira perderanno questi valori, che non si "
    "potranno recuperare con una nuova conversione. Continuare?";

// The command of the buttons "due", "tre", "quattro" on the selected rows of the book grid:
// the readings of four, five or six fields rewritten in the form asked for; other records kept.
// A conversion that loses values asks first, and No leaves every row as it was. Readings of
// another number of fields are left as they are and named in one message, together with the
// readings converted without a zenith or distance. The readings of `agg` are PREGEO's, and a
// save would not write them: they are left as they were, ask no question and are named in the
// same message. True when rows were rewritten.
bool RiduciLetture(ModelloGriglia& lavori, const SelezioneRighe& selezione, FormaLettura verso,
                   Interazione& interazione);

} // namespace gravo
