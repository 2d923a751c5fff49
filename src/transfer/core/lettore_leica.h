// The reader of Leica GSI-8 files: each line a row of 16-character words, a two-digit word
// code, information and unit digits, a sign and eight data characters.
#pragma once

#include <QString>

namespace gravo {

class DestinazioneLetture;
class Interazione;

// Reads the file and hands its stations and readings to the store. A line whose point word
// (11) is followed anywhere on the line by a station-coordinate word (84) is a station line.
// Refuses (Errore naming the line) a GSI-16 file and angles stated in a unit other than gon.
void LeggiLeica(const QString& percorso, DestinazioneLetture& destinazione,
                Interazione& interazione);

} // namespace gravo
