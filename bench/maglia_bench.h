// The mesh builder's workload of gravo-bench.
#pragma once

#include <QStringList>

namespace gravo::bench {

// mesh TERRAIN: the points and fixed lines of a terrain file (genera_terreno.py) through the
// mesh builder with the window's default parameters. Prints the counts and, on a line of its
// own, "maglia WALL CPU": the seconds of the mesh work alone, reading excluded.
int MagliaTerreno(const QStringList& argomenti);

} // namespace gravo::bench
