// "Visualizza Poligonale non Orientata" (menu Poligonale): the open job's unoriented traverse
// computed into its result listing, which the text viewer then shows with the caption
// "VISUALIZZAZIONE POLIGONALE NON ORIENTATA".
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace gravo {

class Interazione;
struct StatoProgramma;

// Runs with a job open (the menu handler opens one, with the hourglass). The viewer is shown
// modally over `finestra` only when the listing is complete; every failure ends in the error
// box with the status "Pronto". `apriTabelle` is the viewer's F3, when the caller has one.
void VisualizzaPoligonaleNonOrientata(const StatoProgramma& stato, Interazione& interazione,
                                      QWidget* finestra,
                                      std::function<void(QWidget*)> apriTabelle = {});

} // namespace gravo
