/*
 * Edits a station record as three boxes in field order: the constructor fills them from the
 * record, and composing writes them back in the same order.
 */
#include "pregeo/ui/frm_riga1.h"

#include "pregeo/core/campi_editori.h"

#include <QGroupBox>

namespace gravo {

FrmRiga1::FrmRiga1(StatoProgramma& stato, Interazione& interazione, QWidget* parent,
                   const QString& campi)
    : ModuloRiga(stato, interazione, parent, QStringLiteral("Libretto PREGEO - Riga 1"), campi) {
    setObjectName(QStringLiteral("FrmRiga1"));
    QGroupBox* stazione = Cornice(QStringLiteral("Stazione"), 0, 0);
    CasellaInCornice({QStringLiteral("AOL"), 16, QStringLiteral(" Identificativo del punto:")},
                     stazione, 0);
    CasellaInCornice({QStringLiteral("SOL"), 7, QStringLiteral(" H strumentale:")}, stazione, 1);
    CasellaInCornice({QStringLiteral("AOL"), 40, QStringLiteral(" Nota:")},
                     Cornice(QStringLiteral("Nota (max 40 caratteri)"), 1, 0), 0);
    Impagina();
    // An empty text means a new station: the boxes stay blank.
    if (campi.isEmpty())
        return;
    // Boxes count from 0 and record fields from 1, so box `Nota` (2) takes field 3. The
    // enumeration's order must therefore stay that of the record.
    for (int i = Identificativo; i <= Nota; ++i)
        RiempiCasella(i, i + 1);
}

QString FrmRiga1::ComponiCampi() const {
    return UnisciCampi(
               {CampoCasella(Identificativo), CampoCasella(AltezzaStrumento), CampoCasella(Nota)}) +
           Coda(3);
}

} // namespace gravo
