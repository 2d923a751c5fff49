// The commands of the main window's menus: each subsystem registers the handlers of its own
// items here. An item without a handler stays visible and disabled: its subsystem is not
// there yet, and nothing pretends to work.
#pragma once

#include "app/core/id_voce.h"

#include <functional>
#include <map>

namespace gravo {

class TabellaComandi {
public:
    using Gestore = std::function<void()>;

    // The item's command; an item is registered once.
    void Registra(IdVoce voce, Gestore gestore);
    // Turns a registered item off and on again, for a command that needs something that is
    // missing at run time.
    void Abilita(IdVoce voce, bool abilitata);

    bool Abilitata(IdVoce voce) const;
    // The handler of an enabled item; null otherwise.
    const Gestore* Trova(IdVoce voce) const;

private:
    struct Comando {
        Gestore gestore;
        bool abilitata = true;
    };
    std::map<IdVoce, Comando> comandi_;
};

} // namespace gravo
