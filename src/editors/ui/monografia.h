// Showing, importing and removing a monograph sketch on its map (tie-in editor, tab
// "Monografie").
#pragma once

#include <QString>

namespace gravo {

class Interazione;
class Mappa;

// Export of a sketch: the bitmap is the map's picture at four times its size.
inline constexpr double FattoreMonografia = 4.0;

// Shows the stored bitmap on the map; a file that is missing or does not load leaves the map
// empty, without a message.
void CaricaMonografia(Mappa& mappa, const QString& fileMonografia);

// Shows the chosen file on the map, zoomed to it, and stores the map's picture as the
// sketch's bitmap. A file that cannot be shown is said in a message and changes nothing: the
// map keeps its sketch and the stored bitmap stays. False when nothing was stored.
bool ImportaMonografia(Mappa& mappa, const QString& scelto, const QString& fileMonografia,
                       Interazione& interazione);

// Empties the map and deletes the stored bitmap; a bitmap that cannot be deleted is said.
void EliminaMonografia(Mappa& mappa, const QString& fileMonografia, Interazione& interazione);

} // namespace gravo
