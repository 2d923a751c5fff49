#!/usr/bin/env python3
"""Samples the terrain model of a triangle list (one ChiaveTriangolo a line: three corners of
42 characters, x, y, z in 14 each) on a regular grid, as the raster a grid contouring program
reads: `rasterizza_triangoli.py TRIANG GRID.asc CELL`.

Each cell takes the height of the triangle that holds its centre, interpolated linearly
between the triangle's corners: the same surface the contour command cuts. Cells outside
every triangle are nodata. The grid is written as an ESRI ASCII grid."""
import math
import sys

NODATA = -9999.0


def triangoli(percorso):
    with open(percorso, encoding="ascii") as file:
        for riga in file:
            riga = riga.rstrip("\r\n")
            yield [tuple(float(riga[v * 42 + c * 14: v * 42 + c * 14 + 14]) for c in range(3))
                   for v in range(3)]


def main():
    origine, destinazione, cella = sys.argv[1], sys.argv[2], float(sys.argv[3])
    elenco = list(triangoli(origine))
    xs = [p[0] for t in elenco for p in t]
    ys = [p[1] for t in elenco for p in t]
    x0, y0 = math.floor(min(xs)), math.floor(min(ys))
    colonne = int(math.ceil((max(xs) - x0) / cella))
    righe = int(math.ceil((max(ys) - y0) / cella))
    quote = [[NODATA] * colonne for _ in range(righe)]
    for (xa, ya, za), (xb, yb, zb), (xc, yc, zc) in elenco:
        det = (xb - xa) * (yc - ya) - (xc - xa) * (yb - ya)
        if det == 0:
            continue
        i0 = max(0, int((min(xa, xb, xc) - x0) / cella - 0.5))
        i1 = min(colonne - 1, int((max(xa, xb, xc) - x0) / cella + 0.5))
        j0 = max(0, int((min(ya, yb, yc) - y0) / cella - 0.5))
        j1 = min(righe - 1, int((max(ya, yb, yc) - y0) / cella + 0.5))
        for j in range(j0, j1 + 1):
            y = y0 + (j + 0.5) * cella
            for i in range(i0, i1 + 1):
                x = x0 + (i + 0.5) * cella
                u = ((x - xa) * (yc - ya) - (xc - xa) * (y - ya)) / det
                v = ((xb - xa) * (y - ya) - (x - xa) * (yb - ya)) / det
                if u >= -1e-12 and v >= -1e-12 and u + v <= 1 + 1e-12:
                    quote[j][i] = za + u * (zb - za) + v * (zc - za)
    with open(destinazione, "w", encoding="ascii") as uscita:
        uscita.write(f"ncols {colonne}\nnrows {righe}\nxllcorner {x0}\nyllcorner {y0}\n"
                     f"cellsize {cella}\nNODATA_value {NODATA}\n")
        for riga in reversed(quote):  # the grid's first row is the northern one
            uscita.write(" ".join(f"{q:.4f}" for q in riga) + "\n")


if __name__ == "__main__":
    main()
