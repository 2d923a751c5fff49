// The reader of NIKON DTM 520 files: comma-separated records, one a line, each opened by its
// code; station records (ST) and side shots (SS) are read, every other record passed over.
#pragma once

#include <QString>

namespace gravo {

class DestinazioneLetture;
class Interazione;

// Reads the file and hands its stations and readings to the store. The point name goes whole
// into the key and its first six characters into `Punto`. A line beginning with the character
// 4 (end of transmission) ends the data. A comment line stating an angle unit other than gon
// refuses the file (Errore naming the line).
void LeggiNikon(const QString& percorso, DestinazioneLetture& destinazione,
                Interazione& interazione);

} // namespace gravo
