/*
 * Passes the request to Interazione and turns an Errore into a status reset, an error box and an
 * empty path; exceptions of other types go on to the caller.
 */
#include "app/core/scegli_file.h"

#include "app/core/messaggio_stato.h"
#include "app/core/mostra_errore.h"
#include "platform/errore.h"
#include "platform/interazione/interazione.h"

namespace gravo {

QString ScegliFile(Interazione& interazione, const QString& titolo, const QString& filtro,
                   const QString& cartella, bool salva) {
    try {
        return interazione.scegliFile({titolo, filtro, cartella, salva});
    } catch (const Errore& errore) {
        MessaggioStato(interazione, QString(), false);
        MostraErrore(interazione, errore);
        return {};
    }
}

} // namespace gravo
