// The menu commands of the coordinate calculators: the Utilities items "Conv. coord.
// Gauss-Boaga<->Catastali", "Risoluzione triangoli" and "Pothenot", each opening its window
// modal, with no job needed.
#pragma once

class QWidget;

namespace gravo {

class Interazione;
class TabellaComandi;
struct StatoProgramma;

void RegistraComandiCalcolatori(TabellaComandi& comandi, StatoProgramma& stato,
                                Interazione& interazione, QWidget* finestra);

} // namespace gravo
