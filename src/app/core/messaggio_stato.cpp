/*
 * Turns a status message into the panel's text and passes it on; an empty message gives the idle
 * text even when occupato is true.
 */
#include "app/core/messaggio_stato.h"

#include "platform/interazione/interazione.h"

namespace gravo {

QString TestoStato(const QString& testo, bool occupato) {
    if (testo.isEmpty())
        return QString::fromLatin1(TestoPronto);
    return occupato ? testo + QString::fromLatin1(SuffissoAttesa) : testo;
}

void MessaggioStato(Interazione& interazione, const QString& testo, bool occupato) {
    interazione.stato(TestoStato(testo, occupato));
}

} // namespace gravo
