/*
 * Finds a reading by its station and point key, then copies its four reading fields into a grid
 * row. The copy takes the recordset's current record, so the search must have succeeded first.
 */
#include "editors/core/letture_editor.h"

#include "app/core/schema_lavoro.h"
#include "platform/db/recordset.h"

namespace gravo {

bool TrovaLettura(db::Recordset& punti, const QString& stazione, const QString& punto) {
    punti.Seek(QStringLiteral("="), ChiavePunto(stazione, punto));
    return !punti.NoMatch();
}

void CopiaLettura(const db::Recordset& punti, QStringList& riga, int prima) {
    for (int k = 0; k < 4; ++k) {
        // With `prima` 5, fields 4 to 7 go to cell indices 4 to 7; a Null leaves the cell's old
        // text.
        const QVariant valore = punti.Fields(4 + k).Value();
        if (!valore.isNull())
            riga[prima - 1 + k] = valore.toString();
    }
}

} // namespace gravo
