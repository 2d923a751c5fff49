// The decimal separators of the user's locale, fixed at start-up: the one the locale writes
// ("," in Italy) and the other one of "," and ".", which typed numbers may carry as well.
#pragma once

#include <QChar>

class QLocale;

namespace gravo {

struct SeparatoriDecimali {
    QChar decimale;    // SepDecimale
    QChar alternativo; // SepAlternativo
};

// The locale's separator is the second character of 1.5 written in that locale: "," makes
// "," and "."; anything else "." and ",".
SeparatoriDecimali SeparatoriDaLocale(const QLocale& locale);

} // namespace gravo
