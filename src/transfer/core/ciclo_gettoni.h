// The reading cycle that the SCR and FC-2 readers share: station, instrument height, point,
// measurements, description and prism height come as tokens; a prism height, a new point or
// the end of the file writes the reading collected so far. The two formats differ only in how
// a height token and a measurement token are read.
#pragma once

#include "transfer/core/flusso_gettoni.h"
#include "transfer/core/lettura_strumento.h"

#include <functional>

namespace gravo {

class DestinazioneLetture;

struct FormatoGettoni {
    // The height (metres) of an instrument-height or prism-height token.
    std::function<QString(const Gettone&)> altezza;
    // Sets the values of the current reading that a measurement token carries.
    std::function<void(const Gettone&, LetturaStrumento&)> misura;
};

// Repeats are kept, an empty point name stays empty, and in mode "R" a reading without
// zenith angle keeps the token's horizontal distance. An Errore names the byte of the token
// where reading stopped.
void LeggiCicloGettoni(const QString& percorso, const FormatoGettoni& formato,
                       DestinazioneLetture& destinazione);

} // namespace gravo
