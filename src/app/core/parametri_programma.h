// Start-up reading of the program parameters from the settings file into the program state,
// each with its default, and the values that start-up fixes once for the whole run.
#pragma once

class QLocale;

namespace gravo {

struct StatoProgramma;

// The constants of the state: pi, table names, the last browsable table, no print job.
void InizializzaStato(StatoProgramma& stato);

// Section "Parametri": calculation mode, tolerance, external commands, CAD language, PREGEO
// folders and the user's name. Folder 0 is emptied when PREGEO's archive is missing.
void LeggiParametri(StatoProgramma& stato);

// Decimal separators of the user's locale.
void LeggiSeparatori(StatoProgramma& stato, const QLocale& locale);

} // namespace gravo
