// The header editor "Libretto PREGEO - Riga 0": the survey's date and protocol, the
// municipality code (its name looked up in the archive's municipalities, the picker on a double
// click), the sheet, the parcels, the surveyor, the professional title and the province (record
// type 0, eight fields).
//
// The date is typed and shown dd/mm/yyyy and written ddmmyyyy; a typed sheet is written by the
// sheet rule ("12" -> "0120"). The record is read only when it holds at least two "|"; one
// that is not read, closed with every box still empty, comes back as it came.
#pragma once

#include "pregeo/ui/modulo_riga.h"

namespace gravo {

class FrmRiga0 : public ModuloRiga {
    Q_OBJECT
public:
    enum Casella {
        Data,
        Protocollo,
        CodiceComune,
        Foglio,
        Particelle,
        Tecnico,
        TitoloLetto, // field 7 as read; lies under the list, never written
        Provincia
    };

    FrmRiga0(StatoProgramma& stato, Interazione& interazione, QWidget* parent,
             const QString& campi);

    QComboBox* Combo1() const { return combo1_; }

protected:
    QString ComponiCampi() const override;
    bool UscitaCasella(int casella) override;
    void DoppioClicCasella(int casella) override;

private:
    // Every box empty and no title chosen.
    bool NullaScritto() const;

    QComboBox* combo1_ = nullptr;
};

} // namespace gravo
