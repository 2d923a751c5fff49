// The reader of PSION field recorder files: a stream of comma-separated items in which every
// nine items form one record, station and reading together, whatever the line breaks.
#pragma once

#include <QString>
#include <vector>

namespace gravo {

class DestinazioneLetture;
class Interazione;

// One item of the stream and the line it stands on.
struct ElementoPsion {
    int riga = 0;
    QString testo;

    bool operator==(const ElementoPsion&) const = default;
};

// The items of a text: an item ends at a comma or at the end of its line; blanks before it are
// skipped; an item that opens with a double quote runs to the next one, commas included, and is
// taken without its quotes. A line that ends with a comma ends one more, empty, item; an empty
// line gives none.
std::vector<ElementoPsion> ElementiPsion(const QString& testo);

// Reads the file and hands its stations and readings to the store: each station's row once,
// at its first record, and one reading for every record, reduced in mode "R" as the readings
// of every instrument. A file that ends inside a record raises Errore.
void LeggiPsion(const QString& percorso, DestinazioneLetture& destinazione,
                Interazione& interazione);

} // namespace gravo
