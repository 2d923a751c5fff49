// The window Pothenot, "POTHENOT": the resection of a station P from three points A, B, C of
// known coordinates and the readings taken at P towards them. "&Risolvi" lists the fifteen
// steps of the computation, the station's east and north last; a station near the circle
// through A, B and C gets a warning with the result.
#pragma once

#include "calculators/ui/modulo_calcolatore.h"

namespace gravo {

class Pothenot : public ModuloCalcolatore {
    Q_OBJECT
public:
    Pothenot(StatoProgramma& stato, Interazione& interazione, QWidget* parent);

private:
    void Risolvi();
};

void ApriPothenot(StatoProgramma& stato, Interazione& interazione, QWidget* parent);

} // namespace gravo
