#include "compute/ui/comandi_calcolo.h"

#include "app/core/id_voce.h"
#include "app/core/tabella_comandi.h"
#include "compute/ui/recupero_letture_punti.h"
#include "compute/ui/visualizza_poligonale.h"

namespace gravo {

void RegistraComandiCalcolo(TabellaComandi& comandi, StatoProgramma& stato,
                            Interazione& interazione, QWidget* finestra) {
    // The item's prologue opens a job first; the hourglass is the menu's.
    comandi.Registra({Menu::Poligonale, 10}, [&stato, &interazione, finestra] {
        VisualizzaPoligonale(stato, interazione, finestra);
    });
    comandi.Registra({Menu::Grafica, 7}, [&stato, &interazione, finestra] {
        RecuperoLetturePunti(stato, interazione, finestra);
    });
}

} // namespace gravo
