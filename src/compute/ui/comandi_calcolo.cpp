/*
 * Fills the command table with the survey computations: each entry pairs a menu and an item number
 * with a lambda that forwards to the function doing the work. Nothing is computed here. The
 * handlers run after the registration has returned, so what they capture decides what must still
 * be alive when an item is chosen.
 */
#include "compute/ui/comandi_calcolo.h"

#include "app/core/id_voce.h"
#include "app/core/tabella_comandi.h"
#include "compute/core/esporta_listato.h"
#include "compute/ui/dialogo_stampa_poligonale.h"
#include "compute/ui/recupero_letture_punti.h"
#include "compute/ui/stampe_dal_menu.h"
#include "compute/ui/visualizza_poligonale.h"
#include "compute/ui/visualizza_poligonale_non_orientata.h"

namespace gravo {

// stato, interazione and stampante are captured by reference and finestra as a bare pointer, so
// all four must outlive the handlers registered here.
void RegistraComandiCalcolo(TabellaComandi& comandi, StatoProgramma& stato,
                            Interazione& interazione, QWidget* finestra,
                            std::function<void(QWidget*)> apriTabelle, QPrinter& stampante) {
    // The item's prologue opens a job first; the hourglass is the menu's.
    comandi.Registra({Menu::Poligonale, 8}, [&stato, &interazione, &stampante, finestra] {
        StampaLibrettoDalMenu(stato, interazione, stampante, finestra);
    });
    // apriTabelle is a parameter of this function, so the handler keeps a copy; a reference would
    // dangle once the registration returns.
    comandi.Registra({Menu::Poligonale, 18}, [&stato, &interazione, finestra, apriTabelle] {
        VisualizzaPolari(stato, interazione, finestra, apriTabelle);
    });
    comandi.Registra({Menu::Poligonale, 19}, [&stato, &interazione, &stampante, finestra] {
        StampaPolariDalMenu(stato, interazione, stampante, finestra);
    });
    comandi.Registra({Menu::Poligonale, 10}, [&stato, &interazione, finestra, apriTabelle] {
        VisualizzaPoligonale(stato, interazione, finestra, apriTabelle);
    });
    comandi.Registra({Menu::Poligonale, 13}, [&stato, &interazione, finestra, apriTabelle] {
        VisualizzaPoligonaleNonOrientata(stato, interazione, finestra, apriTabelle);
    });
    comandi.Registra({Menu::Poligonale, 11}, [&stato, &interazione, &stampante, finestra] {
        ApriStampaPoligonale(TipoStampaPoligonale::TraFuoriCentro, stato, interazione, stampante,
                             finestra);
    });
    comandi.Registra({Menu::Poligonale, 14}, [&stato, &interazione, &stampante, finestra] {
        ApriStampaPoligonale(TipoStampaPoligonale::NonOrientata, stato, interazione, stampante,
                             finestra);
    });
    // voce is captured by value, so each handler keeps its own number: item 0 calls EsportaListato
    // with 0, item 1 with 1.
    for (const int voce : {0, 1}) {
        comandi.Registra({Menu::Esporta, voce}, [&stato, &interazione, voce] {
            EsportaListato(stato, interazione, voce);
        });
    }
    comandi.Registra({Menu::Grafica, 7}, [&stato, &interazione, finestra, apriTabelle] {
        RecuperoLetturePunti(stato, interazione, finestra, apriTabelle);
    });
}

} // namespace gravo
