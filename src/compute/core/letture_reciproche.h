// The two readings of one leg, taken from either end, reduced to horizontal distance and height
// difference and compared: the check that the traverse computation makes on every leg and the
// editors make on the row being typed.
//
// A reading is reduced as the job's calculation mode says: mode "I" holds slope distance s and
// zenith angle z (horizontal distance s sin z, height difference hs - hp + d / tan z); any
// other mode holds horizontal distance and height difference (hs - hp + the reading). Each
// height difference is the rise from the instrument's station to the other end, so the two of
// a sound leg have opposite signs: the height check compares |dhF + dhB|, which also catches a
// sign error at one end (equal sizes, equal signs).
#pragma once

#include <QString>
#include <optional>

namespace gravo {

// One reading of a leg: the instrument height of the station it was taken at, then the stored
// prism height, distance, zenith angle or height difference.
struct LetturaLato {
    double altezzaStrumento = 0.0;
    QString H_Prisma;
    QString Distanza;
    QString ZhDisl;
};

struct LetturaRidotta {
    double distanza = 0.0;
    double dislivello = 0.0;
};

// Mode "I" with a zenith angle of 0 cannot be reduced: nullopt.
std::optional<LetturaRidotta> RiduciLettura(const LetturaLato& lettura, bool modoI);

struct ConfrontoReciproche {
    double distanzaAvanti = 0.0;
    double distanzaIndietro = 0.0;
    float dislivelloAvanti = 0.0f;   // rise from the leg's start to its end
    float dislivelloIndietro = 0.0f; // rise from the end back to the start
    float scartoDislivello = 0.0f;   // |dhF + dhB|
    double scartoDistanza = 0.0;     // |dB - dF|
    bool dislivelloFuori = false;    // beyond the tolerance, strictly
    bool distanzaFuori = false;

    double latoMedio() const { return (distanzaIndietro + distanzaAvanti) / 2.0; }
    float dislivelloMedio() const { return (dislivelloAvanti - dislivelloIndietro) / 2.0f; }
};

// Reduces both readings and compares them with the tolerance (metres, single precision, as the
// job keeps it). nullopt when either reading has a zenith angle of 0 in mode "I".
std::optional<ConfrontoReciproche> ConfrontaReciproche(const LetturaLato& avanti,
                                                       const LetturaLato& indietro, bool modoI,
                                                       float tolleranza);

} // namespace gravo
