/*
 * Does for the unoriented traverse what VisualizzaPoligonale does for the oriented one: write the
 * listing, then show it.
 */
#include "compute/ui/visualizza_poligonale_non_orientata.h"

#include "app/core/mostra_errore.h"
#include "compute/core/listato_non_orientata.h"
#include "compute/core/testi_non_orientata.h"
#include "platform/errore.h"
#include "print/ui/mostra.h"

#include <QCoreApplication>

namespace gravo {

void VisualizzaPoligonaleNonOrientata(const StatoProgramma& stato, Interazione& interazione,
                                      QWidget* finestra,
                                      std::function<void(QWidget*)> apriTabelle) {
    // Events already waiting, such as repaints, are handled before the computation starts.
    QCoreApplication::processEvents();
    const auto percorso = ScriviListatoPoligonaleNonOrientata(stato, interazione);
    // An empty result ends the command here, before any window opens.
    if (!percorso) {
        return;
    }
    // Only the viewer is guarded; exceptions from writing the listing pass to the caller.
    try {
        Mostra mostra(*percorso, QString::fromUtf8(testi_non_orientata::TitoloVisualizzazione),
                      finestra, std::move(apriTabelle));
        mostra.exec();
    } catch (const std::exception& eccezione) {
        MostraErrore(interazione, ErroreDaEccezione(eccezione));
    }
}

} // namespace gravo
