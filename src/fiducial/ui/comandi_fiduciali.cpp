#include "fiducial/ui/comandi_fiduciali.h"

#include "app/core/tabella_comandi.h"
#include "fiducial/ui/elenco_pf.h"

namespace gravo {

void RegistraComandiFiduciali(TabellaComandi& comandi, StatoProgramma& stato,
                              Interazione& interazione, QWidget* finestra) {
    comandi.Registra({Menu::Pregeo, 1}, [&stato, &interazione, finestra] {
        ApriElencoPF(stato, interazione, finestra);
    });
}

} // namespace gravo
