// The reading editor "Libretto PREGEO - Riga 2": a reading in one of its three forms, chosen
// with the tabs: azimuth and reduced distance (4 fields), azimuth, zenith and slope distance
// (5), the same and the target height (6). A hidden box keeps its text; only the boxes the tab
// shows are written, the note always last.
//
// A record of another number of fields is not opened (the caller says so:
// MessaggioLetturaNonAperta).
#pragma once

#include "pregeo/ui/modulo_riga.h"

namespace gravo {

// The refusal of a reading that has neither 4, 5 nor 6 fields.
QString MessaggioLetturaNonAperta(int campi);

class FrmRiga2 : public ModuloRiga {
    Q_OBJECT
public:
    enum Casella { Punto, Azimut, Zenit, Distanza, AltezzaMira, Nota };
    enum Scheda { Ridotta, Inclinata, ConAltezza };

    // The record must be empty (a new row) or a reading of 4, 5 or 6 fields.
    FrmRiga2(StatoProgramma& stato, Interazione& interazione, QWidget* parent,
             const QString& campi);

    // Whether the editor can open the record.
    static bool Apribile(const QString& campi);

protected:
    QString ComponiCampi() const override;

private:
    void ApplicaScheda(int scheda);
};

} // namespace gravo
