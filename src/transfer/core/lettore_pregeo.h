// The readings of a PREGEO field book: its station records (type 1) and reading records
// (type 2), fields separated by "|"; every other record is passed over.
#pragma once

#include <QString>

namespace gravo {

class DestinazioneLetture;
class Interazione;

// A PREGEO 8 book: station records of three fields with the instrument height; readings in
// three forms told apart by their number of separators: 5 (direction, horizontal distance,
// note), 6 (direction, zenith angle, slope distance, note), 7 (as 6 with the reflector height
// before the note). Mode "R" stores D sin z and D cos z of a slope reading, the distance as
// read with no height difference when the reading has no zenith, and neither without a
// distance.
//
// The import ends (Errore, naming the line) at a station or reading record of a field count
// this format does not have, or with text after its last "|": such a line was cut or belongs
// to another record, and read by its separators would store a zenith as the distance or the
// distance as the note. Readings before the first station are passed over unread, as every
// record of another type, in both books. Numbers are handed over whole, for the store's rule.
void LeggiPregeo8(const QString& percorso, DestinazioneLetture& destinazione,
                  Interazione& interazione);

// A PREGEO 7 book: station records without instrument height, readings of point, direction,
// horizontal distance and note, fields 1 to 4 whatever the line holds after them (those the
// line lacks are empty), stored as level sights (zenith angle 100 gon) in mode "I" and with an
// empty height difference in mode "R". No line is refused for its shape: text after the last
// "|" is not read. Where it stands in the place of a reading's distance or note (cut from its
// "|") the line is handed to SegnalaTestoNonLetto; where it stands in the place of a station's
// identifier the station goes in without a name, the readings up to the next station are
// passed over, and the line with their count is handed to SegnalaStazioneNonLetta.
void LeggiPregeo7(const QString& percorso, DestinazioneLetture& destinazione,
                  Interazione& interazione);

} // namespace gravo
