// The main window's toolbar: eleven buttons numbered from 1, each doing what a menu item does.
#pragma once

#include "app/core/id_voce.h"

#include <QString>
#include <optional>
#include <vector>

namespace gravo {

struct PulsanteBarra {
    int numero = 0;
    QString testo;
    std::optional<IdVoce> voce; // none for a separator
};

const std::vector<PulsanteBarra>& PulsantiBarra();

} // namespace gravo
