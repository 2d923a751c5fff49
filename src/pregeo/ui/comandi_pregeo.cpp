/*
 * Hooks the field-book workspace into the application: one menu command opens it, and one start-up
 * step cleans the archive if one is open. Both lambdas keep a reference to `app`, which must
 * therefore outlive its registered commands and steps.
 */
#include "pregeo/ui/comandi_pregeo.h"

#include "app/core/tabella_comandi.h"
#include "app/ui/applicazione.h"
#include "app/ui/finestra_principale.h"
#include "platform/errore.h"
#include "pregeo/core/area_lavoro.h"
#include "pregeo/ui/pregeo8.h"

namespace gravo {

void RegistraComandiPregeo(Applicazione& app) {
    app.comandi().Registra({Menu::Pregeo, 0}, [&app] {
        ApriPregeo8(app.stato(), app.interazione(), &app.finestra(), &app.finestra().Zpregeo(),
                    &app.stampante());
    });
    app.AggiungiPassoAvvio([&app] {
        try {
            if (app.stato().DbArchivio)
                TogliArch2(*app.stato().DbArchivio);
        } catch (const Errore&) {
            // As the archive upgrade beside it: retried at the next start.
        }
    });
}

} // namespace gravo
