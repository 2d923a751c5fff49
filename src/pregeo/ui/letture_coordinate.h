// The points grid's "Calcola letture": the readings of the grid's points from the stations they
// name, written beside the points and, on the user's confirmation, added to the book.
#pragma once

namespace gravo {

class Interazione;
class Pregeo8;

// Reads the book `Lavori`, the listing's points `CoordPreg` and the points grid `Navig`;
// writes the direction, zenith and distance of each computed row into columns 6 to 8 of
// `Navig`; tells which rows gave no reading (and which readings the book already holds), then
// asks "Confermi aggiunta letture al libretto?" and, on Yes, adds each new reading right after
// its station's record. No leaves the book as it was; nothing to add asks nothing.
void ElaboraLetture(Pregeo8& finestra, Interazione& interazione);

} // namespace gravo
