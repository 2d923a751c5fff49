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

// overlap SQUARES: the triangle-overlap check of the terrain model on a strip of SQUARES squares
// of 1 m (two triangles each) laid east-west, then the same strip north-south, at national-grid
// coordinates. Prints "sovrapposizioni-est-ovest WALL" and "sovrapposizioni-nord-sud WALL";
// fails (exit 1) when the north-south strip takes more than twice the east-west one.
int SovrapposizioniBench(const QStringList& argomenti);

} // namespace gravo::bench
