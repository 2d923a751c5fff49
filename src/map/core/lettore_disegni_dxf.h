// The map's reader of drawings (the stand-in for the map control's CAD plug-in): the lines and
// texts of a DXF drawing as map features, read through the DXF reader's entity list. A DWG
// drawing is refused with a message that says so.
#pragma once

#include "platform/modello_mappa/sorgente_layer.h"

namespace gravo {

// The entities of frozen and off layers are left out, as CAD leaves them. Blocks are drawn
// where the drawing inserts them (nested ones too), moved, scaled and turned as their inserts
// say; an entity of layer 0 or colour BYBLOCK in a block takes its insert's; the attributes
// of an insert are its texts.
//
// LINE, POLYLINE, LWPOLYLINE (a closed one with its closing side), CIRCLE (as a 72-sided
// ring) and ARC (its share of those sides) of a drawing; fields Layer, Color.
DatiLayer LeggiLineeDisegno(const QString& percorsoDxf);
// TEXT and ATTRIB of a drawing, each a point at the point it is placed by (its insertion point,
// or its alignment point when it is aligned otherwise); fields Layer, Color, Text, Height,
// Rotation (degrees), HAlign and VAlign (the drawing's codes 72 and 73), WidthFactor.
DatiLayer LeggiTestiDisegno(const QString& percorsoDxf);

class LettoreDisegniDxf final : public LettoreDisegni {
public:
    DatiLayer LeggiLinee(const QString& percorsoDisegno) const override {
        return LeggiLineeDisegno(percorsoDisegno);
    }
    DatiLayer LeggiTesti(const QString& percorsoDisegno) const override {
        return LeggiTestiDisegno(percorsoDisegno);
    }
};

// Any layer source, its drawings read as DXF.
DatiLayer LeggiSorgente(const SorgenteLayer& sorgente);

} // namespace gravo
