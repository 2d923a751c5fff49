#include "app/core/mostra_errore.h"

#include "app/core/messaggio_stato.h"
#include "platform/errore.h"
#include "platform/interazione/interazione.h"

namespace gravo {

QString TestoErrore(long numero, const QString& descrizione) {
    return QStringLiteral("The following Error occurred:\r\n\r\n") + descrizione +
           QStringLiteral("\r\nNumber: ") + QString::number(numero);
}

void MostraErrore(Interazione& interazione, const Errore& errore) {
    interazione.beep();
    interazione.messaggio(TestoErrore(errore.numero(), errore.descrizione()));
}

void ConcludiConErrore(Interazione& interazione, const Errore& errore) {
    MessaggioStato(interazione, QString(), false);
    interazione.cursoreNormale();
    MostraErrore(interazione, errore);
}

} // namespace gravo
