// The readers of MEMOTOP files. The record file (first line beginning "L|") holds one record
// per line, fields separated by the character 29; the listing holds "label : value" lines.
#pragma once

#include <QString>

namespace gravo {

class DestinazioneLetture;
class Interazione;

// Reads a record file, or hands a listing to LeggiMemotopListato. A record of an unknown kind
// sounds the beep and is passed over; a line whose first character is 4 ends the data.
void LeggiMemotop(const QString& percorso, DestinazioneLetture& destinazione,
                  Interazione& interazione);

// Reads a listing: numbers written as digits with implied decimals (heights and distances
// three, angles four).
void LeggiMemotopListato(const QString& percorso, DestinazioneLetture& destinazione);

} // namespace gravo
