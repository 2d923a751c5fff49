/*
 * Joins the record forms to the application through menu commands, a hook that shows the general
 * data and a step run when the job closes.
 */
#include "app/ui/comandi_moduli.h"

#include "app/core/tabella_comandi.h"
#include "app/ui/applicazione.h"
#include "app/ui/dati_generali.h"
#include "app/ui/finestra_principale.h"
#include "app/ui/parametri_operativi.h"
#include "app/ui/relazioni.h"
#include "app/ui/vid_arch.h"

namespace gravo {

void AgganciaDatiGenerali(Applicazione& app) {
    // The main window is asked for only when the hook runs, so the hook can be set before that
    // window exists.
    app.agganciLavoro().MostraDatiGenerali = [&app] {
        ApriDatiGeneraliParametri(app.stato(), app.interazione(), &app.finestra());
    };
}

void RegistraComandiModuli(Applicazione& app) {
    TabellaComandi& t = app.comandi();
    FinestraPrincipale& finestra = app.finestra();
    // ChiudiDatiGenerali searches the direct children of the main window, which is where the
    // Poligonale command puts the modeless form.
    finestra.AggiungiChiusuraLavoro([&finestra] { ChiudiDatiGenerali(&finestra); });
    t.Registra({Menu::File, 9},
               [&app] { ApriVidArchLavoro(app.stato(), app.interazione(), &app.finestra()); });
    t.Registra({Menu::Poligonale, 0},
               [&app] { ApriDatiGenerali(app.stato(), app.interazione(), &app.finestra()); });
    t.Registra({Menu::Utilita, 0},
               [&app] { ApriParametriOperativi(app.stato(), app.interazione(), &app.finestra()); });
    t.Registra({Menu::Utilita, 1},
               [&app] { ApriRelazioni(app.stato(), app.interazione(), &app.finestra()); });
}

} // namespace gravo
