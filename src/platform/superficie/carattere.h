// The font of a report text as the print primitives set it: name, size in points and the three
// attributes. The device maps the name to a font it has.
#pragma once

#include <QString>

namespace gravo {

struct Carattere {
    // A printer starts in this font until a report sets its own.
    QString nome = QStringLiteral("Arial");
    float dimensione = 10.0f; // points
    bool grassetto = false;
    bool corsivo = false;
    bool sottolineato = false;

    bool operator==(const Carattere&) const = default;
};

} // namespace gravo
