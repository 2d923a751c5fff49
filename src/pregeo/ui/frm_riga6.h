// The note editor "Libretto PREGEO - Riga 6": a free note of the book (record type 6, one
// field).
#pragma once

#include "pregeo/ui/modulo_riga.h"

namespace gravo {

class FrmRiga6 : public ModuloRiga {
    Q_OBJECT
public:
    FrmRiga6(StatoProgramma& stato, Interazione& interazione, QWidget* parent,
             const QString& campi);

protected:
    QString ComponiCampi() const override;
};

} // namespace gravo
