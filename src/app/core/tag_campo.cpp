/*
 * Extracts a Tag's two-character numbers, as 28 from position 5 of "AOLB2802", and recognises the
 * type letters of number boxes.
 */
#include "app/core/tag_campo.h"

#include "platform/testo/numeri_runtime.h"

namespace gravo {

int TagCampo::Numero(int posizione) const {
    const double valore = Val(testo_.mid(posizione - 1, 2));
    return static_cast<int>(valore);
}

bool TagCampo::Numerico() const {
    return QStringLiteral("SDLIC").contains(Tipo());
}

} // namespace gravo
