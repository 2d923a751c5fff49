// The commands of the record forms of the program shell: the general-data form, the settings
// dialog, the report-text catalogue and the table browser, and the general-data step of the
// new-job command.
#pragma once

namespace gravo {

class Applicazione;

// Before the start-up: the new-job command ends on the general-data form, modal on its tab
// "Parametri operativi", and the modeless form runs its closing step whenever the job closes.
void AgganciaDatiGenerali(Applicazione& applicazione);

// With the other commands, once the main window exists.
void RegistraComandiModuli(Applicazione& applicazione);

} // namespace gravo
