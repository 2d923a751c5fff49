// The window "Calcolo Volumi": the reference level, and the button that rebuilds the terrain
// model from the TRI lines of the job drawing (shown in the graphic window), computes the
// volume above the level, writes VOLUME.DXF and shows the printout or the totals.
#pragma once

#include "app/ui/modulo_campi.h"

class QPrinter;

namespace gravo {

struct CalcoloVolumi;

class Volumi : public ModuloCampi {
    Q_OBJECT
public:
    Volumi(StatoProgramma& stato, Interazione& interazione, QPrinter& stampante, QWidget* parent);

    QPushButton* Stampa() const { return stampa_; }
    QPushButton* Chiudi() const { return chiudi_; }

private:
    void CreaControlli();
    // The command of "&Elabora": an empty level beeps; a failure shows the error box and
    // keeps the window open; otherwise the window closes.
    void Elabora();
    bool Calcola(double quota);
    void StampaProspetto(const CalcoloVolumi& calcolo);

    QPrinter& stampante_;
    QPushButton* stampa_ = nullptr;
    QPushButton* chiudi_ = nullptr;
};

// Opens the window modally over `parent`.
void ApriVolumi(StatoProgramma& stato, Interazione& interazione, QPrinter& stampante,
                QWidget* parent);

} // namespace gravo
