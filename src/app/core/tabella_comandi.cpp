/*
 * Keeps one handler and an enabled flag for each menu item; lookups treat a disabled item like an
 * unregistered one.
 */
#include "app/core/tabella_comandi.h"

#include <cassert>

namespace gravo {

void TabellaComandi::Registra(IdVoce voce, Gestore gestore) {
    assert(gestore);
    // emplace keeps an existing entry, so a repeated registration does not replace the first
    // handler.
    const bool nuova = comandi_.emplace(voce, Comando{std::move(gestore), true}).second;
    assert(nuova && "an item has one command");
    (void)nuova;
}

void TabellaComandi::Abilita(IdVoce voce, bool abilitata) {
    auto trovato = comandi_.find(voce);
    assert(trovato != comandi_.end());
    trovato->second.abilitata = abilitata;
}

bool TabellaComandi::Abilitata(IdVoce voce) const {
    return Trova(voce) != nullptr;
}

const TabellaComandi::Gestore* TabellaComandi::Trova(IdVoce voce) const {
    auto trovato = comandi_.find(voce);
    if (trovato == comandi_.end() || !trovato->second.abilitata)
        return nullptr;
    // Map entries do not move, so the pointer survives later registrations.
    return &trovato->second.gestore;
}

} // namespace gravo
