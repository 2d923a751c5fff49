// The fill of a grid from any recordset, as the record list shows a table: a header row with
// the field names, then one row per record numbered in column 0. Field 0 (the key) is never
// shown, nor any field beyond the 14th.
#pragma once

#include "platform/db/tipi_dao.h"

#include <QString>
#include <QVariant>

class QLocale;

namespace gravo {

class Interazione;
class ModelloGriglia;
namespace db {
class Recordset;
}

inline constexpr int CampiGrigliaMassimi = 15; // the row number and fields 1 to 14
inline constexpr int LunghezzaMemoGriglia = 255;

// The text a cell shows for a value: empty for Null, numbers with the locale's decimal separator
// (without grouping, at 7 significant digits for a Single and 15 for a Double), dates as
// dd/mm/yyyy in every locale (with the time of day when there is one), True or False for a
// Boolean.
QString TestoDaValore(const QVariant& valore, const QLocale& locale);

// A column's width in characters by the field's DAO type.
int LarghezzaTipo(int tipo);

// Fills the grid from the recordset's current record on, at most `massimo` rows numbered from
// `scostamento` + 1. With `scostamento` 0 (a new list) the columns get their widths, from
// `unita` (the width of the letter "A" in twips) and the field types, their alignments and the
// header; otherwise those of the earlier fill stay. Memo cells show their first 255 characters
// with every character outside printable ASCII as a blank.
// Returns the number of rows added plus one, or 0 after a failure, which shows the error box
// (a recordset without records is one: the grid would keep no row below the header).
int CaricaGriglia(ModelloGriglia& griglia, db::Recordset& rs, int massimo, int scostamento,
                  double unita, const QLocale& locale, Interazione& interazione);

} // namespace gravo
