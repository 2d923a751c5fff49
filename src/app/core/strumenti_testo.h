// Small text tools used all over the program: removing blanks, cleaning a value for the files
// that accept only printable ASCII, splitting at a separator, the list of lines a message
// names, and a swap.
#pragma once

#include <QString>
#include <QStringList>
#include <span>
#include <utility>

namespace gravo {

// Removes every blank (the space character; TAB and other white space stay).
void TogliSpazi(QString& testo);

// Every character outside the printable ASCII range 32..126 becomes one blank: control
// characters (TAB, CR, LF) and accented letters alike, since the instruments and exchange
// formats that receive these values read plain ASCII.
QString PulisciTesto(const QString& valore);

// Splits the text at every occurrence of the separator (compared exactly) into `pezzi`
// (replaced). Returns the index of the last piece, that is the number of separators found; the
// text is left holding the last piece. An empty text gives one empty piece and 0; a text ending
// with the separator gives an empty last piece. The separator must not be empty.
int DividiStringa(QString& testo, const QString& separatore, QStringList& pezzi);

// Lines of a file beyond these are counted, not listed: a wrong file must not fill the screen.
inline constexpr qsizetype RigheElencate = 20;

// The lines a message names: "alla riga 3", "alle righe 2, 5", and past RigheElencate
// "alle righe 1, 2, ..., 20 e altre 5" (or "e un'altra"). Each entry is a line's number, followed
// by what the message says of that line when it says something.
QString ElencoRighe(const QStringList& voci);
QString ElencoRighe(std::span<const int> righe);

template <typename T> void Scambia(T& primo, T& secondo) {
    using std::swap;
    swap(primo, secondo);
}

} // namespace gravo
