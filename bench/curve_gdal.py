#!/usr/bin/env python3
"""The reference of the contour benchmark: GDAL's contour generation, the work of
gdal_contour, on a raster: `curve_gdal.py RASTER OUT.dxf INTERVAL`.

The raster is opened and its band read before the clock starts (as gravo-bench has its
triangle list in memory before its own), then GDAL's contours every INTERVAL are generated
into a new DXF, with the heights as z (gdal_contour -3d), and the drawing is closed (written
whole). Prints, on a line of its own, "curve WALL CPU": the seconds of that work alone."""
import sys
import time

from osgeo import gdal, ogr


def main():
    gdal.UseExceptions()
    raster, destinazione, intervallo = sys.argv[1], sys.argv[2], float(sys.argv[3])
    sorgente = gdal.Open(raster)
    banda = sorgente.GetRasterBand(1)
    banda.ReadRaster()  # every block in GDAL's cache
    vuoto = banda.GetNoDataValue()
    driver = ogr.GetDriverByName("DXF")

    parete, processore = time.perf_counter(), time.process_time()
    disegno = driver.CreateDataSource(destinazione)
    strato = disegno.CreateLayer("curve", sorgente.GetSpatialRef(), ogr.wkbLineString25D)
    gdal.ContourGenerate(banda, intervallo, 0.0, [], int(vuoto is not None), vuoto or 0.0,
                         strato, -1, -1)
    disegno = None  # the DXF is written when it is closed
    parete, processore = time.perf_counter() - parete, time.process_time() - processore

    print(f"curve {parete:.3f} {processore:.3f}")


if __name__ == "__main__":
    main()
