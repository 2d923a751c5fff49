// The reader of SCR field-recorder files (token stream, measurements in fixed columns).
#pragma once

#include <QString>

namespace gravo {

class DestinazioneLetture;
class Interazione;

// Reads the file and hands its stations and readings to the store.
void LeggiSCR(const QString& percorso, DestinazioneLetture& destinazione, Interazione& interazione);

} // namespace gravo
