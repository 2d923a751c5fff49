// The reader of FC-2 and FC-2C field-recorder files: the SCR token stream with one value per
// measurement token and heights in millimetres.
#pragma once

#include <QString>

namespace gravo {

class DestinazioneLetture;
class Interazione;

// Reads the file and hands its stations and readings to the store; a measurement token of an
// unknown kind sounds the beep and is passed over.
void LeggiFC2(const QString& percorso, DestinazioneLetture& destinazione, Interazione& interazione);

} // namespace gravo
