// What the field-book record editors share without a window: the lists they offer, the
// header's date as the record holds it and as the box shows it, the point's reference to a
// previous deed, the coordinates a point record is written with, and the fields text rebuilt
// from its fields.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace gravo {

// Each field followed by "|".
QString UnisciCampi(const QStringList& campi);

// The professional titles of the header, in the list's order.
QStringList TitoliProfessionali();
// The instrument's precisions of the parameters record: linear (mm) and angular (cc).
QStringList PrecisioniLineari();
QStringList PrecisioniAngolari();

// The types of update: the list's entry and the code the record holds.
struct TipoAggiornamento {
    QString voce;
    QString codice;
};
const std::vector<TipoAggiornamento>& TipiAggiornamento();

// The point's reliability codes: the full list ("01" to "12", then the even codes "20" to
// "88"), the list of a point referred to an approved subdivision (the even codes alone) and the
// altimetric one ("01" to "04").
QStringList AttendibilitaCompleta();
QStringList AttendibilitaRiferimento();
QStringList AttendibilitaAltimetrica();

// The header's date field ddmmyyyy as the date box shows it: "01022024" -> "01/02/2024"
// (characters 1-2, 3-4 and the last four); the empty field stays empty.
QString DataMostrata(const QString& campo);
// The date box's text as the record holds it: read day first and written ddmmyyyy; the empty
// box gives the empty field; a text that is no date gives nothing.
std::optional<QString> DataRecord(const QString& testo);

// The previous-deed reference: the year (4 characters), the protocol, "=", the identifier.
struct RiferimentoAtto {
    QString anno;
    QString protocollo;
    QString identificativo;
};
// Read from a point's field: the first four characters the year; the rest up to "=" the
// protocol and what follows the identifier; without "=" the rest is all protocol.
RiferimentoAtto LeggiRiferimento(const QString& campo);
QString ScriviRiferimento(const RiferimentoAtto& riferimento);

// A planimetric coordinate as the point record holds it: "," read as ".", and a whole number
// given three decimals ("1234" -> "1234.000"), so that an east coordinate always holds the "."
// by which the record reads back as planimetric. An empty text stays empty.
QString CoordinataPunto(const QString& testo);

// The identifier of a type-8 point as the point editor takes it. A fiducial point's is the form
// by which the book's check of measured pairs and PREGEO know it: "PF", the point's two-digit
// number, "/", the sheet's three digits and its annex (a digit or a letter), "/", the
// municipality's code (a letter and three digits), as PF03/0017/X123. Any other point's is
// digits and "-".
bool IdentificativoFiducialeValido(const QString& identificativo);
bool IdentificativoUtenteValido(const QString& identificativo);
inline constexpr auto TestoIdentificativoFiduciale =
    "un identificativo PFnn/fffa/cccc, per esempio PF03/0017/X123";
inline constexpr auto TestoIdentificativoUtente = "un identificativo di sole cifre e \"-\"";

} // namespace gravo
