// The menu commands of the survey computations that are built: "Visualizza Poligonale" and
// "Visualizza Poligonale non Orientata", the two exports of the result listing and
// "Recupero Letture Punti".
#pragma once

#include <functional>

class QWidget;

namespace gravo {

class Interazione;
class TabellaComandi;
struct StatoProgramma;

// apriTabelle: the table browser over the window it is given, for the text viewer's F3.
void RegistraComandiCalcolo(TabellaComandi& comandi, StatoProgramma& stato,
                            Interazione& interazione, QWidget* finestra,
                            std::function<void(QWidget*)> apriTabelle);

} // namespace gravo
