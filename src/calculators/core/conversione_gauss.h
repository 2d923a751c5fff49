// The conversion of one point between the national Gauss-Boaga grid and a cadastral
// Cassini-Soldner system whose origin is given by its geographic coordinates, and the short
// report of the conversion window. On the way the point's national geographic coordinates are
// worked out and reported too.
//
// Gauss-Boaga to cadastral: inverse Gauss-Boaga, the datum correction at the national
// latitude, direct Cassini-Soldner. Back: inverse Cassini-Soldner, the correction at the
// cadastral latitude, direct Gauss-Boaga. The correction is not iterated, so a point converted
// one way and back returns within about a centimetre.
#pragma once

#include "calculators/core/formule_proiezione.h"

#include <QString>
#include <array>

namespace gravo {

enum class DirezioneGauss { GaussCatastali = 1, CatastaliGauss = 2 };

struct DatiGauss {
    DirezioneGauss direzione = DirezioneGauss::GaussCatastali;
    QString origine; // name of the cadastral system's origin
    // The origin's latitude and longitude in the cadastral system: degrees, minutes, seconds,
    // each with its own sign, in single precision as the window has always held them.
    std::array<float, 3> latitudineOrigine{};
    std::array<float, 3> longitudineOrigine{};
    QString comune;
    proiezione::Orientamento orientamento = proiezione::Orientamento::Cast;
    proiezione::Fuso fuso = proiezione::Fuso::Est;
    QString nomePunto;
    // N and E (Gauss-Boaga to cadastral) or X and Y (back).
    double primaCoordinata = 0.0;
    double secondaCoordinata = 0.0;
};

struct RisultatoGauss {
    proiezione::Piane gaussBoaga; // N, E
    proiezione::Piane catastali;  // X, Y
    proiezione::Geografiche nazionali;
};

// "G" in either case is orientation "Ge", anything else (also nothing) "Cast."; "O" in either
// case is the West zone, anything else the East one.
proiezione::Orientamento OrientamentoDaTesto(const QString& testo);
proiezione::Fuso FusoDaTesto(const QString& testo);

// Fails (Errore) when an origin angle has parts of both signs (a negative angle is typed with
// all three parts negative), or when the computation leaves the range of numbers, as a pasted
// huge coordinate makes it.
RisultatoGauss ConvertiCoordinate(const DatiGauss& dati);

// The eight lines of the report, each ending with CR LF, numbers with "." as decimal point.
// Fails (Errore) when a number does not fit its place in the line: a cut number would be a
// wrong one.
QString RelazioneGauss(const DatiGauss& dati, const RisultatoGauss& risultato);

} // namespace gravo
