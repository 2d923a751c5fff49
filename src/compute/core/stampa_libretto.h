// The printed field book of the open job: the cover page, the page "LIBRETTO DI CAMPAGNA" with
// the two ground tie-ins, then every station with its readings as stored: the traverse
// stations, the isolated vertices, then every other station of the readings table. A station's
// heading comes from its own station row; an isolated vertex's from the traverse computed
// silently (unplaced when it cannot be). Readings that cannot be computed are printed as stored
// and named on a last page "PUNTI NON CALCOLATI".
#pragma once

#include <array>

namespace gravo {

class Interazione;
class LavoroStampa;
struct EstremoFuoriCentro;
struct PagineRapporto;
struct StatoProgramma;

// The tie-in page, when the opening trig point has an X or a Y other than 0 (tie-ins entered);
// otherwise nothing. Counts one page.
void StampaPaginaFuoriCentro(LavoroStampa& lavoro, const std::array<EstremoFuoriCentro, 2>& estremi,
                             PagineRapporto& pagine);

// The whole field book on the print job the caller started; it ends the job. The stations and
// isolated vertices are those of the open job, loaded afresh; the pages are numbered on from
// stato.NumPagina, which is left at the last page printed. The file PUNTI of the program folder
// is rewritten from the readings. Failures (Errore) reach the caller.
void StampaLibrettoCampagna(StatoProgramma& stato, Interazione& interazione, LavoroStampa& lavoro);

// The menu command's work, recorded for the preview: true when pages were recorded. A failure
// leaves no page file: the error box has been shown and the status is "Pronto".
bool RegistraLibrettoCampagna(StatoProgramma& stato, Interazione& interazione,
                              LavoroStampa& lavoro);

} // namespace gravo
