// Where a reader hands what it reads: station rows and reading rows. The readers only parse
// their files; the store behind this interface applies keys, repeats, cuts and reduction.
#pragma once

#include "transfer/core/lettura_strumento.h"
#include "transfer/core/regole_lettore.h"

namespace gravo {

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
};

} // namespace gravo
