// The radiated points on report pages: "S", the radiated-points section of the traverse report,
// with stored readings and computed results; "L", the readings pages of the field book, with the
// stored readings alone. One station or vertex a page, its heading repeated every 67 readings;
// a station without listed readings prints nothing.
#pragma once

#include "compute/core/punti_battuti.h"

#include <vector>

namespace gravo {

class LavoroStampa;

// What the page headings carry besides the station.
struct PagineRapporto {
    QString NomeLavoro;
    QString NomeUtente; // element 0: the user's name
    int NumPagina = 0;  // the last page number used; raised by one for each heading
};

// Lays the blocks out on the print job (started by the caller, who also ends it). After the
// last heading a new page is begun for the report that follows.
void StampaPuntiBattuti(const std::vector<BloccoPuntiBattuti>& blocchi, bool libretto, bool modoI,
                        LavoroStampa& lavoro, PagineRapporto& pagine);

// The practice number printed on reports: the job's name with "/" before its last two
// characters ("123456" gives "1234/56"); a name shorter than 3 characters whole.
QString NumeroPratica(const QString& nomeLavoro);

} // namespace gravo
