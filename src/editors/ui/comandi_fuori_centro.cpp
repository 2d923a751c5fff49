/*
 * Ties Poligonale entry 2 to the tie-in editor and has that editor closed with the job. Both
 * handlers keep references, so the application and its main window must outlive them.
 */
#include "editors/ui/comandi_fuori_centro.h"

#include "app/core/tabella_comandi.h"
#include "app/ui/applicazione.h"
#include "app/ui/finestra_principale.h"
#include "app/ui/menu_popup.h"
#include "editors/ui/fuori_centro_modulo.h"

namespace gravo {

void RegistraComandiFuoriCentro(Applicazione& app) {
    FinestraPrincipale& finestra = app.finestra();
    finestra.AggiungiChiusuraLavoro([&finestra] { ChiudiFuoriCentro(&finestra); });
    app.comandi().Registra({Menu::Poligonale, 2}, [&app] {
        ApriFuoriCentro(app.stato(), app.interazione(), &app.finestra(), &app.finestra().Zpregeo());
    });
}

} // namespace gravo
