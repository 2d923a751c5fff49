// The printouts of the fiducial-points window's grids, recorded page by page for the preview:
// the catalogue grid ("STAMPA CATALOGO PUNTI FIDUCIALI") and a measured-distances grid
// ("STAMPA MISURATE PUNTI FIDUCIALI", also the field-book workspace's). Every data row of the
// grid in its current order, 71 rows a page (report rows 11 to 81) under a heading on rows 4.5
// to 10.5, each page closed by a line. Coordinates and distances through the picture
// "######0.000", read from the cell's text in either decimal form; a number wider than its
// picture is printed whole, a blank coordinate (a point without it) blank.
#pragma once

class QDate;

namespace gravo {

class LavoroStampa;
class ModelloGriglia;

inline constexpr auto TitoloCatalogoPF = "STAMPA CATALOGO PUNTI FIDUCIALI";
inline constexpr auto TitoloMisurate = "STAMPA MISURATE PUNTI FIDUCIALI";

// Record the job from IniziaStampa to FineStampa (FileSpool back to 0); the preview is the
// caller's. A grid with no data row records no page. Failures of the print engine are Errore.
void StampaCatalogoPF(const ModelloGriglia& lavori, LavoroStampa& lavoro, const QDate& oggi);
void StampaMisurate(const ModelloGriglia& flex1, LavoroStampa& lavoro, const QDate& oggi);

} // namespace gravo
