/*
 * Binds three entries of the Utilities menu to the functions that open the calculator windows.
 */
#include "calculators/ui/comandi_calcolatori.h"

#include "app/core/id_voce.h"
#include "app/core/tabella_comandi.h"
#include "calculators/ui/gauss.h"
#include "calculators/ui/pothenot.h"
#include "calculators/ui/risoluzione_triangoli.h"

namespace gravo {

void RegistraComandiCalcolatori(TabellaComandi& comandi, StatoProgramma& stato,
                                Interazione& interazione, QWidget* finestra) {
    // The handlers run long after this function returns and hold the state and the interaction by
    // reference, so both must outlive the table's use of them.
    comandi.Registra({Menu::Utilita, 6},
                     [&stato, &interazione, finestra] { ApriGauss(stato, interazione, finestra); });
    comandi.Registra({Menu::Utilita, 7}, [&stato, &interazione, finestra] {
        ApriRisoluzioneTriangoli(stato, interazione, finestra);
    });
    comandi.Registra({Menu::Utilita, 8}, [&stato, &interazione, finestra] {
        ApriPothenot(stato, interazione, finestra);
    });
}

} // namespace gravo
