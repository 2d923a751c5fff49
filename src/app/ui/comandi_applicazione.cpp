/*
 * Fills the command table with the handlers of the File, Utilita and Guida menus. Each handler is
 * a lambda that runs later, when its command is called, and holds the application or one of its
 * objects by reference, so these must live as long as the table is used. The repair and the
 * compaction of the archive go through SenzaArchivio, which lets go of the archive before the work
 * and takes it back afterwards.
 */
#include "app/ui/comandi_applicazione.h"

#include "app/core/archivio.h"
#include "app/core/comando_esterno.h"
#include "app/core/fusione_archivio.h"
#include "app/core/gestione_lavoro.h"
#include "app/core/manutenzione_lavoro.h"
#include "app/core/mostra_errore.h"
#include "app/core/tabella_comandi.h"
#include "app/core/versione_programma.h"
#include "app/ui/applicazione.h"
#include "app/ui/finestra_about.h"
#include "app/ui/finestra_principale.h"
#include "app/ui/imposta_stampante.h"
#include "platform/errore.h"

namespace gravo {

namespace {

// The archive is closed while it may be the database chosen, and opened again whatever the
// command did. A program without its archive cannot go on.
void SenzaArchivio(Applicazione& app, void (ManutenzioneLavoro::*comando)()) {
    StatoProgramma& stato = app.stato();
    // The database is closed before the hold is released, so the archive is not open here without
    // being held.
    stato.DbArchivio.reset();
    stato.PresaArchivio.Rilascia();
    try {
        (app.manutenzione().*comando)();
    } catch (const std::exception& eccezione) {
        // The error is shown and stops here, so that the reopening below runs after a failed
        // command too.
        ConcludiConErrore(app.interazione(), ErroreDaEccezione(eccezione));
    }
    try {
        // Without the hold the archive is not opened: DbArchivio stays empty and the program ends.
        if (!app.guardiaArchivio().Prendi(stato, app.interazione())) {
            app.Termina();
            return;
        }
        // Opened as at the start: while it was let go, another account sharing the program
        // folder may have put something else at its name.
        stato.DbArchivio = ApriArchivio(stato.CartellaProgramma);
    } catch (const std::exception& eccezione) {
        // Whichever of the two steps threw, the hold is given back before the message and the end
        // of the program.
        stato.PresaArchivio.Rilascia();
        ConcludiConErrore(app.interazione(), ErroreDaEccezione(eccezione));
        app.Termina();
    }
}

void RegistraFile(Applicazione& app) {
    TabellaComandi& t = app.comandi();
    GestioneLavoro& lavoro = app.lavoro();
    ManutenzioneLavoro& manutenzione = app.manutenzione();
    // Asked once, at registration: when jobs may not be created, number 0 of the menu gets no
    // handler.
    if (lavoro.PuoCreareLavori())
        t.Registra({Menu::File, 0}, [&lavoro] { lavoro.NuovoLavoro(); });
    t.Registra({Menu::File, 1}, [&lavoro] { lavoro.ApriLavoro(); });
    t.Registra({Menu::File, 2}, [&manutenzione] { manutenzione.DuplicaLavoro(); });
    t.Registra({Menu::File, 3}, [&manutenzione] { manutenzione.EliminaLavoro(); });
    t.Registra({Menu::File, 5},
               [&app] { SenzaArchivio(app, &ManutenzioneLavoro::RiparaArchivio); });
    t.Registra({Menu::File, 6},
               [&app] { SenzaArchivio(app, &ManutenzioneLavoro::CompattaArchivio); });
    t.Registra({Menu::File, 8}, [&app] { ImpostaStampante(app.stampante(), &app.finestra()); });
    // The number is captured by value because the loop variable changes and is gone when the
    // command runs. LeggiRecent gets the menu number itself, 11 to 14, not a position counted from
    // 0.
    for (int indice = 11; indice <= 14; ++indice)
        t.Registra({Menu::File, indice}, [&lavoro, indice] { lavoro.LeggiRecent(indice); });
    FinestraPrincipale& finestra = app.finestra();
    t.Registra({Menu::File, 16}, [&finestra] { finestra.close(); });
}

void RegistraUtilita(Applicazione& app) {
    TabellaComandi& t = app.comandi();
    StatoProgramma& stato = app.stato();
    t.Registra({Menu::Utilita, 3},
               [&app] { FondiArchivioPunti(app.stato(), app.interazione(), app.lavoro()); });
    // The state is captured by reference, so the command line is read at each call and a setting
    // changed meanwhile counts.
    t.Registra({Menu::Utilita, 13}, [&stato] {
        AvviaComandoEsterno(stato.AttivaCAD, stato.CartellaProgramma,
                            QString::fromUtf8(ImpostazioneComandoCad));
    });
    t.Registra({Menu::Utilita, 14}, [&stato] {
        AvviaComandoEsterno(stato.AttivaPREGEO, stato.CartellaProgramma,
                            QString::fromUtf8(ImpostazioneComandoPregeo));
    });
}

void MostraAbout(Applicazione& app) {
    const StatoProgramma& stato = app.stato();
    QString versione;
    // Without an open job the version stays empty; the pointer is tested as well because it is
    // dereferenced next.
    if (!stato.PercorsoLavoro.isEmpty() && stato.DbLavoro)
        versione = VersioneFormatoLavoro(*stato.DbLavoro);
    FinestraAbout box(stato, versione, &app.finestra());
    box.exec();
}

} // namespace

// The main window must exist by now, since RegistraFile takes a reference to it.
void RegistraComandiApplicazione(Applicazione& app) {
    RegistraFile(app);
    RegistraUtilita(app);
    app.comandi().Registra({Menu::Guida, 3}, [&app] { MostraAbout(app); });
}

} // namespace gravo
