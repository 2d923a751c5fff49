// The parameters editor "Libretto PREGEO - Riga 9": the mean height, the instrument's linear and
// angular precisions, the mean east, the software version, the type of update and a note
// (record type 9, seven fields). A new record offers the version "9.00-G,Stda 3.13".
#pragma once

#include "pregeo/ui/modulo_riga.h"

namespace gravo {

inline constexpr auto VersionePregeo = "9.00-G,Stda 3.13";

class FrmRiga9 : public ModuloRiga {
    Q_OBJECT
public:
    enum Casella { Quota, EstMedia, Versione, Nota };

    FrmRiga9(StatoProgramma& stato, Interazione& interazione, QWidget* parent,
             const QString& campi);

    QComboBox* Combo1() const { return combo1_; } // type of update
    QComboBox* Combo3() const { return combo3_; } // angular precision
    QComboBox* Combo4() const { return combo4_; } // linear precision

protected:
    QString ComponiCampi() const override;

private:
    QComboBox* combo1_ = nullptr;
    QComboBox* combo3_ = nullptr;
    QComboBox* combo4_ = nullptr;
};

} // namespace gravo
