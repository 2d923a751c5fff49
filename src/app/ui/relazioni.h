// The standard texts of technical reports in the archive (`Relazioni`, table 27): the record
// form "Modelli di Relazioni", one record per code (left-aligned in ten characters, upper case)
// with a description and the text. The general-data form pastes these texts into a job's report.
#pragma once

#include "app/ui/modulo_record.h"

class QTabWidget;

namespace gravo {

class Relazioni : public ModuloRecord {
    Q_OBJECT
public:
    Relazioni(StatoProgramma& stato, Interazione& interazione, QWidget* parent);

protected:
    // The picker opens beside the box as placed on the tab strip.
    QPoint PosizioneElenco(int casella) const override;
    // Numbers are shown grouped once a box is left.
    bool UscitaCasella(int casella) override;

private:
    QTabWidget* schede_;
};

// Opens the form modal; nothing when the archive's table cannot be opened (the error box has
// said why).
void ApriRelazioni(StatoProgramma& stato, Interazione& interazione, QWidget* parent);

} // namespace gravo
