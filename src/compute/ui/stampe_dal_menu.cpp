/*
 * Runs the traverse menu's commands that go straight to a result. The two prints record their
 * pages into a job local to the call and preview it only if the recording succeeds. The polar
 * listing is written as a file in a folder made for the command, then opened in the viewer. In
 * each case the hourglass goes off just before the window that waits for the user.
 */
#include "compute/ui/stampe_dal_menu.h"

#include "app/core/cursore_attesa.h"
#include "app/core/mostra_errore.h"
#include "app/core/stato_programma.h"
#include "compute/core/polari.h"
#include "compute/core/stampa_libretto.h"
#include "platform/errore.h"
#include "platform/file/cartella_comando.h"
#include "platform/stampante/stampante_qt.h"
#include "print/core/lavoro_stampa.h"
#include "print/ui/frm_preview.h"
#include "print/ui/mostra.h"

#include <optional>

namespace gravo {

void StampaLibrettoDalMenu(StatoProgramma& stato, Interazione& interazione, QPrinter& stampante,
                           QWidget* finestra) {
    // The job uses this wrapper, so it is declared first and outlives the job.
    StampanteQt stampanteQt(stampante);
    LavoroStampa lavoro(stampanteQt, stato.Separatori);
    if (RegistraLibrettoCampagna(stato, interazione, lavoro)) {
        // The hourglass was for the work; the preview waits for the user.
        CursoreNormale(interazione);
        MostraAnteprima(lavoro, stampanteQt, interazione, finestra, stato.PercorsoLavoro);
    }
    lavoro.FattoreZoom = 0;
}

void StampaPolariDalMenu(StatoProgramma& stato, Interazione& interazione, QPrinter& stampante,
                         QWidget* finestra) {
    StampanteQt stampanteQt(stampante);
    LavoroStampa lavoro(stampanteQt, stato.Separatori);
    // A false result means there is nothing to preview, and the cursor is then left as it is.
    if (RegistraPolari(stato, interazione, lavoro)) {
        CursoreNormale(interazione);
        MostraAnteprima(lavoro, stampanteQt, interazione, finestra, stato.PercorsoLavoro);
    }
    lavoro.FattoreZoom = 0;
}

void VisualizzaPolari(const StatoProgramma& stato, Interazione& interazione, QWidget* finestra,
                      std::function<void(QWidget*)> apriTabelle) {
    // The listing is this command's own and goes with its folder once shown.
    std::optional<CartellaComando> cartella;
    try {
        cartella.emplace();
    } catch (const Errore& errore) {
        MostraErrore(interazione, errore);
        return;
    }
    const auto percorso = ScriviListatoPolari(stato, interazione, cartella->percorso());
    // No path means no listing was produced: the command ends without a viewer, and the folder
    // goes with the return.
    if (!percorso) {
        return;
    }
    // Covers the viewer only; an exception thrown while the listing is written goes on to the
    // caller.
    try {
        CursoreNormale(interazione);
        Mostra mostra(*percorso, QStringLiteral("VISUALIZZAZIONE LETTURE POLARI"), finestra,
                      std::move(apriTabelle));
        mostra.exec();
    } catch (const std::exception& eccezione) {
        MostraErrore(interazione, ErroreDaEccezione(eccezione));
    }
}

} // namespace gravo
