// The reader of Pentax R300 download files: one observation per line, fields separated by
// single blanks, each line carrying its station.
#pragma once

#include <QString>

namespace gravo {

class DestinazioneLetture;
class Interazione;

// Reads the file and hands its stations and readings to the store: for every line the station
// row with that line's instrument height and the reading. A line shorter than ten characters
// holds no observation and is passed over; a line of more than 21 fields is read by its first
// 21.
void LeggiPentax(const QString& percorso, DestinazioneLetture& destinazione,
                 Interazione& interazione);

} // namespace gravo
