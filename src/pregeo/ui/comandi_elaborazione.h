// The commands of the workspace's toolbar "Elaborazione" that bring in PREGEO's elaboration
// listing and take its points: "Elab" (the listing from a file), "Appunti" (from the
// clipboard) and "Punti" (the points grid rebuilt from the listing). A listing replaces a box
// that is not empty, and the points replace a grid that holds points, only when the user says
// Yes; a file that cannot be read leaves the box as it was.
#pragma once

namespace gravo {

class Interazione;
class Pregeo8;
struct StatoProgramma;

void ImportaDaFile(Pregeo8& finestra, const StatoProgramma& stato, Interazione& interazione);
void ImportaDaAppunti(Pregeo8& finestra, Interazione& interazione);
void EstraiCoordinate(Pregeo8& finestra, Interazione& interazione);

// Gives the buttons "Elab", "Appunti" and "Punti" their commands.
void AttivaComandiElaborazione(Pregeo8& finestra, StatoProgramma& stato, Interazione& interazione);

} // namespace gravo
