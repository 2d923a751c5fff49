// The PREGEO subsystem's part of the program state: what lasts for the whole run, across
// closing and opening the workspace window again.
#pragma once

#include "app/core/stato_programma.h"

#include <QString>

namespace gravo {

struct StatoPregeo {
    // The row buffer of the book grid's copy, cut and paste (and of the points grid's): type
    // code, TAB, fields text coded as the workspace codes it (a TAB in a record kept); with
    // several rows each followed by CR LF. A record copied from PREGEO's `agg` comes without
    // its mark: pasted, it is the book's own. Not the clipboard.
    QString RigheCopiate;
};

inline StatoPregeo& PregeoDi(StatoProgramma& stato) {
    return stato.Sottosistemi.Di<StatoPregeo>();
}

} // namespace gravo
