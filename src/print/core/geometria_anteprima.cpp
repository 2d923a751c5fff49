/*
 * Works out the size and scale of the preview picture and converts between scroll values and
 * positions, from its arguments alone and without any state.
 */
#include "print/core/geometria_anteprima.h"

#include "platform/twips.h"

#include <algorithm>
#include <cmath>

namespace gravo {

namespace {
constexpr double Riempimento = 0.8;
} // namespace

GeometriaAnteprima DimensionaAnteprima(float larghezzaStampante, float altezzaStampante,
                                       double larghezzaFinestra, double altezzaFinestra,
                                       double altezzaBarra, int zoom) {
    // Both sides are divisors further down, the height by way of rapporto.
    Q_ASSERT(larghezzaStampante > 0 && altezzaStampante > 0);
    const double disponibileX = std::max(1.0, Riempimento * larghezzaFinestra);
    const double disponibileY = std::max(1.0, Riempimento * (altezzaFinestra - altezzaBarra));
    const float rapporto = altezzaStampante / larghezzaStampante;
    GeometriaAnteprima g;
    // Tries the full width first and falls back to the full height. A page of 12000 by 16000 in a
    // window of 1000 by 900 with a bar of 100 has 800 by 640 available: the width would need a
    // height of 1067, so the picture becomes 480 by 640.
    g.larghezza = disponibileX;
    g.altezza = rapporto * disponibileX;
    if (g.altezza > disponibileY) {
        g.larghezza = disponibileY / rapporto;
        g.altezza = disponibileY;
    }
    g.FattoreZoom = g.larghezza * TwipsPerPixel / larghezzaStampante;
    // Size and scale grow by the same factor, so drawings still match the picture; above level 1
    // it may exceed the window.
    g.larghezza *= zoom;
    g.altezza *= zoom;
    g.FattoreZoom *= zoom;
    return g;
}

double PosizioneScorrimento(int valore, double posizioneRiposo, double dimensione) {
    // 500 gives the place at rest, 0 moves the edge half the size forward and 1000 half the size
    // back.
    return posizioneRiposo + (0.5 - valore / 1000.0) * dimensione;
}

int ValoreScorrimento(double punto, double lunghezza) {
    if (lunghezza <= 0)
        return 500;
    // A point at 3000 on a side of 12000 gives 250; points off the page stop at the ends of the
    // bar.
    return static_cast<int>(std::nearbyint(std::clamp(punto / lunghezza * 1000.0, 0.0, 1000.0)));
}

} // namespace gravo
