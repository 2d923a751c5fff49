// The survey sketch as themes of the workspace's map. From the points grid and the field book
// it refills the job's tables of sketch points (`Pregeo8_ORD`) and entities (`Pregeo8_ENT`)
// and writes the theme texts `punti.txt`, `quote.txt`, `linee.txt`, `testi.txt` of the folder
// `shape` with their shapefiles:
// - punti: every point by its id, red; its height as the value;
// - quote: every point again, labelled with its height as the drawing labels it (two
//   decimals, none for a point without a height), blue;
// - linee: the frame on whole hundreds of metres with its ticks (black), the lines between the
//   fiducial points (green), the station connections (dashed, dark red) and the boundaries
//   (their colour and line style from the boundary's code);
// - testi: the coordinate labels of the frame's ticks.
// Axes: east is the map's horizontal and the first coordinate of every vertex, north the second.
// Numbers in `linee.txt` and in the entities' vertex lists are in the runtime's Str form; the
// heights' labels use the user's decimal separator.
#pragma once

#include "pregeo/core/estrai_colleg.h"
#include "pregeo/core/record_libretto.h"

#include <QChar>
#include <QString>
#include <vector>

namespace gravo {

class ModelloGriglia;
namespace db {
class Database;
}

// The theme files of the sketch, by base name.
inline constexpr auto TemaQuoteSchizzo = "quote";

// The outcome of a run: whether there was a point to draw (without one, when the grid has no
// row under its header or only blank ones, nothing is touched), and the scan's entries that
// could not be matched to the points.
struct EsitoGrafica {
    bool scritta = false;
    SchemaRisolto schema;
    int punti = 0; // the points drawn, one a grid row
};

// Writes the sketch. `altezza` is the labels' height h (the frame stands 2·h outside the inner
// one), `separatore` the decimal separator of the heights' labels.
// All or nothing: the two tables are refilled in one transaction and the eight files put in
// place together, so a failure leaves tables and files as they were. Throws Errore before
// anything is written: 6 for a value beyond the millimetres the sketch keeps (naming the
// point; MillimetriMassimiSchizzo) or a frame beyond its limits; then the errors of the
// database and of the file writers.
EsitoGrafica MemorizzaGrafica(db::Database& lavoro, const QString& cartellaShape,
                              const ModelloGriglia& coordPreg,
                              const std::vector<RigaLibretto>& libretto, float altezza,
                              QChar separatore);

// The one message listing the entries that were not drawn because an end was not found among
// the points; empty when every entry was drawn.
QString MessaggioSchemaIncompleto(const SchemaRisolto& schema);

} // namespace gravo
