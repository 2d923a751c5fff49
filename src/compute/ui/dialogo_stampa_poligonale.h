// The two print dialogs of a job's traverse: "Stampa POLIGONALE" (the traverse between two
// ground tie-ins, six sections) and "Stampa POLIGONALE NON ORIENTATA" (three sections). The
// user ticks the sections and gives the number of the first page, then records the report for
// the preview ("&Anteprima") or prints it straight on the program's printer ("&Stampa"); either
// way the dialog closes. Every box starts ticked and the first page at "1" at each opening.
#pragma once

#include "app/ui/modulo_campi.h"
#include "compute/core/stampa_poligonale.h"

#include <vector>

class QCheckBox;
class QPrinter;

namespace gravo {

class StampaPoligonale : public ModuloCampi {
public:
    StampaPoligonale(TipoStampaPoligonale tipo, StatoProgramma& stato, Interazione& interazione,
                     QPrinter& stampante, QWidget* parent);

    // The option string of the ticked boxes.
    QString Opzioni() const;
    QCheckBox* OpzSta(int indice) const { return opzioni_.at(static_cast<size_t>(indice)); }
    QPushButton* Anteprima() const { return anteprima_; }
    QPushButton* Stampa() const { return stampa_; }
    QPushButton* Chiudi() const { return chiudi_; }

private:
    void Registra();
    void StampaDiretta();

    TipoStampaPoligonale tipo_;
    QPrinter& stampante_;
    std::vector<QCheckBox*> opzioni_;
    QPushButton* anteprima_;
    QPushButton* stampa_;
    QPushButton* chiudi_;
};

// The menu commands: the dialog, modal over the main window.
void ApriStampaPoligonale(TipoStampaPoligonale tipo, StatoProgramma& stato,
                          Interazione& interazione, QPrinter& stampante, QWidget* finestra);

} // namespace gravo
