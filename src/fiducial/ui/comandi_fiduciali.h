// The fiducial-point windows' items of the main window's menus.
#pragma once

class QWidget;

namespace gravo {

class Interazione;
class TabellaComandi;
struct StatoProgramma;

// Pregeo "&Consultazione PF e misurate": the fiducial-points window, with no job needed.
void RegistraComandiFiduciali(TabellaComandi& comandi, StatoProgramma& stato,
                              Interazione& interazione, QWidget* finestra);

} // namespace gravo
