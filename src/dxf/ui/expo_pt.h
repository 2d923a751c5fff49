// The survey DXF export dialog: the drawing parameters of the two exports to the job drawing
// and the button that runs the one the menu command chose (`TabellaSorgente` 4: the result
// listing with the point index; 5: the coordinates table, which takes only the radius, the text
// height and the distance). Every opening starts from the defaults; nothing is remembered.
#pragma once

#include "app/ui/modulo_campi.h"
#include "dxf/core/esporta_rilievo.h"

class QComboBox;
class QGroupBox;
class QRadioButton;

namespace gravo {

inline constexpr int TabellaRilievoDxf = 4;
inline constexpr int TabellaCoordinateDxf = 5;

class ExpoPT : public ModuloCampi {
    Q_OBJECT
public:
    enum Casella { Raggio, AltezzaTesto, DistanzaTesto, Inclinazione, Decimali };

    ExpoPT(StatoProgramma& stato, Interazione& interazione, QWidget* parent);

    // The parameters as the boxes give them now.
    ParametriEsportazione Parametri() const;

    QComboBox* Combo1() const { return combo1_; }
    QRadioButton* TipDXF(int i) const { return tipDxf_[i]; }
    QGroupBox* FormatoDXF() const { return formatoDxf_; }
    QPushButton* Stampa() const { return stampa_; }
    QPushButton* Chiudi() const { return chiudi_; }

protected:
    // The radius may not be negative, the text height must be above 0, the decimals 0 to 6.
    bool ControllaCasella(int casella) override;
    QString TestoAmmesso(int casella) const override;

private:
    void CreaControlli();
    void Elabora();

    bool coordinate_ = false;
    QComboBox* combo1_ = nullptr;
    QGroupBox* formatoDxf_ = nullptr;
    QRadioButton* tipDxf_[2] = {nullptr, nullptr};
    QPushButton* stampa_ = nullptr;
    QPushButton* chiudi_ = nullptr;
};

// Opens the dialog modally over `parent` for the export of `tabellaSorgente`; where this account
// may not make the job's files (ProprietarioFileDelLavoro) it says so instead.
void ApriExpoPT(StatoProgramma& stato, Interazione& interazione, QWidget* parent);

} // namespace gravo
