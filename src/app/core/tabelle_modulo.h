// The tables of the record forms by table number (NomiTabelle): a number above 20 names a table
// of the archive, any other one of the open job. A record form keeps its table open in slot t
// of Tabelle from its load to its unload; CercaValore reads one field of any table by key.
#pragma once

#include "platform/db/database.h"

#include <QString>

namespace gravo {

struct StatoProgramma;

// The table numbers of the record forms of the program shell.
inline constexpr int NumeroDatiGenerali = 0;
inline constexpr int NumeroRelazioni = 27;
inline constexpr int NumeroCodiciComuni = 28;

// The database that holds table t: the archive above 20, else the open job; null when that
// database is not open.
db::Database* DatabaseTabella(StatoProgramma& stato, int tabella);
const db::Database* DatabaseTabella(const StatoProgramma& stato, int tabella);
// The same, raising Errore when the number is outside 0 to 30 or the database is not open.
const db::Database& DatabaseAperto(const StatoProgramma& stato, int tabella);

// Table t as a table recordset with the index "PrimaryKey". Raises Errore when the number has
// no table, its database is not open or the table cannot be opened.
db::Recordset ApriTabella(const StatoProgramma& stato, int tabella);

// Opens table t into slot t of Tabelle (the record form's load); raises as ApriTabella.
void ApriTabellaModulo(StatoProgramma& stato, int tabella);
// Closes slot t (the record form's unload); nothing when it is empty.
void ChiudiTabellaModulo(StatoProgramma& stato, int tabella);
// The recordset in slot t; the slot must be open.
db::Recordset& TabellaModulo(StatoProgramma& stato, int tabella);

// Field f of the record of table t whose key is `chiave`: its text; one blank when the field is
// Null; the empty text when the key is blank or not found and on any failure on the way (no such
// table, no job open, a key that the index cannot take).
QString CercaValore(const StatoProgramma& stato, int tabella, const QString& chiave, int campo);

} // namespace gravo
