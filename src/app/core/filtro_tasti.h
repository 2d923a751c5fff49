// What a box does with a typed character, by the type letter of its Tag: Enter moves to the
// next field except in a multi-line box, Backspace always passes, and only the characters that
// the box's kind can hold are taken; a refused key beeps.
#pragma once

#include <QChar>
#include <QString>

namespace gravo {

enum class EsitoTasto {
    Accetta,
    Rifiuta,         // beep, the key is dropped
    CampoSuccessivo, // the key is dropped and the focus moves on, as Tab would move it
};

inline constexpr char16_t CarattereInvio = 13;
inline constexpr char16_t CarattereBackspace = 8;
inline constexpr char16_t CarattereIncolla = 22; // Ctrl+V

// `tipo`: the Tag's type letter (any case); `testo`: the box's whole text before the key;
// `posizione`: where the key's character goes (the caret, or the start of the selection it
// replaces). Dates ("T") take digits and "/"; texts ("A", "M") anything; numbers digits, one
// "-" and, but in whole numbers ("I", "L"), one decimal point; "-" and the decimal point are
// refused when the text already holds one, even in the part that the key would replace, and
// "-" anywhere but at the start, the only place where it can sign the number.
// A number's decimal point is "." or ",", whatever the system's separator: a surveyor types
// the comma of an Italian keyboard as readily as the keypad's point, and a comma dropped would
// join the digits ("0,05" read as 5). A box puts "." in its place (CarattereDigitato).
// The other control characters are the editing shortcuts (Ctrl+A, Ctrl+C, Ctrl+X, Ctrl+Z...):
// they type nothing and pass, so the box acts on them; only the paste's own is refused, since
// a paste goes through FiltraIncolla.
EsitoTasto FiltraTasto(QChar tipo, QChar tasto, const QString& testo, qsizetype posizione);

// The character that a key accepted by FiltraTasto puts into a box: the decimal point "." for
// a "," typed into a number box, the key's own character otherwise.
QChar CarattereDigitato(QChar tipo, QChar tasto);

// A decimal point ("." or ",") typed or pasted into a whole-number box ("I", "L"): refused, and
// said where the user looks, since digits typed after a refusal heard as a beep alone would
// make another number ("-235,5" read as -2355).
bool DecimaleInIntero(QChar tipo, QChar tasto);
inline constexpr auto AmmessoIntero = "un numero intero, senza decimali";

struct EsitoIncolla {
    QString accettato;      // the characters that go in, in order
    bool rifiutati = false; // some were refused: a beep
    bool decimali = false;  // a decimal number refused whole by a whole-number box
};

// A pasted text taken as if its characters were typed one by one over the selection (from
// `inizio`, `lunghezza` characters of `testo`): each passes FiltraTasto against the box's text
// as it reads by then, the first against the whole text, selection included. A one-line box
// takes the first line only (a copied cell ends with its line end); a multi-line one takes
// every line, with LF alone between lines as the box holds them. In a decimal-number box a
// pasted "," is the decimal point ("."), unless the text holds "." as well: its commas then
// group thousands and are dropped as refused. A whole-number box refuses a pasted decimal
// number whole (`decimali`) rather than join its digits. Control characters are refused where
// only some characters pass.
EsitoIncolla FiltraIncolla(QChar tipo, const QString& incollato, const QString& testo, int inizio,
                           int lunghezza);

} // namespace gravo
