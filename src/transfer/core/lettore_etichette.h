// The readers of label files, in which every line carries one value behind a two-character
// label: GeoNIK (.TRC) and Trimble Geotronics (.REC). Both gather the values of a station or a
// point until the next station or point label, or the end of the file, and store them then.
#pragma once

#include <QString>

namespace gravo {

class DestinazioneLetture;
class Interazione;

// Labels St (station), Hs (instrument height), Is and Ip (code), Pt (point), hp (reflector
// height), Az, Zn and Dt (direction, zenith angle, slope distance), compared with their case.
void LeggiGeoNIK(const QString& percorso, DestinazioneLetture& destinazione,
                 Interazione& interazione);

// Labels 2= (station), 3= (instrument height), 4= (code), 5= (point), 6= (reflector height),
// 7=, 8= and 9= (direction, zenith angle, slope distance).
void LeggiTrimble(const QString& percorso, DestinazioneLetture& destinazione,
                  Interazione& interazione);

} // namespace gravo
