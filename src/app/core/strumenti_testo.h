// Small text tools used all over the program: removing blanks, cleaning a value for the files
// that accept only printable ASCII, splitting at a separator, and a swap.
#pragma once

#include <QString>
#include <QStringList>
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

template <typename T> void Scambia(T& primo, T& secondo) {
    using std::swap;
    swap(primo, secondo);
}

} // namespace gravo
