// The terrain model's items of the main window's menus.
#pragma once

class QWidget;

namespace gravo {

class Interazione;
class TabellaComandi;
struct StatoProgramma;

// Grafica "Costruzione &Triangoli".
void RegistraComandiTerreno(TabellaComandi& comandi, StatoProgramma& stato,
                            Interazione& interazione, QWidget* finestra);

} // namespace gravo
