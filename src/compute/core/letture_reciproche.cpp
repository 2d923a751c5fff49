/*
 * Compares the forward and backward readings of one side. RiduciLettura brings each reading to a
 * horizontal distance and a height difference, and ConfrontaReciproche sets the two results
 * against one tolerance. If either reading cannot be reduced, there is no comparison.
 */
#include "compute/core/letture_reciproche.h"

#include "compute/core/misure_rilievo.h"

#include <cmath>

namespace gravo {

std::optional<LetturaRidotta> RiduciLettura(const LetturaLato& lettura, bool modoI) {
    const double prisma = LeggiMisura(lettura.H_Prisma);
    const double distanza = LeggiMisura(lettura.Distanza);
    const double zhDisl = LeggiMisura(lettura.ZhDisl);
    if (!modoI) {
        return LetturaRidotta{distanza, lettura.altezzaStrumento - prisma + zhDisl};
    }
    // A zero angle has a zero tangent, which would be the divisor below.
    if (zhDisl == 0.0) {
        return std::nullopt;
    }
    const double z = Radianti(zhDisl);
    const double orizzontale = distanza * std::sin(z);
    // With distance 100, angle 100 gon, instrument 1.50 and prism 1.60, the height difference is
    // about -0.10.
    return LetturaRidotta{orizzontale,
                          lettura.altezzaStrumento - prisma + orizzontale / std::tan(z)};
}

std::optional<ConfrontoReciproche> ConfrontaReciproche(const LetturaLato& avanti,
                                                       const LetturaLato& indietro, bool modoI,
                                                       float tolleranza) {
    const auto ridottaAvanti = RiduciLettura(avanti, modoI);
    const auto ridottaIndietro = RiduciLettura(indietro, modoI);
    if (!ridottaAvanti || !ridottaIndietro) {
        return std::nullopt;
    }
    ConfrontoReciproche c;
    c.distanzaAvanti = ridottaAvanti->distanza;
    c.distanzaIndietro = ridottaIndietro->distanza;
    // The height differences and their comparison in single precision, as the tolerance is.
    c.dislivelloAvanti = static_cast<float>(ridottaAvanti->dislivello);
    c.dislivelloIndietro = static_cast<float>(ridottaIndietro->dislivello);
    // The two height differences have opposite signs, so their sum is the discrepancy: 2.50 and
    // -2.48 give 0.02.
    c.scartoDislivello = std::fabs(c.dislivelloAvanti + c.dislivelloIndietro);
    c.scartoDistanza = std::fabs(c.distanzaIndietro - c.distanzaAvanti);
    c.dislivelloFuori = c.scartoDislivello > tolleranza;
    // Subtracted in double precision and narrowed only for the test against the float tolerance.
    c.distanzaFuori = static_cast<float>(c.scartoDistanza) > tolleranza;
    return c;
}

} // namespace gravo
