/*
 * Records a report as a print job and then shows it in the preview. RegistraEAnteprima provides
 * the printer, the pointer and the status text around a callback that does the recording;
 * StampaGrigliaPF supplies a callback that picks the report by the kind of grid.
 */
#include "fiducial/ui/stampa_griglia_pf.h"

#include "app/core/cursore_attesa.h"
#include "app/core/messaggio_stato.h"
#include "app/core/stato_programma.h"
#include "fiducial/core/stampa_catalogo_pf.h"
#include "platform/stampante/stampante_qt.h"
#include "print/core/lavoro_stampa.h"
#include "print/ui/frm_preview.h"

#include <QDate>
#include <QPrinter>
#include <memory>

namespace gravo {

bool RegistraEAnteprima(StatoProgramma& stato, Interazione& interazione, QPrinter* stampante,
                        QWidget* finestra, const std::function<bool(LavoroStampa&)>& registra) {
    // Declared before the surface and the job so that it is destroyed after them, since the
    // surface is built on this printer.
    std::unique_ptr<QPrinter> predefinita;
    if (!stampante) {
        predefinita = std::make_unique<QPrinter>(QPrinter::HighResolution);
        stampante = predefinita.get();
    }
    StampanteQt superficie(*stampante);
    LavoroStampa lavoro(superficie, stato.Separatori);
    CursoreAttesa(interazione);
    bool registrata = false;
    try {
        registrata = registra(lavoro);
    } catch (...) {
        // The pointer and status text are put back here because the rethrow skips the same steps
        // below.
        CursoreNormale(interazione);
        MessaggioStato(interazione, QString(), false);
        throw;
    }
    CursoreNormale(interazione);
    MessaggioStato(interazione, QString(), false);
    if (!registrata)
        return false;
    MostraAnteprima(lavoro, superficie, interazione, finestra, stato.PercorsoLavoro);
    lavoro.FattoreZoom = 0;
    return true;
}

void StampaGrigliaPF(GrigliaPF tipo, const ModelloGriglia& griglia, StatoProgramma& stato,
                     Interazione& interazione, QPrinter* stampante, QWidget* finestra) {
    RegistraEAnteprima(stato, interazione, stampante, finestra, [&](LavoroStampa& lavoro) {
        if (tipo == GrigliaPF::Misurate)
            StampaMisurate(griglia, lavoro, QDate::currentDate());
        else
            StampaCatalogoPF(griglia, lavoro, QDate::currentDate());
        // Always true, so the preview opens even for a grid without data rows.
        return true;
    });
}

} // namespace gravo
