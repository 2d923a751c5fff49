// The choices by which a reader departs from the common rules of the readings store.
#pragma once

#include "transfer/core/regole_letture.h"

namespace gravo {

// What happens when a reading's key is already in the table: a further row under the name
// with one more "*" in front, or the row overwritten.
enum class Ripetizioni { Conservate, Sostituite };

// How a reading becomes horizontal distance and height difference in mode "R".
enum class Riduzione {
    // Computed from slope distance and zenith angle.
    Calcolata,
    // Computed, except that a zenith angle of 0 (also a missing one) keeps the file's own
    // horizontal distance and the zenith text.
    ZenitNulloDaFile,
    // The file's own horizontal distance and height difference when it has the distance;
    // computed otherwise.
    DaFile,
    // Given by the reader in both forms: mode "I" stores distance and zenith angle, mode "R"
    // the horizontal distance and height difference as the reader gives them (empty where the
    // file has no value), never computed by the store.
    Fornita,
};

struct RegoleLettore {
    Ripetizioni ripetizioni = Ripetizioni::Conservate;
    bool puntoPredefinito = true; // an empty point name is stored as "0"
    int lunghezzaPunto = LunghezzaNome;
    int lunghezzaDescrizione = LunghezzaDescrizione;
    Riduzione riduzione = Riduzione::Calcolata;
};

} // namespace gravo
