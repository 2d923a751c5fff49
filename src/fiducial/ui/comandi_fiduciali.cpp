/*
 * Ties two menu entries to the functions that open the fiducial-point windows. The stored lambdas
 * hold references and plain pointers to the arguments, so these must live as long as the command
 * table can call them.
 */
#include "fiducial/ui/comandi_fiduciali.h"

#include "app/core/tabella_comandi.h"
#include "fiducial/ui/catalogo_fiduciali.h"
#include "fiducial/ui/elenco_pf.h"

namespace gravo {

void RegistraComandiFiduciali(TabellaComandi& comandi, StatoProgramma& stato,
                              Interazione& interazione, QWidget* finestra, MenuPopup* popup,
                              QPrinter& stampante) {
    comandi.Registra({Menu::Pregeo, 1}, [&stato, &interazione, finestra, popup, &stampante] {
        ApriElencoPF(stato, interazione, finestra, popup, &stampante);
    });
    comandi.Registra({Menu::Utilita, 2}, [&stato, &interazione, finestra, &stampante] {
        ApriCatalogoFiduciali(stato, interazione, finestra, &stampante);
    });
}

} // namespace gravo
