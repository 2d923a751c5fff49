/*
 * Runs the recovery of point readings and lends it a callback that shows the report in the text
 * viewer.
 */
#include "compute/ui/recupero_letture_punti.h"

#include "compute/core/recupero_letture.h"
#include "compute/core/testi_recupero.h"
#include "print/ui/mostra.h"

namespace gravo {

void RecuperoLetturePunti(StatoProgramma& stato, Interazione& interazione, QWidget* finestra,
                          std::function<void(QWidget*)> apriTabelle) {
    // The callback borrows apriTabelle by reference, so it must not be kept after this call
    // returns.
    RecuperaLetturePunti(stato, interazione, [finestra, &apriTabelle](const QString& percorso) {
        Mostra mostra(percorso, QString::fromUtf8(testi_recupero::TitoloRecupero), finestra,
                      apriTabelle);
        mostra.exec();
    });
}

} // namespace gravo
