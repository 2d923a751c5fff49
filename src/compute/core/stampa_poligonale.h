// The printed reports of a job's traverse, as the two print dialogs start them: the traverse
// between two ground tie-ins (cover, report text, tie-in sheets, register, isolated vertices,
// radiated points) and the unoriented traverse (cover, report text, the stations with their
// radiated points). Every print computes the traverse again from the open job.
#pragma once

#include <QString>
#include <vector>

namespace gravo {

class Interazione;
class LavoroStampa;
struct StatoProgramma;

enum class TipoStampaPoligonale { TraFuoriCentro, NonOrientata };

// One character a section, in the dialog's order: "X" chosen, a blank not.
QString OpzioniStampa(const std::vector<bool>& scelte);
bool NessunaScelta(const QString& opzioni);

// The page number before the first numbered page, from the text of the first-page box: its
// leading number (0 when it has none) less 1, rounded to a whole number.
int NumPaginaIniziale(const QString& primaPagina);

// Computes the traverse and lays the chosen sections out on the print job the caller started.
// The computation comes first, so that a failure (an Errore) leaves nothing laid out; a job
// without traverse stations (after the computation's message) prints the cover and report
// text alone. The radiated points rewrite the file PUNTI of the program folder. Gives the last
// page number used.
int ProduciStampaPoligonale(const StatoProgramma& stato, Interazione& interazione,
                            LavoroStampa& lavoro, TipoStampaPoligonale tipo, const QString& opzioni,
                            int numPagina);

// "Anteprima": the report recorded as pages for the preview. True when pages were recorded and
// the preview is to show them; false when nothing was chosen (the recorded job is closed) or a
// failure stopped the report: the error box has been shown, the status is "Pronto" and no page
// file is left. A report laid out leaves its last page number in stato.NumPagina.
bool RegistraStampaPoligonale(StatoProgramma& stato, Interazione& interazione, LavoroStampa& lavoro,
                              TipoStampaPoligonale tipo, const QString& opzioni, int numPagina);

// "Stampa": the report drawn straight on the printer and its document ended. A failure throws
// the printer's document away and shows the error box; nothing chosen prints nothing. A report
// printed leaves its last page number in stato.NumPagina.
void StampaDirettaPoligonale(StatoProgramma& stato, Interazione& interazione, LavoroStampa& lavoro,
                             TipoStampaPoligonale tipo, const QString& opzioni, int numPagina);

} // namespace gravo
