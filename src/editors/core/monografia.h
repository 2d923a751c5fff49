// The monograph sketches of the two support points: a picture, drawing or shapefile shown on
// the tie-in editor's tab "Monografie" and kept as a bitmap beside the job, the job's companion
// files <base>_apertura.bmp and _chiusura.bmp, which the tie-in prints print.
#pragma once

#include <QString>

namespace gravo {

inline constexpr auto MonografiaApertura = "apertura";
inline constexpr auto MonografiaChiusura = "chiusura";
inline constexpr auto TitoloSchizzo = "Schizzo per monografia";
inline constexpr auto FiltroSchizzo =
    "Immagine (*.TIF;*.BMP;*.JPG)|*.tif;*.bmp;*.jpg|Disegno CAD (*.DWG;*.DXF)|*.dwg;*.dxf|"
    "Shapefile (*.SHP)|*.shp";
inline constexpr auto VoceEliminaMonografia = "Elimina monografia";
inline constexpr auto DomandaEliminaMonografia = "Confermi l'eliminazione della monografia?";

enum class GenereSchizzo { Disegno, Immagine, Shapefile };

// By the file's last four characters in lower case: ".dwg", ".dxf" a drawing; ".tif", ".bmp",
// ".jpg" a picture; anything else a shapefile.
GenereSchizzo GenereSchizzoFile(const QString& percorso);

// The stored bitmap of the sketch `quale` ("apertura" or "chiusura") of the job at
// `percorsoLavoro`.
QString FileMonografia(const QString& percorsoLavoro, const QString& quale);

} // namespace gravo
