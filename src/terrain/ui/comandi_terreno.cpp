/*
 * Ties five items of the Grafica menu to the functions that open the terrain windows. Registering
 * opens nothing: each handler runs its window function when the command table calls it.
 */
#include "terrain/ui/comandi_terreno.h"

#include "app/core/id_voce.h"
#include "app/core/tabella_comandi.h"
#include "terrain/ui/curve_livello.h"
#include "terrain/ui/sezioni.h"
#include "terrain/ui/triangoli.h"
#include "terrain/ui/volumi.h"

namespace gravo {

// The handlers keep references to the state, the interaction and the printer, and a copy of the
// parent pointer, so all four must outlive the handlers stored in the table.
void RegistraComandiTerreno(TabellaComandi& comandi, StatoProgramma& stato,
                            Interazione& interazione, QWidget* finestra, QPrinter& stampante) {
    // The items' prologue opens a job first.
    comandi.Registra({Menu::Grafica, 1}, [&stato, &interazione, finestra] {
        ApriTriangoli(stato, interazione, finestra);
    });
    comandi.Registra({Menu::Grafica, 2}, [&stato, &interazione, finestra] {
        ApriCurveLivello(stato, interazione, finestra);
    });
    comandi.Registra({Menu::Grafica, 3}, [&stato, &interazione, finestra] {
        ApriSezioni(stato, interazione, finestra);
    });
    comandi.Registra({Menu::Grafica, 4}, [&stato, &interazione, finestra] {
        ApriProfiliDiProgetto(stato, interazione, finestra);
    });
    comandi.Registra({Menu::Grafica, 5}, [&stato, &interazione, &stampante, finestra] {
        ApriVolumi(stato, interazione, stampante, finestra);
    });
}

} // namespace gravo
