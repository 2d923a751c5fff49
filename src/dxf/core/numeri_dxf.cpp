#include "dxf/core/numeri_dxf.h"

#include "app/core/formatta_riga.h"
#include "app/core/testi_numerici.h"
#include "platform/testo/numeri_runtime.h"

namespace gravo {
namespace {

const QString FiguraFissa = QStringLiteral("######0.000000");

// `decimale` is the value's own decimal text (Str), which fixes the digits that survive.
QString FormaFissaDa(const QString& decimale) {
    const EsitoRiga esito = FormattaRiga(FiguraFissa, decimale.trimmed());
    if (esito.riuscita() && esito.numeriTagliati.isEmpty())
        return esito.riga;
    // The line formatter keeps only the rightmost characters of a number wider than its run,
    // which would drop the sign of -1234567.5 or the leading digits of 12345678.
    return Format(Val(decimale), FiguraFissa, u'.');
}

} // namespace

QString FormaFissa(double valore) {
    return FormaFissaDa(Str(valore));
}

QString FormaFissa(float valore) {
    return FormaFissaDa(Str(valore));
}

QString FormaBreve(float valore) {
    return NormalizzaNumero(Str(valore));
}

} // namespace gravo
