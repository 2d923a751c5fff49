// The points grid `Navig` of the workspace's tab "Grafica": its row popup on the main window's
// shared popup menu (rows added, removed, copied and pasted through the run's row buffer;
// points pasted from the clipboard, imported from coordinate files and from the texts of layer
// "LN" of a drawing; the points drawn on the map; the readings computed), the numbering of its
// rows at every press and the point editor on a double click.
//
// Lines that give no point (too few fields, a coordinate that is no number) are passed over and
// named in one message; a file that cannot be read, or a drawing that fails, adds nothing.
#pragma once

namespace gravo {

class Interazione;
class MenuPopup;
class Pregeo8;
struct StatoProgramma;

inline constexpr auto TitoloFileCoordinate = "Indicare il nome di file di coordinate";
inline constexpr auto FiltroFileCoordinate = "Tutti i file (*.*)|*.*";
inline constexpr auto TitoloDxfCoordinate = "Indicare il nome di file DXF con coordinate";
inline constexpr auto FiltroDxfCoordinate = "Formato DXF (*.DXF)|*.dxf;*.DXF";

// Gives the grid its popup (nothing without a popup menu), its numbering and its editor.
void AttivaGrigliaPunti(Pregeo8& finestra, StatoProgramma& stato, Interazione& interazione,
                        MenuPopup* popup);

// Runs the popup's item `voce` on the grid, as the popup runs it; a disabled item does nothing.
// A failure is shown in the error box.
void EseguiVoceNavig(Pregeo8& finestra, StatoProgramma& stato, Interazione& interazione, int voce);

// The point editor on the grid's current row; its answer written back into the row.
void ModificaPunto(Pregeo8& finestra, StatoProgramma& stato, Interazione& interazione);

} // namespace gravo
