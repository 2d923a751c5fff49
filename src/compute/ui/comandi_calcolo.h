// The menu commands of the survey computations that are built: "Visualizza Poligonale" and
// "Recupero Letture Punti".
#pragma once

class QWidget;

namespace gravo {

class Interazione;
class TabellaComandi;
struct StatoProgramma;

void RegistraComandiCalcolo(TabellaComandi& comandi, StatoProgramma& stato,
                            Interazione& interazione, QWidget* finestra);

} // namespace gravo
