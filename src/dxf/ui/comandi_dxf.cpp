#include "dxf/ui/comandi_dxf.h"

#include "app/core/id_voce.h"
#include "app/core/stato_programma.h"
#include "app/core/tabella_comandi.h"
#include "dxf/ui/expo_pt.h"

namespace gravo {

void RegistraComandiDxf(TabellaComandi& comandi, StatoProgramma& stato, Interazione& interazione,
                        QWidget* finestra) {
    // The item's prologue opens a job first. The listing export leaves its source set; the
    // coordinates export puts it back to none once the dialog has closed.
    comandi.Registra({Menu::Grafica, 0}, [&stato, &interazione, finestra] {
        stato.TabellaSorgente = TabellaRilievoDxf;
        ApriExpoPT(stato, interazione, finestra);
    });
    comandi.Registra({Menu::Poligonale, 20}, [&stato, &interazione, finestra] {
        stato.TabellaSorgente = TabellaCoordinateDxf;
        ApriExpoPT(stato, interazione, finestra);
        stato.TabellaSorgente = 0;
    });
}

} // namespace gravo
