// The station editor "Libretto PREGEO - Riga 1": the station's identifier, the instrument
// height and the note (record type 1, three fields).
#pragma once

#include "pregeo/ui/modulo_riga.h"

namespace gravo {

class FrmRiga1 : public ModuloRiga {
    Q_OBJECT
public:
    enum Casella { Identificativo, AltezzaStrumento, Nota };

    FrmRiga1(StatoProgramma& stato, Interazione& interazione, QWidget* parent,
             const QString& campi);

protected:
    QString ComponiCampi() const override;
};

} // namespace gravo
