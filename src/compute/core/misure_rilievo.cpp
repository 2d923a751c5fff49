/*
 * Holds small stateless conversions for survey numbers, angles and station names, so that the
 * computations calling them treat stored text and gon alike.
 */
#include "compute/core/misure_rilievo.h"

#include "app/core/stato_programma.h"
#include "app/core/testi_numerici.h"
#include "platform/testo/numeri_runtime.h"

namespace gravo {

double LeggiMisura(const QString& testo) {
    return Val(NormalizzaNumero(testo));
}

double Radianti(double gon) {
    return PiGrecoProgramma * gon / 200.0;
}

double Gon(double radianti) {
    return radianti * 200.0 / PiGrecoProgramma;
}

double PiegaAzimut(double azimut) {
    // The fold above 600 comes first: 650 becomes 250 and then 50. A sum of 150 gives 350, 200
    // gives 0 and 600 gives 400.
    if (azimut > 600) {
        azimut -= 400;
    }
    return azimut < 200 ? azimut + 200 : azimut - 200;
}

bool StessoNome(const QString& primo, const QString& secondo) {
    return primo.trimmed().compare(secondo.trimmed(), Qt::CaseInsensitive) == 0;
}

QString SenzaSpaziFinali(const QString& testo) {
    qsizetype fine = testo.size();
    while (fine > 0 && testo[fine - 1] == u' ') {
        --fine;
    }
    return testo.left(fine);
}

QString TestoNumero(double valore) {
    return Str(valore).trimmed();
}

} // namespace gravo
