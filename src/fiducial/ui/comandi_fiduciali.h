// The fiducial-point windows' items of the main window's menus.
#pragma once

class QPrinter;
class QWidget;

namespace gravo {

class Interazione;
class MenuPopup;
class TabellaComandi;
struct StatoProgramma;

// Pregeo "&Consultazione PF e misurate": the fiducial-points window, with no job needed; its
// map uses the main window's popup menu and the program's printer. Utilities' "Catalogo Punti
// &Fiduciali": the user's own catalogue, printed on the program's printer.
void RegistraComandiFiduciali(TabellaComandi& comandi, StatoProgramma& stato,
                              Interazione& interazione, QWidget* finestra, MenuPopup* popup,
                              QPrinter& stampante);

} // namespace gravo
