// The commands of the workspace's toolbar "Elaborazione" that bring in PREGEO's elaboration
// listing, take its points and draw them: "Elab" (the listing from a file), "Appunti" (from the
// clipboard), "Punti" (the points grid rebuilt from the listing) and "Scrivi" (the survey
// sketch written as the map's themes). A listing replaces a box that is not empty, and the
// points replace a grid that holds points, only when the user says Yes; a file that cannot be
// read leaves the box as it was.
#pragma once

namespace gravo {

class Interazione;
class Pregeo8;
struct StatoProgramma;

void ImportaDaFile(Pregeo8& finestra, const StatoProgramma& stato, Interazione& interazione);
void ImportaDaAppunti(Pregeo8& finestra, Interazione& interazione);
void EstraiCoordinate(Pregeo8& finestra, Interazione& interazione);

inline constexpr auto TestoGraficaSenzaPunti =
    "Nessun punto nella griglia delle coordinate: la grafica non è stata scritta.";

// The survey sketch's themes written from the points grid, the book and the text height of tab
// "DXF". With no point in the grid (no row, or blank rows only) nothing changes and false is
// returned; else the map is emptied first (its caller loads the themes again) and true is returned.
// A failure shows the error box and leaves the job's tables and the theme files as they were; the
// book's entries that could not be drawn are listed in one message. With `resoconto` (the user's
// own "Scrivi") that message first says what was written, or that there was no point to write.
bool ScriviGrafica(Pregeo8& finestra, StatoProgramma& stato, Interazione& interazione,
                   bool resoconto = false);

// Gives the buttons "Elab", "Appunti", "Punti" and "Scrivi" their commands.
void AttivaComandiElaborazione(Pregeo8& finestra, StatoProgramma& stato, Interazione& interazione);

} // namespace gravo
