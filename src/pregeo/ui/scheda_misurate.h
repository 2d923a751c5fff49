// The field-book workspace's tab "Misurate": its toolbar `Toolbar4` (the municipality codes,
// the import of measured-distance files with the workspace's progress bar, the copy of the
// grid, the check of the book's fiducial pairs and the print of the grid) and the sort popup
// of its grid `Flex1`. The check neither yields nor can be stopped: it is one pass over the
// table.
#pragma once

namespace gravo {

class Interazione;
class MenuPopup;
class Pregeo8;
struct StatoProgramma;

// Gives the tab's toolbar its commands; the popup, when there is one, sorts the grid.
void AttivaSchedaMisurate(Pregeo8& finestra, StatoProgramma& stato, Interazione& interazione,
                          MenuPopup* popup);

} // namespace gravo
