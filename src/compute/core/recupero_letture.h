// "Recupero Letture Punti": readings taken back from the job drawing. On layer "LN" of
// <job>.dxf the surveyor draws lines from a station to new points and labels the station and
// the points; each star of lines is carried onto its station as the traverse computes it
// (stretched about the opening PF), oriented on a reading the station already has, and every
// labelled line end becomes a polar reading keyed on the label's whole name (a name met twice
// is read once and reported). The report "stampa.out" and one reading file per star go to a
// folder of the run's own (CartellaComando), removed with them when the command ends: another
// copy of the program running the command meanwhile has its own. The readings join the job's
// "Punti_battuti" only when the user confirms, in one transaction, and those of a star with
// nothing to orient on (reported, correction 0) only when the user confirms them too.
#pragma once

#include <QString>
#include <functional>

namespace gravo {

class Interazione;
struct StatoProgramma;

// The report and the reading file of star `indice` (from 0), in the run's folder `cartella`.
QString PercorsoRapportoLetture(const QString& cartella);
QString PercorsoLettureStella(const QString& cartella, int indice);

// Shows the written report to the user (the text viewer in the program); the reading files are
// beside it while it is shown.
using MostraRapporto = std::function<void(const QString& percorso)>;

// The command on the open job, with its status texts. Ends with a message when the job has no
// readings, no drawing or no line on layer "LN". A failure shows the error box: before the
// user's answer the job is untouched, and a failed update adds nothing.
void RecuperaLetturePunti(StatoProgramma& stato, Interazione& interazione,
                          const MostraRapporto& mostra);

} // namespace gravo
