/*
 * Evaluates truncated series that carry a point from geographic to plane coordinates and back, for
 * two projections, plus a polynomial shift between the two geographic systems. Each inverse first
 * finds the latitude of the point's foot on the reference meridian, then moves off it by powers of
 * the distance across. The curvature radii feed both projections, with the ellipsoid passed in as
 * the argument that tells them apart. No function keeps state, so the order of calls is the
 * caller's matter.
 */
#include "calculators/core/formule_proiezione.h"

#include <cmath>

namespace gravo::proiezione {

namespace {

// Helmert's series of the scaled International meridian arc; C and D were stored in single
// precision and keep that rounding.
constexpr double ArcoA = 6365107.438;
constexpr double ArcoB = 16100.592;
constexpr float ArcoC = 16.9694f;
constexpr float ArcoD = 0.0223f;

// Footpoint series in degrees (3n/2 - 27n^3/32, 21n^2/16 - 55n^4/32, 151n^3/96).
constexpr double PiedeF2 = 0.1449300713;
constexpr double PiedeF4 = 0.0002138508;
constexpr float PiedeF6 = 4.322E-07f;

double Quadrato(double v) {
    return v * v;
}

// Nothing is rounded before the split: 41.51 gives 41 degrees, 30 minutes (from 30.6) and about 36
// seconds. floor goes downwards, so the split suits angles of zero or more, and the longitude is
// passed as an absolute value.
AngoloGMS Scomponi(double gradiDecimali) {
    const double gradi = std::floor(gradiDecimali);
    const double minuti = (gradiDecimali - gradi) * 60.0;
    const double primi = std::floor(minuti);
    return {static_cast<float>(gradi), static_cast<float>(primi),
            static_cast<float>((minuti - primi) * 60.0)};
}

} // namespace

double FalsaOrigineEst(Fuso fuso) {
    return fuso == Fuso::Ovest ? 1500000.0 : 2520000.0;
}

// In radians: -3°27'08.4" and +2°32'51.6" from Monte Mario, which are the meridians 9° and 15°
// east of Greenwich.
double MeridianoCentrale(Fuso fuso) {
    return fuso == Fuso::Ovest ? -0.0602545835 : 0.0444651716;
}

// About 41°55'24.4" for Ge and 38°15'53" for Cast, the latitudes from which CorrezioneDatum
// measures its differences.
double LatitudineRiferimento(Orientamento orientamento) {
    return orientamento == Orientamento::Ge ? 0.7317021345 : 0.667845259;
}

// About 3°31'51.1" for Ge and 3°04'05.9" for Cast.
double ScartoLongitudine(Orientamento orientamento) {
    return orientamento == Orientamento::Ge ? 0.0616253021 : 0.0535521556;
}

double RadiantiDaGMS(float gradi, float primi, float secondi) {
    return (static_cast<double>(gradi) + static_cast<double>(primi) / 60.0 +
            static_cast<double>(secondi) / 3600.0) /
           Rho;
}

LatLongGMS GMSDaRadianti(double latitudine, double longitudine) {
    LatLongGMS gms;
    gms.latitudine = Scomponi(latitudine * Rho);
    gms.longitudine = Scomponi(std::fabs(longitudine) * Rho);
    gms.longitudineNegativa = longitudine < 0.0;
    // -3.5° becomes degrees -3 and minutes 30. For -0.5° the degrees become a negative zero, which
    // compares equal to 0, so the flag is what tells the caller the sign.
    if (gms.longitudineNegativa)
        gms.longitudine.gradi = -gms.longitudine.gradi;
    return gms;
}

// GaussDiretta unpacks the result by position as s, c, t, so the order of the members matters.
FunzioniLat FunzioniLatitudine(double latitudine) {
    return {std::sin(latitudine), std::cos(latitudine), std::tan(latitudine)};
}

// On the equator w is 1, so for Bessel rn is the semi-major axis, 6377397.15, and rm is a(1 - e2),
// about 6334832. With the scaled ellipsoid the radii already contain the scale.
Raggi RaggiCurvatura(double latitudine, const Ellissoide& ellissoide) {
    const double w = std::sqrt(1.0 - ellissoide.e2 * Quadrato(std::sin(latitudine)));
    return {w, ellissoide.a / w, ellissoide.a * (1.0 - ellissoide.e2) / (w * w * w)};
}

double ArcoMeridiano(double latitudine) {
    // 2 sin cos stands for the sine of twice the latitude, so the terms run over the multiples 2,
    // 4 and 6 with alternating signs.
    return ArcoA * latitudine - 2.0 * ArcoB * std::sin(latitudine) * std::cos(latitudine) +
           static_cast<double>(ArcoC) * std::sin(4.0 * latitudine) -
           static_cast<double>(ArcoD) * std::sin(6.0 * latitudine);
}

double LatitudinePiede(double nord) {
    // mu is the latitude the arc would have if its length grew evenly. For a northing of 4650000
    // it is about 41.857°, and the series adds about 0.144° to give 42.001°. The series is in
    // degrees, hence the division by Rho before it is added to radians.
    const double mu = nord / ArcoA;
    return mu + (PiedeF2 * 2.0 * std::sin(mu) * std::cos(mu) + PiedeF4 * std::sin(4.0 * mu) +
                 static_cast<double>(PiedeF6) * std::sin(6.0 * mu)) /
                    Rho;
}

Geografiche GaussInversa(double nord, double est, Fuso fuso) {
    // Distance from the zone's central meridian. The latitude uses even powers of it and the
    // longitude odd ones, so points equally far east and west get the same latitude. With x at 0
    // the result is the foot latitude on the central meridian.
    const double x = est - FalsaOrigineEst(fuso);
    const double fi1 = LatitudinePiede(nord);
    const double t = std::tan(fi1);
    const double c = std::cos(fi1);
    const double t2 = t * t;
    const double eta2 = InternazionaleScalato.e2secondo * c * c;
    const double eta4 = eta2 * eta2;
    const double rn = RaggiCurvatura(fi1, InternazionaleScalato).rn;
    const double latitudine =
        fi1 - (1.0 + eta2) * t * x * x / (2.0 * rn * rn) +
        t * std::pow(x, 4) *
            (5.0 + 3.0 * t2 + 6.0 * eta2 - 6.0 * eta2 * t2 - 3.0 * eta4 - 9.0 * eta4 * t2) /
            (24.0 * std::pow(rn, 4));
    const double u = x / rn;
    const double longitudine =
        u / c - std::pow(u, 3) * (1.0 + 2.0 * t2 + eta2) / (6.0 * c) + MeridianoCentrale(fuso) +
        std::pow(u, 5) * (5.0 + 28.0 * t2 + 24.0 * t2 * t2 + 6.0 * eta2 + 8.0 * eta2 * t2) /
            (120.0 * c);
    return {latitudine, longitudine};
}

Piane GaussDiretta(double latitudine, double longitudine, Fuso fuso) {
    const auto [s, c, t] = FunzioniLatitudine(latitudine);
    const double t2 = t * t;
    const double eta2 = InternazionaleScalato.e2secondo * c * c;
    const double rn = RaggiCurvatura(latitudine, InternazionaleScalato).rn;
    // Longitude from the central meridian. When it is 0 the northing is the bare meridian arc and
    // the easting is the false origin, 1500000 or 2520000.
    const double l = longitudine - MeridianoCentrale(fuso);
    const double c3 = c * c * c;
    const double nord =
        ArcoMeridiano(latitudine) + rn * s * c * l * l / 2.0 +
        rn * s * c3 * (5.0 - t2 + 9.0 * eta2 + 4.0 * eta2 * eta2) * std::pow(l, 4) / 24.0;
    // The fifth-order term was kept in single precision.
    const auto quinto = static_cast<float>(
        rn * std::pow(c, 5) * (5.0 - 18.0 * t2 + t2 * t2 + 14.0 * eta2 - 58.0 * t2 * eta2) *
        std::pow(l, 5) / 120.0);
    const double est = rn * c * l + FalsaOrigineEst(fuso) +
                       rn * c3 * (1.0 - t2 + eta2) * std::pow(l, 3) / 6.0 +
                       static_cast<double>(quinto);
    return {nord, est};
}

Piane CassiniDiretta(double latitudine, double longitudine, double latitudineOrigine,
                     double longitudineOrigine) {
    const double l = longitudine - longitudineOrigine;
    const double l2 = l * l;
    const Raggi r = RaggiCurvatura(latitudine, Bessel);
    const double s = std::sin(latitudine);
    const double c = std::cos(latitudine);
    // Latitude of the foot of the perpendicular dropped on the origin's meridian.
    const double piede = latitudine + (r.rn / (4.0 * r.rm)) * l2 * 2.0 * s * c *
                                          (1.0 - l2 / 12.0 + l2 * s * s / 2.0);
    const double rnPiede = RaggiCurvatura(piede, Bessel).rn;
    // y is the length across the meridian, taken with the radius at the foot and not at the point;
    // x below is the arc from the origin to that same foot.
    const double y = rnPiede * std::cos(piede) * l * (1.0 + l2 * Quadrato(std::sin(piede)) / 3.0);
    const double dLat = piede - latitudineOrigine;
    const double media = (piede + latitudineOrigine) / 2.0;
    // The cosine of twice the mean latitude. The arc is the radius at the mean latitude times the
    // difference, with a cubic term for the change of curvature; that term needs n, which is
    // filled in for Bessel and is 0 in the other ellipsoid.
    const double k = Quadrato(std::cos(media)) - Quadrato(std::sin(media));
    const double rmMedia = RaggiCurvatura(media, Bessel).rm;
    const double n = Bessel.n;
    const double x =
        rmMedia * dLat * (1.0 + (n / 2.0) * (k + n * (5.0 - 7.0 * k * k)) * dLat * dLat);
    return {x, y};
}

Geografiche CassiniInversa(double x, double y, double latitudineOrigine,
                           double longitudineOrigine) {
    const Raggi r0 = RaggiCurvatura(latitudineOrigine, Bessel);
    const double s0 = std::sin(latitudineOrigine);
    const double c0 = std::cos(latitudineOrigine);
    const double q = x / r0.rn;
    // x alone gives the foot, starting from the radii at the origin and corrected for the
    // curvature changing along the arc. The radii are then taken anew at the foot for the step
    // across by y.
    const double piede =
        latitudineOrigine + (x / r0.rm) * (1.0 - (Bessel.e2secondo / 2.0) * q *
                                                     (3.0 * s0 * c0 + q * (c0 * c0 - s0 * s0)));
    const Raggi r1 = RaggiCurvatura(piede, Bessel);
    const double t1 = std::tan(piede);
    const double c1 = std::cos(piede);
    const double y2 = y * y;
    const double latitudine =
        piede - (t1 * y2 / (2.0 * r1.rn * r1.rm)) *
                    (1.0 - (1.0 + 3.0 * t1 * t1) * y2 / (12.0 * r1.rn * r1.rn));
    const double longitudine =
        longitudineOrigine + (y / (r1.rn * c1)) * (1.0 - t1 * t1 * y2 / (3.0 * r1.rn * r1.rn));
    return {latitudine, longitudine};
}

Correzione CorrezioneDatum(double latitudine, double longitudineCatastale,
                           Orientamento orientamento) {
    // The coefficients were stored in single precision; the sums are worked out in double and
    // the four terms kept in single precision, as they always were.
    constexpr float K1 = 5.386E-06f, K1Lat = -5.36614E-08f, K1Long = 1.47717E-05f,
                    K1LatLong = -1.32161E-05f, K1Long2 = -1.30566E-11f;
    constexpr float L1Lat = -2.64868E-05f, L1Long = 4.81892E-06f, L1Lat2 = -2.3873E-05f,
                    L1LatLong = 9.73E-09f, L1Long2 = 6.68E-06f;
    constexpr float K2Lat = -0.000106903f, K2LatSen2 = -7.26875E-05f, K2Long2 = 4.1306E-05f;
    constexpr float L2Long = -0.000155367f, L2LongCos = -8.04748E-06f, L2LatLong = -0.00014923f;
    // Widens a coefficient before it is multiplied, so the products and sums run in double while
    // the rounding of the stored float is kept.
    const auto d = [](float coefficiente) { return static_cast<double>(coefficiente); };

    const double riferimento = LatitudineRiferimento(orientamento);
    const double dLat = latitudine - riferimento;
    const double dLong = longitudineCatastale - ScartoLongitudine(orientamento);
    const double media = (latitudine + riferimento) / 2.0;
    // At the reference point, with both differences 0, what remains is K1 in dLat1: 5.386E-06
    // radians, about 1.1 seconds of arc. The other three terms have no constant part and are 0
    // there.
    Correzione c;
    c.dLat1 = static_cast<float>(d(K1) + d(K1Lat) * dLat + d(K1Long) * dLong +
                                 d(K1LatLong) * dLat * dLong + d(K1Long2) * dLong * dLong);
    c.dLong1 = static_cast<float>(d(L1Lat) * dLat + d(L1Long) * dLong + d(L1Lat2) * dLat * dLat +
                                  d(L1LatLong) * dLat * dLong + d(L1Long2) * dLong * dLong);
    c.dLat2 = static_cast<float>(d(K2Lat) * dLat + d(K2LatSen2) * dLat * Quadrato(std::sin(media)) +
                                 d(K2Long2) * dLong * dLong);
    c.dLong2 = static_cast<float>(d(L2Long) * dLong + d(L2LongCos) * dLong / std::cos(media) +
                                  d(L2LatLong) * dLat * dLong);
    return c;
}

} // namespace gravo::proiezione
