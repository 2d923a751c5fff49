/*
 * Has the outcome of the font loading worded by AvvisoFont and shows that text only when it is not
 * empty.
 */
#include "dxf/core/stato_dxf.h"

#include "app/core/messaggio_stato.h"
#include "dxf/core/carica_font.h"

namespace gravo {

void CaricaFontProgramma(StatoProgramma& stato, Interazione& interazione) {
    const QString avviso = AvvisoFont(CaricaFont(stato.CartellaProgramma, FontDi(stato)));
    if (!avviso.isEmpty())
        MessaggioStato(interazione, avviso, false);
}

} // namespace gravo
