#include "transfer/core/lettore_scr.h"

#include "transfer/core/ciclo_gettoni.h"

namespace gravo {

namespace {

// A measurement token: "<" in column 2 carries the horizontal circle reading alone; any other
// token carries slope distance, zenith angle, horizontal circle reading and horizontal
// distance in fixed columns.
void MisuraSCR(const Gettone& gettone, LetturaStrumento& lettura) {
    if (gettone.colonne(2, 2) == QStringLiteral("<")) {
        lettura.azimut = NumeroGettone(gettone.colonne(11, 13), gettone.colonne(14, 17));
        return;
    }
    lettura.distanza = NumeroGettone(gettone.colonne(4, 8), gettone.colonne(9, 11));
    lettura.zenit = NumeroGettone(gettone.colonne(13, 15), gettone.colonne(16, 19));
    lettura.azimut = NumeroGettone(gettone.colonne(21, 23), gettone.colonne(24, 27));
    lettura.distanzaOrizzontale = NumeroGettone(gettone.colonne(30, 34), gettone.colonne(35, 37));
}

} // namespace

void LeggiSCR(const QString& percorso, DestinazioneLetture& destinazione, Interazione&) {
    const FormatoGettoni formato{[](const Gettone& gettone) { return gettone.valore(); },
                                 MisuraSCR};
    LeggiCicloGettoni(percorso, formato, destinazione);
}

} // namespace gravo
