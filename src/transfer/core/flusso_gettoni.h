// The token stream of the SCR and FC-2 field recorders: after a 128-byte header, tokens each
// ended by "_". The first character of a token is its code, the rest its value; line ends
// have no meaning and stay inside the token they fall in.
#pragma once

#include <QString>
#include <vector>

namespace gravo {

struct Gettone {
    long long posizione = 0; // byte of the file where the token starts, from 1
    QString testo;           // code and value, without the "_"

    QChar codice() const { return testo.isEmpty() ? QChar() : testo[0]; }
    QString valore() const { return testo.mid(1); }
    // Columns `da` to `a` counted from 1 at the code; columns past the end read as empty.
    QString colonne(int da, int a) const { return testo.mid(da - 1, a - da + 1); }

    bool operator==(const Gettone&) const = default;
};

// The tokens of a file (errors of LeggiFileByte). Characters after the last "_" form no
// token; a file of 128 bytes or less gives none.
std::vector<Gettone> LeggiGettoni(const QString& percorso);

// A number of the measurement tokens: the integer part read as a number (leading zeros and
// blanks dropped, 0 when empty, a "-" kept) and written without blanks, then "." and the
// decimal part copied as it stands. An integer part that is not digits is copied as it
// stands too, so that the store refuses the value as the file gives it rather than a 0.
QString NumeroGettone(const QString& intera, const QString& decimali);

} // namespace gravo
