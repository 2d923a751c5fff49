/*
 * Turns a field's value into display text by switching on the type the QVariant holds, once Null
 * has been answered with the empty text. Doubles and floats share one formatter, dates go through
 * TestoData, and the remaining types fall back to Qt's own conversion.
 */
#include "app/core/testo_campo.h"

#include "app/core/testo_data.h"

#include <QDateTime>

namespace gravo {

namespace {

QString TestoNumero(double valore, int cifre, const SeparatoriDecimali& separatori) {
    QString testo = QString::number(valore, 'g', cifre).toUpper();
    if (!separatori.decimale.isNull())
        testo.replace(u'.', separatori.decimale);
    return testo;
}

} // namespace

QString TestoCampo(const QVariant& valore, const SeparatoriDecimali& separatori) {
    if (valore.isNull())
        return {};
    switch (valore.typeId()) {
    case QMetaType::Bool:
        return valore.toBool() ? QStringLiteral("Vero") : QStringLiteral("Falso");
    case QMetaType::Double:
        return TestoNumero(valore.toDouble(), 15, separatori);
    case QMetaType::Float:
        // Seven digits hide the noise of widening: 0.1f becomes 0.10000000149 as a double and
        // still formats as 0.1.
        return TestoNumero(static_cast<double>(valore.toFloat()), 7, separatori);
    case QMetaType::QDateTime:
    case QMetaType::QDate: {
        const QDateTime momento = valore.toDateTime();
        QString testo = TestoData(momento.date());
        if (momento.time() != QTime(0, 0))
            testo += momento.time().toString(QStringLiteral(" HH:mm:ss"));
        return testo;
    }
    // Without this case the default would decode the bytes as text.
    case QMetaType::QByteArray:
        return {};
    default:
        return valore.toString();
    }
}

} // namespace gravo
