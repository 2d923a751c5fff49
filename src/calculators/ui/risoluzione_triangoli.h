// The window RisoluzioneTriangoli, "Risoluzione triangoli": a plane triangle A, B, C solved
// from one of five sets of data, chosen among five cases, with the triangle drawn beside the
// boxes (A lower left, B lower right, C on top). The number boxes show their number grouped by
// thousands once left, and the computation reads them as shown. "&Risolvi Triangolo" lists the
// three sides and the three angles.
#pragma once

#include "calculators/ui/modulo_calcolatore.h"

#include <array>

class QRadioButton;

namespace gravo {

class RisoluzioneTriangoli : public ModuloCalcolatore {
    Q_OBJECT
public:
    RisoluzioneTriangoli(StatoProgramma& stato, Interazione& interazione, QWidget* parent);

    // The five cases, in the order of the old tab strip.
    QRadioButton* Scheda(int numero) const { return schede_.at(static_cast<size_t>(numero - 1)); }
    int SchedaScelta() const { return scheda_; }

protected:
    void EntrataCasella(int casella) override;
    bool UscitaCasella(int casella) override;

private:
    void ScegliScheda(int numero);
    void Risolvi();

    std::array<QRadioButton*, 5> schede_{};
    int scheda_ = 1;
};

void ApriRisoluzioneTriangoli(StatoProgramma& stato, Interazione& interazione, QWidget* parent);

} // namespace gravo
