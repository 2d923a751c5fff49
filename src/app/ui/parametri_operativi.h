// The settings dialog ParametriOperativi, "Parametri Operativi": the program's default tolerance
// of reciprocal readings, the command lines of PREGEO and of the CAD program, the default
// calculation mode and the CAD program's language, kept in section "Parametri" of the settings
// file. Every opening reads the file again; closing after a change asks "Vuoi salvare i
// cambiamenti?" and writes the five keys on Yes. A job keeps its own mode and tolerance: saved
// here they are the open job's only until the next job is opened.
#pragma once

#include "app/ui/modulo_campi.h"

class QRadioButton;

namespace gravo {

class ParametriOperativi : public ModuloCampi {
    Q_OBJECT
public:
    ParametriOperativi(StatoProgramma& stato, Interazione& interazione, QWidget* parent);

    // Reads the settings file into the boxes and the options.
    void Carica();

    QRadioButton* Ridotta() const { return ridotta_; }
    QRadioButton* Inclinata() const { return inclinata_; }
    QRadioButton* CadIng() const { return cadIng_; }
    QRadioButton* CadIta() const { return cadIta_; }
    QPushButton* Sfoglia() const { return sfoglia_; }
    QPushButton* Chiudi() const { return chiudi_; }

protected:
    bool ControllaCasella(int casella) override;
    QString TestoAmmesso(int casella) const override;
    // Closing after a change stores the settings.
    bool SalvaInChiusura() const override { return true; }
    void DoppioClicCasella(int casella) override;
    void ScaricaModulo() override;

private:
    void ClicOpzione();
    void ClicSfoglia();

    QRadioButton* ridotta_;
    QRadioButton* inclinata_;
    QRadioButton* cadIng_;
    QRadioButton* cadIta_;
    QPushButton* sfoglia_;
    QPushButton* chiudi_;
    bool selezioneRidotta_ = false;
    bool selezioneCadIta_ = false;
};

void ApriParametriOperativi(StatoProgramma& stato, Interazione& interazione, QWidget* parent);

} // namespace gravo
