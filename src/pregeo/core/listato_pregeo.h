// PREGEO's elaboration listing: the text the workspace keeps in its box `DatiElab` and the
// points taken from it into the points grid `CoordPreg` (ID, Punto, Est, Nord, Quota).
//
// Two kinds of listing line are read, every other line (titles, blank lines, any other length
// or no marker) is skipped. Positions count from 1; a value is the ten characters at its place,
// blanks included, with no conversion:
// - a coordinate line: exactly 91 characters, "+/-" at 28..30; name 1..16 (trimmed), north
//   17..26, east 37..46;
// - a height line: exactly 37 characters, "+/-" at 28..30 or 29..31; name 1..16 (trimmed),
//   height 17..26. It sets the height of every point already read with that exact name
//   (case-sensitive); a height before its point has no effect.
#pragma once

#include "pregeo/core/archivio_pregeo.h"

#include <QString>
#include <vector>

namespace gravo {

class ModelloGriglia;

inline constexpr auto TitoloFileElaborazione = "File con elaborazione PREGEO";
inline constexpr auto FiltroFileElaborazione = "Tutti i file (*.*)|*.*";
inline constexpr auto DomandaSostituisciElaborazione =
    "Il testo dell'elaborazione non è vuoto: sostituirlo con quello importato?";
inline constexpr auto DomandaSostituisciPunti =
    "La griglia dei punti contiene già dei punti: sostituirli con quelli dell'elaborazione?";

// The points of a listing, numbered from 1 in the order of their coordinate lines. The
// listing's lines may end with CR LF, LF or a lone CR; it may be of any length.
std::vector<PuntoArchiviato> PuntiDellElaborazione(const QString& elaborazione);

// The listing file as the box holds it: every line followed by a line end. The errors of the
// text file layer (53, 75).
QString LeggiFileElaborazione(const QString& percorso);

// Whether the points grid holds a point: a row under the header with a cell not empty.
bool GrigliaPuntiOccupata(const ModelloGriglia& griglia);

// The points grid cut to its header and filled with the points, one row each; no point leaves
// one empty row, as a new grid.
void MettiPuntiInGriglia(ModelloGriglia& griglia, const std::vector<PuntoArchiviato>& punti);

} // namespace gravo
