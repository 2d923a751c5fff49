// One reading as an instrument file gives it: texts as read, before the store's rules.
#pragma once

#include <QString>

namespace gravo {

struct LetturaStrumento {
    QString stazione;
    QString punto;
    QString descrizione;
    QString altezzaPrisma;
    QString distanza; // slope distance, metres
    QString zenit;    // zenith angle, gon
    QString azimut;   // horizontal circle reading, gon
    // Reduced values that some files carry themselves (horizontal distance and height
    // difference, metres); used in mode "R" by the readers whose rules say so.
    QString distanzaOrizzontale;
    QString dislivello;
};

} // namespace gravo
