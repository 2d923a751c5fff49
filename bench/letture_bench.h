// The workload of the readings computed from coordinates for gravo-bench.
#pragma once

#include <QStringList>

namespace gravo::bench {

// letture-coordinate FOLDER: the folder's libretto.tsv (type TAB fields), coordinate.tsv
// (point TAB east TAB north TAB height) and navig.tsv (station TAB point TAB east TAB north TAB
// height TAB target height), UTF-8, one row a line; on the standard output each points-grid
// row's number (from 1) with its direction, zenith and distance, or "-" when it gave none,
// then the book with the new readings, one record line each.
int LettureCoordinateBench(const QStringList& argomenti);

} // namespace gravo::bench
