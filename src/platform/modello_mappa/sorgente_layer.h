// What a vector layer of the map reads, by the text of its file: a shapefile (".shp" optional),
// or a drawing's lines or texts, named by the drawing's path followed by "[CADLine]" or
// "[CADText]". The map control reads shapefiles itself; a drawing it reads only through the
// drawing reader it is given (its CAD plug-in), which the map subsystem provides.
#pragma once

#include "platform/modello_mappa/dati_layer.h"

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

// Reads a drawing's lines and texts into map features. Both throw Errore with a message
// naming the file when the drawing cannot be read.
class LettoreDisegni {
public:
    virtual ~LettoreDisegni() = default;
    virtual DatiLayer LeggiLinee(const QString& percorsoDisegno) const = 0;
    virtual DatiLayer LeggiTesti(const QString& percorsoDisegno) const = 0;
};

// Reads the text of a layer's file. A shapefile path gains ".shp" when it has no extension.
SorgenteLayer InterpretaSorgente(const QString& file);

// The features of the source, a drawing through `disegni`. Throws Errore with a message naming
// the file when it cannot be read: missing, not a shapefile, a shape kind the map does not
// draw, a drawing without a reader or that the reader refuses.
DatiLayer LeggiSorgente(const SorgenteLayer& sorgente, const LettoreDisegni* disegni);

DatiLayer LeggiShapefile(const QString& percorsoShp);

// The one refusal of a layer's file: Errore 75, "Il file … non si può leggere come tema della
// mappa: <motivo>".
[[noreturn]] void TemaNonLeggibile(const QString& percorso, const QString& motivo);

} // namespace gravo
