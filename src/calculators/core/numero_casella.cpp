/*
 * Turns the text of an entry into a finite number or an empty optional, and words the message
 * asking for one.
 */
#include "calculators/core/numero_casella.h"

#include "app/core/testi_numerici.h"
#include "platform/errore.h"
#include "platform/testo/numeri_runtime.h"

#include <QRegularExpression>
#include <cmath>

namespace gravo {

std::optional<double> NumeroCasella(const QString& testo) {
    // The whole text must be a number: "5.", ".5" and "1D3" pass, while ".", "12 m" and an empty
    // entry do not.
    static const QRegularExpression numero(
        QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([EeDd][+-]?\\d+)?$"));
    const QString normale = NormalizzaNumero(testo).remove(u'\t');
    if (!numero.match(normale).hasMatch())
        return std::nullopt;
    try {
        const double valore = Val(normale);
        if (std::isfinite(valore))
            return valore;
    } catch (const Errore&) {
        // Beyond a double's range: not a number the calculators can use.
    }
    return std::nullopt;
}

QString SuggerimentoNumero(const QString& didascalia) {
    // simplified() joins a caption broken over lines into one.
    return didascalia.simplified() + QStringLiteral(": inserire un numero");
}

} // namespace gravo
