/*
 * Keeps a running box around the survey points added to it and widens that box outward to whole
 * hundreds when the drawing values are set.
 */
#include "dxf/core/estensione_disegno.h"

#include "dxf/core/globali_dxf.h"

#include <algorithm>
#include <cmath>

namespace gravo {
namespace {

float CentinaioSotto(float valore) {
    return std::floor(valore / 100.0f) * 100.0f;
}

float CentinaioSopra(float valore) {
    // Adding 1 before the floor keeps the extent from collapsing: a lone point at 1300 gives 1300
    // to 1400.
    return std::floor(valore / 100.0f + 1.0f) * 100.0f;
}

} // namespace

void EstensioneDisegno::Aggiungi(float est, float nord) {
    if (!minEst_) {
        minEst_ = maxEst_ = est;
        minNord_ = maxNord_ = nord;
        return;
    }
    minEst_ = std::min(*minEst_, est);
    maxEst_ = std::max(maxEst_, est);
    minNord_ = std::min(minNord_, nord);
    maxNord_ = std::max(maxNord_, nord);
}

void EstensioneDisegno::Imposta(GlobaliDxf& g) const {
    const float minEst = minEst_.value_or(0.0f);
    g.DxfXMin = CentinaioSotto(minEst);
    g.DxfXMax = CentinaioSopra(maxEst_);
    g.DxfYMin = CentinaioSotto(minNord_);
    g.DxfYMax = CentinaioSopra(maxNord_);
}

} // namespace gravo
