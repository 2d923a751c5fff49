// The text that a box, a list or a look-up shows for a field's value: numbers with the
// locale's decimal separator (15 significant digits, 7 for a Single), dates as dd/mm/yyyy
// (with the time when it is not midnight), yes/no values as "Vero" and "Falso".
#pragma once

#include "app/core/separatori_decimali.h"

#include <QString>
#include <QVariant>

namespace gravo {

// The empty text for Null.
QString TestoCampo(const QVariant& valore, const SeparatoriDecimali& separatori);

} // namespace gravo
