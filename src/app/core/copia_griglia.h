// Block copy and paste of grid cells as text: the field-book workspace keeps its work grids in
// memo fields this way. Cells of a row are joined by TAB, every row ends with CR LF.
#pragma once

#include <QString>
#include <QStringList>

namespace gravo {

class ModelloGriglia;

// The text of rows r1 to r2 and columns c1 to c2; the current cell is left at (r2, c2). An empty
// range of rows gives the empty text. A row or column outside the grid raises Errore.
QString CopiaGriglia(ModelloGriglia& griglia, int primaRiga, int ultimaRiga, int primaColonna,
                     int ultimaColonna);

// The items that a paste adds, one a line: each is the line followed by one blank. A trailing
// CR LF adds no item; an empty line in the middle gives an item of one blank.
QStringList VociIncolla(const QString& testo);

// Adds one row a line at the end of the grid, the line's TABs separating its cells.
void IncollaGriglia(const QString& testo, ModelloGriglia& griglia);

} // namespace gravo
