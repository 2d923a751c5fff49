// The printed results of the traverse between two ground tie-ins: the two tie-in sheets with the
// reduction of each tie-in to its station and its monograph picture, the traverse register with
// its closure, one sheet per isolated vertex (or per chain of vertices launched one from the
// other), and the radiated points.
#pragma once

#include "compute/core/punti_battuti.h"
#include "compute/core/stato_poligonale.h"

#include <QString>
#include <vector>

namespace gravo {

class Interazione;
class LavoroStampa;
struct PagineRapporto;

// What the report reads besides the computed traverse.
struct DatiRisultati {
    QString percorsoLavoro; // the job's file: the monograph pictures lie beside it
    bool modoI = true;      // the job's calculation mode, for the radiated points' columns
    std::vector<BloccoPuntiBattuti> puntiBattuti;
};

// Positions 3 to 6 of the option string ("X" chosen): tie-in sheets, traverse register,
// isolated vertices, radiated points, in this order, on the print job the caller started.
// `poligonale` has been computed (stations 1 to N and the closing PF N + 1).
void StampaRisultatiPoligonale(const StatoPoligonale& poligonale, const QString& opzioni,
                               const DatiRisultati& dati, LavoroStampa& lavoro,
                               PagineRapporto& pagine, Interazione& interazione);

// The circle correction of the closing PF as the register prints it, and the azimuth T of the
// closing direction PF -> trig carried by the traverse, which the closure rows print.
struct ChiusuraCerchio {
    double correzione = 0.0;
    double azimut = 0.0;
};
ChiusuraCerchio CorrezioneCerchioChiusura(const StatoPoligonale& poligonale);

} // namespace gravo
