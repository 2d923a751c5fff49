/*
 * Ties two entries of the Poligonale menu to their editors: 3 opens the traverse, 4 the isolated
 * vertices. The handlers hold the application by reference and ask it for state and window area
 * when they run, so it must outlive them.
 */
#include "editors/ui/comandi_editor_poligonale.h"

#include "app/core/tabella_comandi.h"
#include "app/ui/applicazione.h"
#include "app/ui/finestra_principale.h"
#include "editors/ui/edit_isolati.h"
#include "editors/ui/edit_polig.h"

namespace gravo {

void RegistraComandiEditorPoligonale(Applicazione& app) {
    TabellaComandi& t = app.comandi();
    t.Registra({Menu::Poligonale, 3}, [&app] {
        ApriEditPolig(app.stato(), app.interazione(), app.finestra().areaFigli());
    });
    t.Registra({Menu::Poligonale, 4}, [&app] {
        ApriEditIsolati(app.stato(), app.interazione(), app.finestra().areaFigli());
    });
}

} // namespace gravo
