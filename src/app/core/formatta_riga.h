// The one formatter of fixed-column lines: every report, listing and export line is a picture
// (a template of the line) filled with a TAB-separated list of values.
//
// Picture, read left to right with one blank appended:
//  - a run starting with "#" or "0" and going on over "-", "+", "0", ".", "#" is a number
//    field: the value is read as a number ("," or "." as decimal point, 0 when it is not a
//    number), written through the run as a digit pattern (Format) with "." as decimal point and
//    right-aligned in the run; a number wider than its run loses its leftmost characters, sign
//    included, as the files of earlier versions were written (or is written whole, see
//    NumeroLargo);
//  - a backslash opens a text field up to the next backslash (or to the end of the picture),
//    both counting in its width: the value left-aligned, cut on the right;
//  - "!" takes the value's first character (a blank for an empty value);
//  - the character right after a number or text field is always copied as it is; every other
//    character is copied as well.
// Trailing blanks of the line are removed. At most 30 values and 30 fields.
#pragma once

#include "platform/errore.h"

#include <QList>
#include <QString>
#include <optional>

namespace gravo {

class Interazione;

struct EsitoRiga {
    QString riga;                 // the empty text after a failure
    std::optional<Errore> errore; // a 31st value or field, a number beyond a double's range
    // Indexes (from 0) of the values whose number was cut on the left to fit its run: such a
    // line holds a wrong number, which an export must refuse to write.
    QList<int> numeriTagliati;

    bool riuscita() const { return !errore.has_value(); }
};

// What becomes of a number wider than its run: its leftmost characters go (lines read back by
// column, and the files of earlier versions), or it is written whole and the rest of the line
// moves right by as much (lines only read by people, where a cut number would be a wrong one).
enum class NumeroLargo { Tagliato, Intero };

EsitoRiga FormattaRiga(const QString& figura, const QString& valori,
                       NumeroLargo largo = NumeroLargo::Tagliato);

// The form the reports use: a failure shows the error box and gives the empty line, which the
// caller writes before going on.
QString FormattaRiga(const QString& figura, const QString& valori, Interazione& interazione,
                     NumeroLargo largo = NumeroLargo::Tagliato);

} // namespace gravo
