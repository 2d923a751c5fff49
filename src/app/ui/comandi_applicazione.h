// The commands of the application shell: the job commands of the File menu, the printer setup,
// the end of the program, the merge of a points archive, the external commands and the About
// box.
#pragma once

namespace gravo {

class Applicazione;

void RegistraComandiApplicazione(Applicazione& applicazione);

} // namespace gravo
