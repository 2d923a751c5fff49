// The field-book workspace's map: the survey sketch's themes loaded with the "Label" button
// pressed, and the backgrounds the user adds under them ("Sfondo"). A drawing background is
// replaced by the next background of either kind; shapefile backgrounds add up; every load of
// the themes removes them all.
#pragma once

#include <QString>

namespace gravo {

class Interazione;
class Mappa;
class StrumentiMappa;

inline constexpr auto TitoloSfondoLibretto = "Disegno di sfondo";
inline constexpr auto FiltroSfondoLibretto =
    "Disegno CAD (*.DWG;*.DXF)|*.dwg;*.dxf|Shapefile (*.SHP)|*.shp";

// Loads the sketch's themes of `cartellaShape` and shows "Label" pressed; a theme that is there
// but cannot be read is said in one message naming it.
void CaricaTemiLibretto(Mappa& mappa, StrumentiMappa& strumenti, Interazione& interazione,
                        const QString& cartellaShape);

// Removes the line and text layers of the drawing `disegno` (its path as chosen), wherever
// they lie; the other layers stay.
void RimuoviDisegnoSfondo(Mappa& mappa, const QString& disegno);

// "Sfondo": removes the drawing loaded last (`disegno`, then forgotten), asks for a drawing or
// a shapefile starting in `cartellaLavoro` and adds it at the bottom; `disegno` becomes the
// drawing's path. A file that cannot be read (a DWG) is said and adds nothing.
void ImportaSfondoLibretto(Mappa& mappa, Interazione& interazione, const QString& cartellaLavoro,
                           QString& disegno);

} // namespace gravo
