// One row of the readings table `Punti_battuti`, its eight text fields in their order.
#pragma once

#include <QString>

namespace gravo {

// A reading row holds station, point, description, prism height, distance, zenith angle or
// height difference, and horizontal circle reading. A station's own row has a blank point part
// in its key, the instrument height in `H_Prisma`, and in the last three fields the station's
// known X, known Y and circle correction as the user entered them.
struct RigaPuntiBattuti {
    QString Chiave;
    QString Vertice;
    QString Punto;
    QString Descrizione;
    QString H_Prisma;
    QString Distanza;
    QString Zh_Disl;
    QString Azimut;

    bool operator==(const RigaPuntiBattuti&) const = default;
};

} // namespace gravo
