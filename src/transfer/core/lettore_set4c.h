// The reader of SET4C SDR files: a header line, then records of fixed columns named by a
// two-character code (02 station, 03 target height, 09 observation), in a short layout
// (header "SDR2...", four-character names) or a long one (sixteen-character names).
#pragma once

#include <QString>

namespace gravo {

class DestinazioneLetture;
class Interazione;

// Reads the file and hands its stations and readings to the store. Refuses (Errore naming the
// line) a file whose header states an angle unit other than gon.
void LeggiSet4C(const QString& percorso, DestinazioneLetture& destinazione,
                Interazione& interazione);

} // namespace gravo
