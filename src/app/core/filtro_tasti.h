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

// `tipo`: the Tag's type letter (any case); `testo`: the box's whole text before the key;
// `posizione`: where the key's character goes (the caret, or the start of the selection it
// replaces). Dates ("T") take digits and "/"; texts ("A", "M") anything; numbers digits, one
// "-" and, but in whole numbers ("I", "L"), one "."; "-" and "." are refused when the text
// already holds one, even in the part that the key would replace, and "-" anywhere but at the
// start, the only place where it can sign the number. Control characters other than Enter and
// Backspace (the paste shortcut among them) are refused where only some characters pass.
EsitoTasto FiltraTasto(QChar tipo, QChar tasto, const QString& testo, qsizetype posizione);

struct EsitoIncolla {
    QString accettato;      // the characters that go in, in order
    bool rifiutati = false; // some were refused: a beep
};

// A pasted text taken as if its characters were typed one by one over the selection (from
// `inizio`, `lunghezza` characters of `testo`): each passes FiltraTasto against the box's text
// as it reads by then, the first against the whole text, selection included. A one-line box
// takes the first line only (a copied cell ends with its line end); a multi-line one takes
// every line, with LF alone between lines as the box holds them.
EsitoIncolla FiltraIncolla(QChar tipo, const QString& incollato, const QString& testo, int inizio,
                           int lunghezza);

} // namespace gravo
