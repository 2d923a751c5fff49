// The reader of GTS-600 files (.GT7): one record a line, its code in the first eight columns
// and its comma-separated data from column 9. A station record (STN) opens a station, a
// side-shot record (SS) names the point and the prism height, and each measurement record
// that follows (HV angles only, SD with the slope distance) stores one reading of that point.
#pragma once

#include <QString>

namespace gravo {

class DestinazioneLetture;
class Interazione;

// Reads the file and hands its stations and readings to the store. A measurement before the
// first station stops the import (ArrestoImportazione, "Riferimento stazione mancante - " and
// the line's number). A backsight record (BS) names its point as a side shot does. A UNITS
// line stating an angle unit other than gon refuses the file (Errore naming the line).
void LeggiGTS600(const QString& percorso, DestinazioneLetture& destinazione,
                 Interazione& interazione);

} // namespace gravo
