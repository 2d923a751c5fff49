// The command of the tie-in editor: Poligonale "&Apertura e Chiusura a Terra" and the toolbar
// button "Fuori Centro", and the editor's closing whenever the job closes.
#pragma once

namespace gravo {

class Applicazione;

// With the other commands, once the main window exists.
void RegistraComandiFuoriCentro(Applicazione& applicazione);

} // namespace gravo
