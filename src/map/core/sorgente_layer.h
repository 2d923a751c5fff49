// What a vector layer of the map reads, by the text of its file: a shapefile (".shp" optional),
// or a drawing's lines or texts, named by the drawing's path followed by "[CADLine]" or
// "[CADText]". Drawings are read in DXF; a DWG drawing is refused with a message that says so.
#pragma once

#include "map/core/dati_layer.h"

#include <QString>

namespace gravo {

inline constexpr auto SuffissoLineeDisegno = "[CADLine]";
inline constexpr auto SuffissoTestiDisegno = "[CADText]";

enum class GenereSorgente { Shapefile, LineeDisegno, TestiDisegno };

struct SorgenteLayer {
    GenereSorgente genere = GenereSorgente::Shapefile;
    QString percorso; // the file on disk: the drawing, or the shapefile's .shp
    QString nome;     // the layer's name: the file's base name (the drawing's with its suffix)
};

// Reads the text of a layer's file. A shapefile path gains ".shp" when it has no extension.
SorgenteLayer InterpretaSorgente(const QString& file);

// The features of the source. Throws Errore with a message naming the file when it cannot be
// read: missing, not a shapefile, a shape kind the map does not draw, a DWG drawing, a DXF
// drawing cut short.
DatiLayer LeggiSorgente(const SorgenteLayer& sorgente);

// The single readers.
DatiLayer LeggiShapefile(const QString& percorsoShp);
// LINE, POLYLINE, LWPOLYLINE and CIRCLE (as a 72-sided ring) of a drawing; fields Layer,
// Color.
DatiLayer LeggiLineeDisegno(const QString& percorsoDxf);
// TEXT of a drawing, each a point at its insertion point; fields Layer, Color, Text, Height,
// Rotation (degrees).
DatiLayer LeggiTestiDisegno(const QString& percorsoDxf);

} // namespace gravo
