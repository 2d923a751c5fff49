/*
 * Turns a caught exception into an Errore and shows it through Interazione. ConcludiConErrore puts
 * back the status and the pointer before the box appears, so the window already looks idle behind
 * it.
 */
#include "app/core/mostra_errore.h"

#include "app/core/messaggio_stato.h"
#include "platform/errore.h"
#include "platform/interazione/interazione.h"

#include <new>

namespace gravo {

QString TestoErrore(long numero, const QString& descrizione) {
    return QStringLiteral("The following Error occurred:\r\n\r\n") + descrizione +
           QStringLiteral("\r\nNumber: ") + QString::number(numero);
}

void MostraErrore(Interazione& interazione, const Errore& errore) {
    interazione.beep();
    interazione.messaggio(TestoErrore(errore.numero(), errore.descrizione()));
}

Errore ErroreDaEccezione(const std::exception& eccezione) {
    // A type derived from Errore matches here too, and is returned as a plain Errore with its
    // number and description.
    if (const auto* errore = dynamic_cast<const Errore*>(&eccezione))
        return *errore;
    if (dynamic_cast<const std::bad_alloc*>(&eccezione))
        return Errore(7, QStringLiteral("Memoria insufficiente: l'operazione è stata interrotta"));
    // Number 0 goes with failures that carry no number of their own.
    return Errore(0, QString::fromLocal8Bit(eccezione.what()));
}

void ConcludiConErrore(Interazione& interazione, const Errore& errore) {
    MessaggioStato(interazione, QString(), false);
    interazione.cursoreNormale();
    MostraErrore(interazione, errore);
}

} // namespace gravo
