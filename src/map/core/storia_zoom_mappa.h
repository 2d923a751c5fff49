// The zoom history of the maps: one for the whole run, shared by the fiducial-points map and the
// field-book map, so "Zoom precedente" on one map may bring back an extent pushed on the other.
// Ten extents, position 0 the newest; an entry stays empty until a push reaches it. The history
// is never cleared.
#pragma once

#include "platform/modello_mappa/rettangolo.h"

#include <array>

namespace gravo {

class StoriaZoomMappa {
public:
    static constexpr int Posizioni = 10;

    // The current extent goes to position 0; the others move one place older and the oldest,
    // at position 9, is dropped.
    void Aggiungi(const Rettangolo& estensione);
    // The extent to go back to (empty when nothing was ever pushed there); the others move one
    // place newer. Position 9 keeps its entry, so popping a full history down keeps giving back
    // the oldest extent.
    Rettangolo Precedente();

    const Rettangolo& Posizione(int posizione) const;

private:
    std::array<Rettangolo, Posizioni> voci_{};
};

} // namespace gravo
