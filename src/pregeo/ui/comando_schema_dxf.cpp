/*
 * Joins the workspace's DXF button to the drawing routine: a click collects the parameter boxes
 * and both grids as they stand at that moment, and any standard exception ends in a message.
 */
#include "pregeo/ui/comando_schema_dxf.h"

#include "app/core/mostra_errore.h"
#include "platform/errore.h"
#include "platform/griglia/griglia.h"
#include "pregeo/core/griglia_libretto.h"
#include "pregeo/core/schema_rilievo.h"
#include "pregeo/ui/pregeo8.h"

#include <QPushButton>

namespace gravo {

void ElaboraSchemaDxf(Pregeo8& finestra, StatoProgramma& stato, Interazione& interazione) {
    QStringList dati;
    // The texts go by position, in the order of the window's box enumeration from `Scala` to
    // `DistanzaTesto`; reordering it changes what the drawing routine receives.
    for (int i = Pregeo8::Scala; i <= Pregeo8::DistanzaTesto; ++i)
        dati << finestra.Testo(i);
    DisegnaSchemaRilievo(stato, RigheDelLibretto(finestra.Lavori()->modello()),
                         finestra.CoordPreg()->modello(), dati, interazione);
}

void AttivaElaboraDxf(Pregeo8& finestra, StatoProgramma& stato, Interazione& interazione) {
    QPushButton* pulsante = finestra.Stampa();
    pulsante->setEnabled(true);
    QObject::connect(pulsante, &QPushButton::clicked, &finestra, [&finestra, &stato, &interazione] {
        // Caught here because an exception must not escape from a slot into Qt's event loop.
        try {
            ElaboraSchemaDxf(finestra, stato, interazione);
        } catch (const std::exception& eccezione) {
            ConcludiConErrore(interazione, ErroreDaEccezione(eccezione));
        }
    });
}

} // namespace gravo
