// The reader of HP1000CX survey files: records of 149 bytes, fields separated by "|". A file
// whose name ends in ".PRE" holds full readings, any other (.PCP) horizontal angle and
// distance only.
#pragma once

#include <QString>

namespace gravo {

class DestinazioneLetture;
class Interazione;

// Reads the file and hands its stations and readings to the store. Readings before the first
// station record belong to station "100". The horizontal distances of a .PCP file are stored
// in the job's mode: as a level sight (zenith angle 100 gon) in mode "I", with an empty height
// difference in mode "R".
void LeggiHP1000(const QString& percorso, DestinazioneLetture& destinazione,
                 Interazione& interazione);

} // namespace gravo
