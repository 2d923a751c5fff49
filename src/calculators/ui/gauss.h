// The window Gauss, "Conversione coordinate Gauss-Boaga <---> Catastali": one point converted
// between the national Gauss-Boaga grid and a cadastral Cassini-Soldner system whose origin
// the user types in geographic coordinates. The tab chooses the direction of the next
// conversion (the fields stay the same under both); the report, eight fixed-column lines, goes
// into the box under the fields.
#pragma once

#include "calculators/ui/modulo_calcolatore.h"

class QTabBar;

namespace gravo {

class Gauss : public ModuloCalcolatore {
    Q_OBJECT
public:
    Gauss(StatoProgramma& stato, Interazione& interazione, QWidget* parent);

    QTabBar* TabStrip1() const { return schede_; }

private:
    void Elabora();
    void ImpaginaCampi(QWidget* cornice);

    QTabBar* schede_;
};

void ApriGauss(StatoProgramma& stato, Interazione& interazione, QWidget* parent);

} // namespace gravo
