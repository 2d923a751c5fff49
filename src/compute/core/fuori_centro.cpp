/*
 * Solves the triangle station - PF - trig by the sine rule, so that circle readings can be turned
 * into azimuths. CalcolaFuoriCentro hands the two tie-ins to RiduciFuoriCentro, which works in
 * local values and stores the derived fields only once the triangle is solved. Angles are in gon
 * and become radians just for the sines.
 */
#include "compute/core/fuori_centro.h"

#include "compute/core/misure_rilievo.h"
#include "compute/core/testi_poligonale.h"
#include "platform/errore.h"

#include <cmath>

namespace gravo {

namespace {

// The azimuth PF -> trig by quadrant, X north and Y east. A trig point due north or south of
// its PF gives 0 or 200.
double AzimutPFTrig(double deltaX, double deltaY) {
    // deltaX must not be 0 here; the caller replaces it first. With deltaX -100 and deltaY 100, u
    // is -50 and the azimuth 150.
    const double u = Gon(std::atan(deltaY / deltaX));
    double azimut = 0.0;
    if (deltaY > 0 && deltaX > 0) {
        azimut = u;
    } else if (deltaX < 0) {
        azimut = deltaY == 0 ? 200.0 : u + 200.0;
    } else if (deltaY < 0) {
        azimut = u + 400.0;
    }
    return azimut;
}

} // namespace

bool RiduciFuoriCentro(EstremoFuoriCentro& e) {
    const double deltaY = e.YTrig - e.YPF;
    double deltaX = e.XTrig - e.XPF;
    if (deltaX == 0) {
        deltaX = 0.00001; // due east or west: 100 or 300 gon to within a few millionths
    }
    double differenzaHz = e.HzPF - e.HzTrig;
    double azimut = AzimutPFTrig(deltaX, deltaY);
    double distanza = 0.0;
    if (deltaY == 0) {
        distanza = std::fabs(deltaX); // the sine of the azimuth is 0: the distance is |DeltaX|
    } else {
        if (azimut == 0) {
            azimut = 0.00001;
        }
        // deltaY and this sine have the same sign, so the distance comes out positive.
        distanza = deltaY / std::sin(Radianti(azimut));
    }
    if (distanza == 0) {
        distanza = 0.00001;
    }
    if (differenzaHz > 200) {
        differenzaHz -= 400;
    }
    const double senoAlfa = -e.DistanzaPF * std::sin(Radianti(differenzaHz)) / distanza;
    // Written as a negation so that a NaN is refused too; past it the square root is above zero.
    if (!(std::fabs(senoAlfa) < 1.0)) {
        return false;
    }
    const double alfa = Gon(std::atan(senoAlfa / std::sqrt(1 - senoAlfa * senoAlfa)));
    double correzione = azimut - (alfa + e.HzTrig);
    if (correzione > 400) {
        correzione -= 400;
    }
    // Azimuth 50, alfa 5 and reading 300 give -255, brought to 145.
    if (correzione < -200) {
        correzione += 400;
    }
    double angolo = std::fabs(differenzaHz);
    // A difference below -200 was not folded above: -380 gives 380 here, then 20.
    if (angolo > 200) {
        angolo = 400 - angolo;
    }
    // DeltaX is stored as adjusted: 0.00001 where both points have the same X.
    e.DeltaX = deltaX;
    e.DeltaY = deltaY;
    e.DifferenzaHz = differenzaHz;
    e.AzimutPFTrig = azimut;
    e.DistanzaPFTrig = distanza;
    e.SenoAlfa = senoAlfa;
    e.Alfa = alfa;
    e.Beta = alfa + e.HzTrig;
    e.CorrezioneOrientamento = correzione;
    e.AngoloStazione = angolo;
    return true;
}

void CalcolaFuoriCentro(std::array<EstremoFuoriCentro, 2>& estremi) {
    for (int i = 0; i < 2; ++i) {
        EstremoFuoriCentro& e = estremi[static_cast<size_t>(i)];
        if (!RiduciFuoriCentro(e)) {
            const char* quale = i == 0 ? testi_poligonale::Apertura : testi_poligonale::Chiusura;
            throw Errore(testi_poligonale::NumeroNonCalcolabile,
                         QString::fromUtf8(testi_poligonale::FuoriCentroNonRiducibile)
                             .arg(QString::fromUtf8(quale), e.PF, e.Trig));
        }
    }
}

} // namespace gravo
