// The one row of the job's general data (`Dati_generali`, table 0) as the general-data form
// shows it: box i holds field i + 1 (descriptions, notes, date, report, free text, tolerance,
// calculation mode). Tolerances are shown and edited with "." as decimal point and stored
// through the locale's separator.
#pragma once

#include "app/core/separatori_decimali.h"

#include <QString>
#include <QStringList>

namespace gravo {

namespace db {
class Database;
class Recordset;
} // namespace db
struct StatoProgramma;

// The texts of the boxes from the first row in key order, one per Tag: a Null field gives the
// empty text, a box whose Tag begins with "D" the number with "." as decimal point, a date
// dd/mm/yyyy. A table without rows gives empty texts.
QStringList LeggiDatiGenerali(db::Recordset& tabella, const QStringList& tag,
                              const SeparatoriDecimali& separatori);

// Stores the boxes into the first row of `tabella`, open on `lavoro` (a table without rows gets
// one): an empty text stores Null, a box whose Tag begins with "D" its number with the locale's
// separator, the others their text. Nothing is stored when a field refuses its value (the
// failure is raised).
void ScriviDatiGenerali(db::Database& lavoro, db::Recordset& tabella, const QStringList& testi,
                        const QStringList& tag, const SeparatoriDecimali& separatori);

// The saved settings become the program's: the mode "R" or "I" and the tolerance read with "."
// as decimal point. An empty tolerance is stored as Null and, as when a job with a Null tolerance
// is opened, leaves the program's tolerance as it was; so does one that is no number above 0
// (the box refuses such a text, but a row may hold one from before).
void ApplicaImpostazioniLavoro(StatoProgramma& stato, bool ridotta, const QString& tolleranza);

} // namespace gravo
