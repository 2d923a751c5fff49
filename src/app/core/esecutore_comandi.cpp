#include "app/core/esecutore_comandi.h"

#include "app/core/cursore_attesa.h"
#include "app/core/menu_principale.h"
#include "app/core/mostra_errore.h"
#include "app/core/tabella_comandi.h"
#include "platform/errore.h"

#include <cassert>
#include <exception>

namespace gravo {

EsecutoreComandi::EsecutoreComandi(const TabellaComandi& tabella, Interazione& interazione,
                                   std::function<bool()> richiediLavoro)
    : tabella_(tabella), interazione_(interazione), richiediLavoro_(std::move(richiediLavoro)) {}

void EsecutoreComandi::Esegui(IdVoce id) {
    const VoceMenu* voce = TrovaVoce(id);
    assert(voce != nullptr);
    const TabellaComandi::Gestore* gestore = tabella_.Trova(id);
    if (gestore == nullptr)
        return;
    // A failure of a command is shown in the one error box; anything else thrown is a fault
    // of the program, shown the same way rather than ending the run in an event handler.
    try {
        if (voce->richiedeLavoro && !richiediLavoro_())
            return;
        if (voce->clessidra)
            CursoreAttesa(interazione_);
        (*gestore)();
        if (voce->clessidra)
            CursoreNormale(interazione_);
    } catch (const std::exception& eccezione) {
        ConcludiConErrore(interazione_, ErroreDaEccezione(eccezione));
    }
}

} // namespace gravo
