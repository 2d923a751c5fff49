// The map subsystem's part of the program state: the zoom history, one for the whole run (the
// fiducial-points and field-book maps share it).
#pragma once

#include "app/core/stato_programma.h"
#include "map/core/storia_zoom_mappa.h"

namespace gravo {

inline StoriaZoomMappa& StoriaZoomDi(StatoProgramma& stato) {
    return stato.Sottosistemi.Di<StoriaZoomMappa>();
}

} // namespace gravo
