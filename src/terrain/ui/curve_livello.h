// The window "Elaborazione curve di livello": the contour interval, and the button that rebuilds
// the terrain model from the TRI lines of the job drawing (shown in the graphic window), cuts
// it at every multiple of the interval, writes curve.dxf, the three CAD scripts and CATENA, and
// shows the contour lines in the graphic window.
#pragma once

#include "app/ui/modulo_campi.h"

namespace gravo {

struct Equidistanza;

class CurveLivello : public ModuloCampi {
    Q_OBJECT
public:
    CurveLivello(StatoProgramma& stato, Interazione& interazione, QWidget* parent);

    QPushButton* Stampa() const { return stampa_; }
    QPushButton* Chiudi() const { return chiudi_; }

private:
    void CreaControlli();
    // The command of "&Elabora": an interval not above 0 beeps and keeps the window, as do too
    // many levels (said in a message) and a failure (the error box); otherwise the window
    // closes.
    void Elabora();
    bool Curve(const Equidistanza& equidistanza);

    QPushButton* stampa_ = nullptr;
    QPushButton* chiudi_ = nullptr;
};

// Opens the window modally over `parent`.
void ApriCurveLivello(StatoProgramma& stato, Interazione& interazione, QWidget* parent);

} // namespace gravo
