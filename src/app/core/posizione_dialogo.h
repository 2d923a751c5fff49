// Where a dialog opens: centred on the main window's right and bottom edges (LimiteDestro,
// LimiteBasso), then moved back inside them and to no less than 0. All in twips.
#pragma once

namespace gravo {

struct PosizioneTwips {
    int sinistra;
    int alto;
};

PosizioneTwips PosizioneDialogo(float limiteDestro, float limiteBasso, int larghezza, int altezza);

} // namespace gravo
