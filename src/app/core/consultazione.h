// The rows that the record list shows: a table in key order, or a query that the opening
// window hands over. A handed query is a fixed text of the program whose values are bound,
// never pieced together from typed or stored names.
#pragma once

#include "platform/db/recordset.h"

#include <QString>
#include <QVariantList>

namespace gravo {

struct StatoProgramma;

struct SqlConsultazione {
    QString sql; // empty: every row of the table in key order
    QVariantList valori;
};

// The longest list the record list shows.
inline constexpr int RigheConsultazione = 2000;

// A read-only snapshot of the rows, on the archive for a table number above 20, else on the
// open job. Raises Errore when the database is not open or refuses the query.
db::Recordset ApriConsultazione(const StatoProgramma& stato, int tabella,
                                const SqlConsultazione& query);

} // namespace gravo
