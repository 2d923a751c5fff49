// The searches of the fiducial points timed without a window, each writing the rows it found
// for comparison with the sqlite3 shell's run of the same search in SQL.
#pragma once

#include <QStringList>

namespace gravo::bench {

// cerca-pf ARCHIVE X0 Y0 D ROWS: the distance search over the whole catalogue (no map), the
// rows found written to ROWS as "Comune|Foglio|Punto", in the table's order.
int CercaPFBench(const QStringList& argomenti);

// coppie-pf ARCHIVE ROWS: the pair check of a field book of 20 fiducial points (PF 1 to 20 of
// sheet 12 of A001, PF 5 and 15 with annex B) over `Misurate`, the protocols of the rows found
// written to ROWS, in the table's order.
int CoppiePFBench(const QStringList& argomenti);

} // namespace gravo::bench
