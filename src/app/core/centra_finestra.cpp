/*
 * Works out a dialog's top-left corner in twips by halving the room left on each axis, then passes
 * it through the clamp that callers can also use on a corner of their own.
 */
#include "app/core/centra_finestra.h"

#include <cmath>

namespace gravo {

namespace {

int Twip(double valore) {
    return static_cast<int>(std::lround(valore));
}

} // namespace

QPoint PosizioneCentrata(float limiteDestro, float limiteBasso, QSize dimensione) {
    const QPoint angolo(Twip(limiteDestro / 2.0 - dimensione.width() / 2.0),
                        Twip(limiteBasso / 2.0 - dimensione.height() / 2.0));
    return DentroLimiti(angolo, limiteDestro, limiteBasso, dimensione);
}

QPoint DentroLimiti(QPoint angolo, float limiteDestro, float limiteBasso, QSize dimensione) {
    int alto = angolo.y();
    int sinistra = angolo.x();
    if (alto + dimensione.height() > limiteBasso)
        alto = Twip(limiteBasso - dimensione.height());
    // Checked after the far edge, so a window larger than the limits starts at 0 and overruns
    // right or bottom: height 5000 in 4000 gives -1000, then 0.
    if (alto < 0)
        alto = 0;
    if (sinistra + dimensione.width() > limiteDestro)
        sinistra = Twip(limiteDestro - dimensione.width());
    if (sinistra < 0)
        sinistra = 0;
    return {sinistra, alto};
}

} // namespace gravo
