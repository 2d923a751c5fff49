#include "app/core/barra_strumenti.h"

namespace gravo {

namespace {

PulsanteBarra Pulsante(int numero, const char* testo, Menu menu, int indice) {
    return {numero, QString::fromUtf8(testo), IdVoce{menu, indice}};
}

// Buttons 6 to 10 are the job editors: the "Poligonale" item numbered 4 less than the button,
// so they run that menu's prologue and hourglass.
std::vector<PulsanteBarra> Costruisci() {
    return {
        Pulsante(1, "Nuovo Lavoro", Menu::File, 0),
        Pulsante(2, "Apri Lavoro", Menu::File, 1),
        Pulsante(3, "Duplica Lavoro", Menu::File, 2),
        Pulsante(4, "Cancella Lavoro", Menu::File, 3),
        {5, QString(), std::nullopt},
        Pulsante(6, "Fuori Centro", Menu::Poligonale, 6 - 4),
        Pulsante(7, "Poligonale", Menu::Poligonale, 7 - 4),
        Pulsante(8, "Vertici Isolati", Menu::Poligonale, 8 - 4),
        Pulsante(9, "Stazioni non orientate", Menu::Poligonale, 9 - 4),
        Pulsante(10, "Punti Battuti", Menu::Poligonale, 10 - 4),
        {11, QString(), std::nullopt},
    };
}

} // namespace

const std::vector<PulsanteBarra>& PulsantiBarra() {
    static const std::vector<PulsanteBarra> pulsanti = Costruisci();
    return pulsanti;
}

} // namespace gravo
