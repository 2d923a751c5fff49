/*
 * Computes the traverse into a listing file and shows that file in the modal text viewer.
 */
#include "compute/ui/visualizza_poligonale.h"

#include "app/core/mostra_errore.h"
#include "compute/core/listato_poligonale.h"
#include "compute/core/testi_poligonale.h"
#include "platform/errore.h"
#include "print/ui/mostra.h"

#include <QCoreApplication>

namespace gravo {

void VisualizzaPoligonale(const StatoProgramma& stato, Interazione& interazione, QWidget* finestra,
                          std::function<void(QWidget*)> apriTabelle) {
    // Lets pending repaints through before the computation keeps the thread busy.
    QCoreApplication::processEvents();
    const auto percorso = ScriviListatoPoligonale(stato, interazione);
    // Without a path there is no listing to show, so the viewer is not opened.
    if (!percorso) {
        return;
    }
    // Exceptions from the viewer end in the error box instead of reaching the menu.
    try {
        Mostra mostra(*percorso, QString::fromUtf8(testi_poligonale::TitoloVisualizzazione),
                      finestra, std::move(apriTabelle));
        mostra.exec();
    } catch (const std::exception& eccezione) {
        MostraErrore(interazione, ErroreDaEccezione(eccezione));
    }
}

} // namespace gravo
