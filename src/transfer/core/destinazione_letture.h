// Where a reader hands what it reads: station rows and reading rows. The readers only parse
// their files; the store behind this interface applies keys, repeats, cuts and reduction.
#pragma once

#include "transfer/core/lettura_strumento.h"
#include "transfer/core/regole_lettore.h"

namespace gravo {

// A station line whose identifier stands after its last "|", where it is not read: the station
// goes in without a name, and the readings after it, up to the next station, are passed over.
struct StazioneNonLetta {
    int riga = 0;
    int letture = 0; // the readings passed over
    bool operator==(const StazioneNonLetta&) const = default;
};

class DestinazioneLetture {
public:
    virtual ~DestinazioneLetture() = default;

    // The station's own row with its instrument height (metres, as read).
    virtual void ScriviRigaStazione(const QString& stazione, const QString& altezzaStrumento) = 0;
    // One reading, under the reader's rules.
    virtual void ScriviRigaLettura(const LetturaStrumento& lettura,
                                   const RegoleLettore& regole) = 0;
    // A line of the file whose text after its last "|" holds a value the format reads by
    // position yet leaves out, since it has no "|" of its own: named to the user afterwards.
    virtual void SegnalaTestoNonLetto(int riga) { (void)riga; }
    // Such a station line, once its readings are counted: named to the user afterwards.
    virtual void SegnalaStazioneNonLetta(const StazioneNonLetta& stazione) { (void)stazione; }
};

} // namespace gravo
