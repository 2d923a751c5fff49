// The PREGEO subsystem's part of the program state: what lasts for the whole run, across
// closing and opening the workspace window again.
#pragma once

#include "app/core/stato_programma.h"

#include <QString>

namespace gravo {

struct StatoPregeo {
    // The row buffer of the book grid's copy, cut and paste (and of the points grid's): type
    // code, TAB, fields text coded as the workspace codes it (a TAB in a record kept), and TAB
    // "agg" for a record from PREGEO's `agg`; with several rows each followed by CR LF. Not
    // the clipboard.
    QString RigheCopiate;
};

inline StatoPregeo& PregeoDi(StatoProgramma& stato) {
    return stato.Sottosistemi.Di<StatoPregeo>();
}

} // namespace gravo
