// The geodetic formulas behind the Gauss-Boaga <-> cadastral conversion: angles between
// radians and degrees-minutes-seconds, the radii of curvature, the Gauss-Boaga projection
// (transverse Mercator of the International ellipsoid, scale 0.9996, West and East zones) both
// ways, the cadastral Cassini-Soldner projection on the Bessel ellipsoid both ways, and the
// polynomial correction between the cadastral and the national geographic coordinates.
//
// Angles in radians, lengths in metres, latitudes northern. National longitudes are counted
// from the national reference meridian (Monte Mario), cadastral ones from a meridian lying the
// orientation's offset west of it. The series stop where the program has always stopped them,
// and the constants are the program's own (57.295779511 degrees a radian, single-precision
// coefficients where they were stored so), so results agree with earlier listings to the
// printed digit. Every function works on its arguments alone.
#pragma once

namespace gravo::proiezione {

// Degrees per radian, as every conversion of these formulas uses it (not 180/pi).
inline constexpr double Rho = 57.295779511;

struct Ellissoide {
    double a;         // semi-major axis
    double e2;        // first eccentricity squared
    double e2secondo; // second eccentricity squared
    double n;         // (a - b) / (a + b); 0 where unused
};

// The International ellipsoid with its axis times the Gauss-Boaga scale 0.9996, so every
// Gauss-Boaga length already carries the scale; and the Bessel ellipsoid of the cadastre.
inline constexpr Ellissoide InternazionaleScalato{6375836.645, 0.006722670022, 0.006768170197, 0.0};
inline constexpr Ellissoide Bessel{6377397.15, 0.006674372, 0.006719218, 0.001674185};

// Gauss-Boaga zone: 1 West ("O" in the window), 2 East.
enum class Fuso { Ovest = 1, Est = 2 };
// Ellipsoid orientation of the cadastral system, named as the window names them: 1 "Ge"
// ("G" typed), 2 "Cast." (anything else).
enum class Orientamento { Ge = 1, Cast = 2 };

double FalsaOrigineEst(Fuso fuso);
double MeridianoCentrale(Fuso fuso); // from the national reference meridian
double LatitudineRiferimento(Orientamento orientamento);
double ScartoLongitudine(Orientamento orientamento); // omega: cadastral = national + omega

struct AngoloGMS {
    float gradi;   // whole degrees, carrying the sign of a negative longitude
    float primi;   // never negative
    float secondi; // never negative, unrounded
};

struct LatLongGMS {
    AngoloGMS latitudine;
    AngoloGMS longitudine;
    // The longitude is west of its meridian: needed when its whole degrees are 0.
    bool longitudineNegativa = false;
};

// (g + p/60 + s/3600) in radians; each part keeps its own sign.
double RadiantiDaGMS(float gradi, float primi, float secondi);
LatLongGMS GMSDaRadianti(double latitudine, double longitudine);

struct FunzioniLat {
    double seno, coseno, tangente;
};
FunzioniLat FunzioniLatitudine(double latitudine);

struct Raggi {
    double w;  // sqrt(1 - e2 sin^2)
    double rn; // prime vertical
    double rm; // meridian
};
Raggi RaggiCurvatura(double latitudine, const Ellissoide& ellissoide);

// Meridian arc of the scaled International ellipsoid from the equator (Helmert's series).
double ArcoMeridiano(double latitudine);
// Latitude whose meridian arc is the Gauss-Boaga northing (there is no false northing).
double LatitudinePiede(double nord);

struct Geografiche {
    double latitudine;
    double longitudine;
};
struct Piane {
    double x; // Gauss-Boaga northing N, or cadastral X along the origin's meridian
    double y; // Gauss-Boaga easting E, or cadastral Y across it
};

Geografiche GaussInversa(double nord, double est, Fuso fuso);
Piane GaussDiretta(double latitudine, double longitudine, Fuso fuso);
Piane CassiniDiretta(double latitudine, double longitudine, double latitudineOrigine,
                     double longitudineOrigine);
Geografiche CassiniInversa(double x, double y, double latitudineOrigine, double longitudineOrigine);

// The four terms between cadastral and national geographic coordinates, at latitude
// `latitudine` (of whichever system the caller starts from) and the longitude on the cadastral
// side (cadastral longitude, or national plus omega). Subtracted from the national coordinates
// they give the cadastral ones; added, they go back.
struct Correzione {
    float dLat1, dLat2, dLong1, dLong2;
};
Correzione CorrezioneDatum(double latitudine, double longitudineCatastale,
                           Orientamento orientamento);

} // namespace gravo::proiezione
