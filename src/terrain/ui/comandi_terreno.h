// The terrain model's items of the main window's menus.
#pragma once

class QPrinter;
class QWidget;

namespace gravo {

class Interazione;
class TabellaComandi;
struct StatoProgramma;

// Grafica "Costruzione &Triangoli", "Elaborazione &Curve di Livello", "Calcolo Profili e
// &Sezioni", "Calcolo Profili di &Progetto" and "Calcolo &Volumi".
void RegistraComandiTerreno(TabellaComandi& comandi, StatoProgramma& stato,
                            Interazione& interazione, QWidget* finestra, QPrinter& stampante);

} // namespace gravo
