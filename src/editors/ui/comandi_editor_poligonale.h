// The menu items of the traverse and isolated-vertex editors ("Sviluppo &Poligonale",
// "Vertici &Isolati" and their toolbar buttons), and their closing step whenever the job or
// the program closes.
#pragma once

namespace gravo {

class Applicazione;

void RegistraComandiEditorPoligonale(Applicazione& applicazione);

} // namespace gravo
