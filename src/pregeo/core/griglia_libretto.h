// The book grid `Lavori` read as the book's records and filled from them: row 0 is the header,
// every row under it one record (column 0 the type code, column 1 the fields text, column 2
// "Origine" the mark "agg" of a record that PREGEO keeps in the archive's `agg` column).
#pragma once

#include "pregeo/core/record_libretto.h"

#include <vector>

namespace gravo {

class ModelloGriglia;

// The column of the mark of a record from `agg`.
inline constexpr int ColonnaOrigine = 2;

// Whether the row holds a record from `agg`.
bool RigaAggiunta(const ModelloGriglia& lavori, int riga);

// A record from `agg` is PREGEO's: a save does not write it, so it is not edited here.
inline constexpr auto AvvisoRigaAggiunta =
    "La riga viene dalla colonna agg dell'archivio di PREGEO, che la conserva e la legge dopo "
    "il libretto: si modifica in PREGEO.";
// The same for the rows of a command on a selection, followed by the rows it left, one a line.
inline constexpr auto AvvisoRigheAggiunte =
    "Queste righe vengono dalla colonna agg dell'archivio di PREGEO, che le conserva e le legge "
    "dopo il libretto: si modificano in PREGEO e sono rimaste come erano:";

// Every row under the header, in grid order.
std::vector<RigaLibretto> RigheDelLibretto(const ModelloGriglia& lavori);

// Whether no row under the header holds a type code or a field: a new grid's empty row.
bool LibrettoVuoto(const ModelloGriglia& lavori);

// The grid cut to its header and filled with the records, one row each; no record leaves one
// empty row, as a new grid. The current cell goes to row 1, column 1.
void MettiLibrettoInGriglia(ModelloGriglia& lavori, const std::vector<RigaLibretto>& righe);

} // namespace gravo
