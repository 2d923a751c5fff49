#include "app/core/consultazione.h"

#include "app/core/stato_programma.h"
#include "app/core/tabelle_modulo.h"

namespace gravo {

db::Recordset ApriConsultazione(const StatoProgramma& stato, int tabella,
                                const SqlConsultazione& query) {
    const db::Database& database = DatabaseAperto(stato, tabella);
    if (!query.sql.isEmpty())
        return database.OpenRecordset(query.sql, db::dbOpenSnapshot, query.valori);
    // The name comes from the program's own table list, never from the user.
    const QString nome = stato.NomiTabelle[static_cast<size_t>(tabella)];
    return database.OpenRecordset(QStringLiteral("SELECT * FROM [%1] ORDER BY [Chiave];").arg(nome),
                                  db::dbOpenSnapshot);
}

} // namespace gravo
