// The contour workloads of gravo-bench.
#pragma once

#include <QStringList>

namespace gravo::bench {

// contour-model TERRAIN TRIANG: the triangles of a terrain file (genera_terreno.py) as the
// contour command receives them: the mesh builder's edges, then the triangles they close,
// written one ChiaveTriangolo a line.
int ModelloCurve(const QStringList& argomenti);

// contour TRIANG FOLDER INTERVAL: the contour lines of the triangles every INTERVAL metres,
// curve.dxf, the scripts and CATENA written in FOLDER. Prints the counts and "curve WALL CPU":
// the seconds of the contour work, from the triangle keys to the files in place.
int CurveLivelloBench(const QStringList& argomenti);

} // namespace gravo::bench
