// Runs a menu command with the rules of its item: the job prologue first where the item
// needs a job (a cancelled open ends the command silently), the hourglass from then until the
// command returns where the item has it, and the error convention at the boundary: nothing a
// command throws leaves the menu handler.
#pragma once

#include "app/core/id_voce.h"

#include <functional>

namespace gravo {

class Interazione;
class TabellaComandi;

class EsecutoreComandi {
public:
    // richiediLavoro: the prologue; true when a job is open afterwards.
    EsecutoreComandi(const TabellaComandi& tabella, Interazione& interazione,
                     std::function<bool()> richiediLavoro);

    // An item without an enabled command does nothing.
    void Esegui(IdVoce voce);

private:
    const TabellaComandi& tabella_;
    Interazione& interazione_;
    std::function<bool()> richiediLavoro_;
};

} // namespace gravo
