/*
 * Keeps a fixed row of extents by shifting them one place on each push or pop at the front.
 */
#include "map/core/storia_zoom_mappa.h"

#include <QtGlobal>
#include <algorithm>

namespace gravo {

void StoriaZoomMappa::Aggiungi(const Rettangolo& estensione) {
    // Moving from the back keeps the overlapping entries from being overwritten before they are
    // read.
    std::move_backward(voci_.begin(), voci_.end() - 1, voci_.end());
    voci_.front() = estensione;
}

Rettangolo StoriaZoomMappa::Precedente() {
    const Rettangolo precedente = voci_.front();
    std::move(voci_.begin() + 1, voci_.end(), voci_.begin());
    return precedente;
}

const Rettangolo& StoriaZoomMappa::Posizione(int posizione) const {
    Q_ASSERT(posizione >= 0 && posizione < Posizioni);
    return voci_[static_cast<std::size_t>(posizione)];
}

} // namespace gravo
