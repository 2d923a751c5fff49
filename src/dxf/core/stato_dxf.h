// The DXF subsystem's part of the program state: the values every DXF producer sets before it
// writes, and the vector fonts loaded at start-up. One of each for the whole run.
#pragma once

#include "app/core/stato_programma.h"
#include "dxf/core/globali_dxf.h"
#include "dxf/core/tabelle_font.h"

namespace gravo {

class Interazione;

inline GlobaliDxf& DxfDi(StatoProgramma& stato) {
    return stato.Sottosistemi.Di<GlobaliDxf>();
}
inline const GlobaliDxf& DxfDi(const StatoProgramma& stato) {
    return stato.Sottosistemi.Di<GlobaliDxf>();
}

inline TabelleFont& FontDi(StatoProgramma& stato) {
    return stato.Sottosistemi.Di<TabelleFont>();
}
inline const TabelleFont& FontDi(const StatoProgramma& stato) {
    return stato.Sottosistemi.Di<TabelleFont>();
}

// The start-up step of the fonts: loads the program folder's font files into the run's tables.
// A file missing or short leaves its tables empty: said in the status bar, and the program
// works on without them.
void CaricaFontProgramma(StatoProgramma& stato, Interazione& interazione);

} // namespace gravo
