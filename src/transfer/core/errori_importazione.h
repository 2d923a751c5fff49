// The failures that end an import, with the place in the file where reading stopped.
#pragma once

#include "platform/errore.h"

#include <QString>

namespace gravo {

// Numbers of the failures the readers raise themselves.
inline constexpr long ErroreArgomento = 5;   // a value that cannot be converted
inline constexpr long ErroreTroppiCampi = 9; // a record with more fields than the reader holds
inline constexpr long ErroreFormatoRifiutato = 32001; // a file the program must not read
inline constexpr long ErroreRipetizione = 32002;      // a repeated point with no room for "*"

// "Riga 12", "Byte 345": the place named in front of an error's description.
QString PosizioneRiga(long long numero);
QString PosizioneByte(long long numero);

// Runs the work of one line (token, record) of a file. An Errore thrown inside comes out with
// the place in front of its description, so the error box tells where reading stopped.
template <typename Lavoro> void AllaPosizione(const QString& posizione, Lavoro&& lavoro) {
    try {
        lavoro();
    } catch (const Errore& errore) {
        throw Errore(errore.numero(), posizione + QStringLiteral(": ") + errore.descrizione());
    }
}

} // namespace gravo
