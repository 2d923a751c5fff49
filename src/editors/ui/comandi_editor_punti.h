// The menu items of the points editor ("&Punti Battuti", "Coordinate Rettangolari Punti") and of
// the unoriented-station form ("Stazioni Poligonale non Orientata", "Coordinate Rettangolari
// Stazioni"), each setting TabellaSorgente before its window opens, and the closing of those
// forms with the job.
#pragma once

namespace gravo {

class Applicazione;

void RegistraComandiEditorPunti(Applicazione& applicazione);

} // namespace gravo
