// The traverse editor's data: the stations of `Poligonale` as grid rows (Vertice, H_Strum,
// the back readings I_... towards the previous station, the fore readings A_... towards the
// next one), their fill from the stored readings, their save and the reciprocal-reading check
// of the leg being typed.
#pragma once

#include "compute/core/controlla_letture.h"
#include "editors/core/editor_cella.h"

#include <optional>

namespace gravo {

inline constexpr int CampiPoligonale = 10;

// The header string of the grid: distances and zenith angles in mode "I", reduced distances
// and height differences otherwise.
QString IntestazioniPoligonale(const QString& modoCalcolo);
// Data column 1 holds the name, 2 to 10 numbers.
TipoColonna ColonnaPoligonale(int colonna);
// The first station has no back readings (row 1, columns 3 to 6), the last no fore readings
// (columns 7 to 10): those cells take no typing. `righe` is the grid's Rows.
bool CellaChiusaPoligonale(int riga, int colonna, int righe);
// Why such a cell takes no typing, for the window's message box; empty for an open cell.
QString MotivoCellaChiusaPoligonale(int riga, int colonna, int righe);

std::vector<QStringList> LeggiPoligonale(const db::Database& lavoro);
// The stations with the keys of their records, as the window loads them.
RigheCaricate PoligonaleCaricata(const db::Database& lavoro);

// The readings of `Punti_battuti` into the rows: each station's instrument height from its own
// row, the fore readings towards the next row's station and the back readings towards the
// previous one. Names are looked up as the readings' keys hold them (trimmed, upper case);
// what is not found leaves its cells as they were.
void ConsultaPoligonale(const db::Database& lavoro, std::vector<QStringList>& righe);

// Writes the rows over the records of `Poligonale` the grid was loaded from, in one
// transaction: those records are rewritten from the first in key order, new ones added after
// them and the surplus deleted, so the loaded stations become exactly the rows in order.
// Records added since the load stay. A failure leaves the table as it was.
void MemorizzaPoligonale(db::Database& lavoro, const RigheCaricate& caricate,
                         const std::vector<QStringList>& righe);

// The check after a changed cell of row `riga` (1-based): the leg arriving at that row (the
// first leg for row 1). nullopt with a single row, where there is no leg; otherwise the
// message for the window's box, empty when the readings agree. More rows than the traverse
// computation accepts are said as well.
std::optional<QString> VerificaStazione(const std::vector<QStringList>& righe, int riga,
                                        const ImpostazioniControllo& impostazioni);

// The warning for a grid longer than the computation accepts; empty within the limit.
QString AvvisoLimite(int righe, int massimo, const char* cosa);

} // namespace gravo
