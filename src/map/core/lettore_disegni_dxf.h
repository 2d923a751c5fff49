// The map's reader of drawings (the stand-in for the map control's CAD plug-in): the lines and
// texts of a DXF drawing as map features, read on the drawing's group pairs. A DWG drawing is
// refused with a message that says so.
#pragma once

#include "platform/modello_mappa/sorgente_layer.h"

#include <filesystem>
#include <optional>

namespace gravo {

// What the lines layer of a drawing notes when the drawing holds entities the map does not
// draw (a point, a spline, a dimension...): the file and the count of each kind, said once.
inline constexpr auto EntitaNonMostrate =
    "Il disegno %1 contiene entit\u00E0 che la mappa non mostra: %2.";

// The entities of frozen and off layers are left out, as CAD leaves them, and so are those of
// paper space. Blocks are drawn where the drawing inserts them (nested ones too), moved, scaled
// and turned as their inserts say; an entity of layer 0 or colour BYBLOCK in a block takes its
// insert's; the attributes of an insert are its texts (an invisible one is not drawn).
//
// LINE, POLYLINE, LWPOLYLINE (a closed one with its closing side, arcs of bulged segments as
// sides), CIRCLE (as a 72-sided ring), ARC and ELLIPSE (their share of those sides), SOLID and
// TRACE (their three or four corners, filled), HATCH (each boundary path a part of one
// feature, filled when the hatch is a solid fill, its outline otherwise) of a drawing; fields
// Layer, Color and Fill (1 for a shape to fill, its holes by the even-odd rule). Every other
// kind of entity is counted, and the count noted (DatiLayer::Nota, EntitaNonMostrate).
DatiLayer LeggiLineeDisegno(const QString& percorsoDxf);
// TEXT, ATTRIB and MTEXT of a drawing, each a point at the point it is placed by (its
// insertion point, or its alignment point when it is aligned otherwise); fields Layer, Color,
// Text, Height, Rotation (degrees), HAlign and VAlign (the drawing's codes 72 and 73),
// WidthFactor. An MTEXT gives one text per line (its breaks and its "\P"), its format codes
// taken out, each line placed as its attachment point and line spacing put it, aligned by
// its top.
DatiLayer LeggiTestiDisegno(const QString& percorsoDxf);

// Both layers of a drawing from one reading.
struct LayerDisegno {
    DatiLayer linee;
    DatiLayer testi;
};
LayerDisegno LeggiDisegnoMappa(const QString& percorsoDxf);

// The map adds a drawing's lines and then its texts: the lines' reading keeps the texts,
// which the texts' layer takes when the drawing has not changed meanwhile (its size and time
// of change), so a drawing is read once.
class LettoreDisegniDxf final : public LettoreDisegni {
public:
    DatiLayer LeggiLinee(const QString& percorsoDisegno) const override;
    DatiLayer LeggiTesti(const QString& percorsoDisegno) const override;

private:
    mutable std::optional<DatiLayer> testi_;
    mutable QString percorsoTesti_;
    mutable qint64 dimensioneTesti_ = 0;
    mutable std::filesystem::file_time_type modificaTesti_;
};

// Any layer source, its drawings read as DXF.
DatiLayer LeggiSorgente(const SorgenteLayer& sorgente);

} // namespace gravo
