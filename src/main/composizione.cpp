/*
 * Wires the subsystems into the application at start-up. ComponiGravo takes the state, the
 * services, the command table and the main window from Applicazione and hands them to one
 * registration function per subsystem. It also queues two start-up steps, which the application
 * holds as callbacks.
 */
#include "main/composizione.h"

#include "app/ui/applicazione.h"
#include "app/ui/finestra_principale.h"
#include "app/ui/vid_arch.h"
#include "calculators/ui/comandi_calcolatori.h"
#include "compute/core/comando_versione3.h"
#include "compute/ui/comandi_calcolo.h"
#include "dxf/core/stato_dxf.h"
#include "dxf/ui/comandi_dxf.h"
#include "editors/ui/comandi_editor_poligonale.h"
#include "editors/ui/comandi_editor_punti.h"
#include "editors/ui/comandi_fuori_centro.h"
#include "fiducial/ui/comandi_fiduciali.h"
#include "platform/file/cartella_comando.h"
#include "pregeo/ui/comandi_pregeo.h"
#include "terrain/ui/comandi_terreno.h"
#include "transfer/core/comandi_trasferimento.h"

namespace gravo {

// Floor by floor, in the order the subsystems were always registered.
void ComponiGravo(Applicazione& app) {
    StatoProgramma& stato = app.stato();
    Interazione& interazione = app.interazione();
    TabellaComandi& comandi = app.comandi();
    FinestraPrincipale* finestra = &app.finestra();
    RegistraComandiTrasferimento(comandi, stato, interazione);
    // The callback opens the archive window over whichever widget the caller passes. Its captures
    // refer to the application's own state and interaction, not to locals of this function, so it
    // stays valid after the return.
    RegistraComandiCalcolo(
        comandi, stato, interazione, finestra,
        [&stato, &interazione](QWidget* sopra) { ApriVidArchLavoro(stato, interazione, sopra); },
        app.stampante());
    RegistraComandiVersione3(comandi, app.lavoro(), stato, interazione);
    RegistraComandiCalcolatori(comandi, stato, interazione, finestra);
    RegistraComandiDxf(comandi, stato, interazione, finestra);
    RegistraComandiTerreno(comandi, stato, interazione, finestra, app.stampante());
    // Receives the address of the main window's popup, so the fiducial windows share that one menu
    // and depend on the main window staying alive.
    RegistraComandiFiduciali(comandi, stato, interazione, finestra, &finestra->Zpregeo(),
                             app.stampante());
    RegistraComandiEditorPoligonale(app);
    RegistraComandiFuoriCentro(app);
    RegistraComandiEditorPunti(app);
    RegistraComandiPregeo(app);
    // Added as a step rather than called here, so the fonts are not loaded while the commands are
    // being registered.
    app.AggiungiPassoAvvio([&stato, &interazione] { CaricaFontProgramma(stato, interazione); });
    // What the commands of a killed copy left under the temporary folder.
    app.AggiungiPassoAvvio([] { RimuoviCartelleComandoAbbandonate(); });
}

} // namespace gravo
