#pragma once

#include <QString>
#include <QStringList>

namespace gravo::db {
class Recordset;
}

namespace gravo {

// "Ricerca Letture" of the grid editors: the readings of `Punti_battuti` (a table recordset
// on its primary key) copied into a grid row.

// Places `punti` on the reading of `punto` from `stazione`; false when there is none.
bool TrovaLettura(db::Recordset& punti, const QString& stazione, const QString& punto);

// The reading fields 4 to 7 (H_Prisma, Distanza, Zh/Disl, Azimut) of the current record into
// the cells from column `prima` (1-based) on, each only when stored.
void CopiaLettura(const db::Recordset& punti, QStringList& riga, int prima);

} // namespace gravo
