#include "app/ui/comandi_applicazione.h"

#include "app/core/comando_esterno.h"
#include "app/core/tabella_comandi.h"
#include "app/ui/applicazione.h"
#include "app/ui/finestra_about.h"
#include "app/ui/finestra_principale.h"
#include "app/ui/imposta_stampante.h"

namespace gravo {

namespace {

void RegistraUtilita(Applicazione& app) {
    TabellaComandi& t = app.comandi();
    StatoProgramma& stato = app.stato();
    t.Registra({Menu::Utilita, 13},
               [&stato] { AvviaComandoEsterno(stato.AttivaCAD, stato.CartellaProgramma); });
    t.Registra({Menu::Utilita, 14},
               [&stato] { AvviaComandoEsterno(stato.AttivaPREGEO, stato.CartellaProgramma); });
}

} // namespace

void RegistraComandiApplicazione(Applicazione& app) {
    TabellaComandi& t = app.comandi();
    FinestraPrincipale& finestra = app.finestra();
    t.Registra({Menu::File, 8}, [&app] { ImpostaStampante(app.stampante(), &app.finestra()); });
    t.Registra({Menu::File, 16}, [&finestra] { finestra.close(); });
    RegistraUtilita(app);
    t.Registra({Menu::Guida, 3}, [&app] {
        FinestraAbout box(app.stato(), QString(), &app.finestra());
        box.exec();
    });
}

} // namespace gravo
