/*
 * Finds the separator pair by formatting a sample number.
 */
#include "app/core/separatori_decimali.h"

#include <QLocale>
#include <QString>

namespace gravo {

SeparatoriDecimali SeparatoriDaLocale(const QLocale& locale) {
    const QString unoEMezzo = locale.toString(1.5);
    // The size test keeps the index within the text.
    if (unoEMezzo.size() > 1 && unoEMezzo[1] == u',') {
        return {u',', u'.'};
    }
    return {u'.', u','};
}

} // namespace gravo
