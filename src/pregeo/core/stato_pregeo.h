// The PREGEO subsystem's part of the program state: what lasts for the whole run, across
// closing and opening the workspace window again.
#pragma once

#include "app/core/stato_programma.h"
#include "pregeo/core/comandi_libretto.h"

#include <QString>

namespace gravo {

struct StatoPregeo {
    // The row buffer of the book grid's copy, cut and paste (and of the points grid's): type
    // code, TAB, fields text coded as the workspace codes it (a TAB in a record kept); with
    // several rows each followed by CR LF. Not the clipboard.
    QString RigheCopiate;
    // Which of the buffer's rows the book grid copied from PREGEO's `agg`, and of which
    // archived book: pasted back into that book they keep their mark, anywhere else they are
    // the book's own.
    MarcheAggiunte MarcheCopiate;
};

inline StatoPregeo& PregeoDi(StatoProgramma& stato) {
    return stato.Sottosistemi.Di<StatoPregeo>();
}

} // namespace gravo
