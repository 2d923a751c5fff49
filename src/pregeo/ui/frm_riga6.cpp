/*
 * Edits a one-field record: field 1 fills the only box at opening, and ComponiCampi joins that box
 * with Coda(1), so the field read and the count given to Coda must change together.
 */
#include "pregeo/ui/frm_riga6.h"

#include "pregeo/core/campi_editori.h"

namespace gravo {

FrmRiga6::FrmRiga6(StatoProgramma& stato, Interazione& interazione, QWidget* parent,
                   const QString& campi)
    : ModuloRiga(stato, interazione, parent, QStringLiteral("Libretto PREGEO - Riga 6"), campi) {
    setObjectName(QStringLiteral("FrmRiga6"));
    CasellaInCornice({QStringLiteral("AOL"), 72, QStringLiteral(" Nota:")},
                     Cornice(QStringLiteral("Nota (max 72 caratteri)"), 0, 0), 0);
    Impagina();
    if (!campi.isEmpty())
        RiempiCasella(0, 1);
}

QString FrmRiga6::ComponiCampi() const {
    return UnisciCampi({CampoCasella(0)}) + Coda(1);
}

} // namespace gravo
