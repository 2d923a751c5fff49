// The known coordinates X, Y and the circle correction of an unoriented station, kept in the
// station's own row (blank point part) of the readings or of the coordinates table: in
// `Punti_battuti` as `Distanza`, `Zh/Disl`, `Azimut`, in `Coordinate_punti` as `Coordinata_X`,
// `Coordinata_Y`, `Correzione`.
#pragma once

#include "app/core/consultazione.h"

#include <QString>
#include <array>
#include <optional>

namespace gravo {

namespace db {
class Database;
}

using ValoriStazione = std::array<QString, 3>; // X, Y, correction

// The station row's key: the name without surrounding blanks, in upper case, in 16 characters,
// then 16 blanks.
QString ChiaveStazione(const QString& nome);

// The stored values of the station, trailing blanks removed and Null as the empty text; none
// when the station has no row of its own.
std::optional<ValoriStazione> LeggiStazioneNonOrientata(const db::Database& lavoro, int tabella,
                                                        const QString& nome);

// Writes the station row (added when missing): key, `Vertice` trimmed, `Punto` 16 blanks and
// the three values; the row's other fields are left as they are.
void MemorizzaStazioneNonOrientata(db::Database& lavoro, int tabella, const QString& nome,
                                   const ValoriStazione& valori);

// Deletes the station row, with `conPunti` also every point of the station in the same table.
// Gives the number of rows deleted (0: the station row was not stored).
long EliminaStazioneNonOrientata(db::Database& lavoro, int tabella, const QString& nome,
                                 bool conPunti);

// The station rows of the table (blank or Null point), in key order, for the record list.
SqlConsultazione ElencoStazioniNonOrientate(int tabella);

} // namespace gravo
