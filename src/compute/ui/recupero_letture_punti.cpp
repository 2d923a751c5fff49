#include "compute/ui/recupero_letture_punti.h"

#include "compute/core/recupero_letture.h"
#include "compute/core/testi_recupero.h"
#include "print/ui/mostra.h"

namespace gravo {

void RecuperoLetturePunti(StatoProgramma& stato, Interazione& interazione, QWidget* finestra) {
    RecuperaLetturePunti(stato, interazione, [finestra](const QString& percorso) {
        Mostra mostra(percorso, QString::fromUtf8(testi_recupero::TitoloRecupero), finestra);
        mostra.exec();
    });
}

} // namespace gravo
