// The utilities command that converts a version-3 job set into a new job.
#pragma once

namespace gravo {

class GestioneLavoro;
class Interazione;
class TabellaComandi;
struct StatoProgramma;

inline constexpr auto TitoloSetVersione3 = "Selezionare Codice del Lavoro";
inline constexpr auto FiltroSetVersione3 = "Gravo versione 3|*.grv;*.dat;*.rel;*.lib;*.rtd;*.rtf";

// Creates a new job (the new-job command, with its general-data form), asks for a file of the
// set, and converts the set into the new job, which stays the open job. A cancel of either
// question ends the command; a failure shows the error box and leaves the new job open and
// empty.
void ConvertiDatiVersione3(GestioneLavoro& lavoro, StatoProgramma& stato, Interazione& interazione);

// Utilità "Converti dati versione 3", registered only where new jobs can be made (the job
// tables' step is there).
void RegistraComandiVersione3(TabellaComandi& comandi, GestioneLavoro& lavoro,
                              StatoProgramma& stato, Interazione& interazione);

} // namespace gravo
