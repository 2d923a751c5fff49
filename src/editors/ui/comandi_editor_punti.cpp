/*
 * Ties four Poligonale entries to two windows, the points editor and the unoriented-station form,
 * each serving either the readings or the coordinates table. The handlers store the table number
 * in the program state just before opening, because the windows are not given it as an argument.
 * The station form is also closed with the job.
 */
#include "editors/ui/comandi_editor_punti.h"

#include "app/core/stato_programma.h"
#include "app/core/tabella_comandi.h"
#include "app/ui/applicazione.h"
#include "app/ui/finestra_principale.h"
#include "editors/core/edit_punti_dati.h"
#include "editors/ui/edit_punti.h"
#include "editors/ui/stazioni_non_orientate.h"

namespace gravo {

void RegistraComandiEditorPunti(Applicazione& app) {
    TabellaComandi& t = app.comandi();
    FinestraPrincipale& finestra = app.finestra();
    finestra.AggiungiChiusuraLavoro([&finestra] { ChiudiStazioniNonOrientate(&finestra); });
    // Makes a handler for one table: `tabella` is captured by value because the parameter is gone
    // by the time the menu entry is chosen.
    const auto punti = [&app](int tabella) {
        return [&app, tabella] {
            app.stato().TabellaSorgente = tabella;
            ApriEditPunti(app.stato(), app.interazione(), &app.finestra().Zpregeo(),
                          app.finestra().areaFigli());
        };
    };
    const auto stazioni = [&app](int tabella) {
        return [&app, tabella] {
            app.stato().TabellaSorgente = tabella;
            ApriStazioniNonOrientate(app.stato(), app.interazione(), &app.finestra());
        };
    };
    t.Registra({Menu::Poligonale, 5}, stazioni(TabellaLetture));
    t.Registra({Menu::Poligonale, 6}, punti(TabellaLetture));
    t.Registra({Menu::Poligonale, 16}, stazioni(TabellaCoordinate));
    t.Registra({Menu::Poligonale, 17}, punti(TabellaCoordinate));
}

} // namespace gravo
