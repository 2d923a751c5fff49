/*
 * Works out which page a scroll button leads to and the caption to show; it keeps no state, so the
 * caller stores the new page.
 */
#include "print/core/scorrimento_pagine.h"

namespace gravo {

std::optional<int> PaginaDopoAzione(AzioneScorrimento azione, int corrente, int conteggio) {
    if (conteggio == 1)
        return std::nullopt;
    switch (azione) {
    case AzioneScorrimento::Prima:
        // A current page of 0, before any page was chosen, also leads to page 1.
        return corrente == 1 ? std::nullopt : std::optional(1);
    case AzioneScorrimento::Precedente:
        return corrente == 1 ? std::nullopt : std::optional(corrente - 1);
    case AzioneScorrimento::Successiva:
        return corrente == conteggio ? std::nullopt : std::optional(corrente + 1);
    case AzioneScorrimento::Ultima:
        return corrente == conteggio ? std::nullopt : std::optional(conteggio);
    }
    return std::nullopt;
}

QString DidascaliaPagina(int corrente, int conteggio) {
    return QStringLiteral("Pagina %1/%2").arg(corrente).arg(conteggio);
}

} // namespace gravo
