// The sort popup of the result grids (the fiducial-points window's two grids and the
// measured distances of the field-book workspace): a right press on the grid shows eight sorts
// on the main window's shared popup; the chosen one sorts the selected rows, or every data row
// when no more than one row is selected, by the selected columns from left to right. The
// header row stays; a fixed column moves with its rows. A popup closed without a choice leaves
// the grid as it was.
#pragma once

#include <QObject>

namespace gravo {

class Griglia;
class MenuPopup;
struct StatoProgramma;

// Gives `griglia` its sort popup; nothing when there is no popup to show.
void AttivaOrdinaGriglia(Griglia& griglia, MenuPopup* popup, StatoProgramma& stato);

} // namespace gravo
