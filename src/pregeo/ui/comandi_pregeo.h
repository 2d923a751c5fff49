// The PREGEO subsystem on the main window: Pregeo "Gestione libretti PREGEO" opens the
// field-book workspace on the open job, and a start-up step drops the old archive table
// "Arch2" from GRAVO.MDB.
#pragma once

namespace gravo {

class Applicazione;

void RegistraComandiPregeo(Applicazione& applicazione);

} // namespace gravo
