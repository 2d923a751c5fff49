/*
 * Centres a dialog on each axis by itself, then limits the result: with a limit of 10000, a width
 * of 4000 gives 3000, while 12000 gives -1000, then -2000, and ends at 0.
 */
#include "app/core/posizione_dialogo.h"

#include <algorithm>

namespace gravo {

PosizioneTwips PosizioneDialogo(float limiteDestro, float limiteBasso, int larghezza, int altezza) {
    const float destro = limiteDestro;
    const float basso = limiteBasso;
    float x = destro / 2 - static_cast<float>(larghezza) / 2;
    float y = basso / 2 - static_cast<float>(altezza) / 2;
    x = std::max(0.0f, std::min(x, destro - static_cast<float>(larghezza)));
    y = std::max(0.0f, std::min(y, basso - static_cast<float>(altezza)));
    return {static_cast<int>(x), static_cast<int>(y)};
}

} // namespace gravo
