#include "compute/ui/comandi_calcolo.h"

#include "app/core/id_voce.h"
#include "app/core/tabella_comandi.h"
#include "compute/ui/visualizza_poligonale.h"

namespace gravo {

void RegistraComandiCalcolo(TabellaComandi& comandi, StatoProgramma& stato,
                            Interazione& interazione, QWidget* finestra,
                            std::function<void(QWidget*)> apriTabelle) {
    // The item's prologue opens a job first; the hourglass is the menu's.
    comandi.Registra({Menu::Poligonale, 10}, [&stato, &interazione, finestra, apriTabelle] {
        VisualizzaPoligonale(stato, interazione, finestra, apriTabelle);
    });
}

} // namespace gravo
