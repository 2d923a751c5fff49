// The reader of .GEO files: fixed groups of "label,value" lines, a station group of three
// lines (ST, instrument height, one more) and a point group of six (PT, prism height,
// horizontal circle reading, zenith angle, slope distance, point code).
#pragma once

#include <QString>

namespace gravo {

class DestinazioneLetture;
class Interazione;

inline constexpr auto TestoRigaStazioneErrata = "Riga stazione non corretta - ";
inline constexpr auto TestoRigaPuntoErrata = "Riga punto non corretta - ";

// Reads the file and hands its stations and readings to the store. The first line of every
// group must open a station or a point group; any other line (empty lines between groups
// aside) stops the import (ArrestoImportazione with the line's number), as does a point group
// before the first station. A file that ends inside a group raises Errore.
void LeggiGEO(const QString& percorso, DestinazioneLetture& destinazione, Interazione& interazione);

} // namespace gravo
