// The coordinate frame of the survey drawings: the rectangle of the drawing extents, a second
// one a margin outside it, a tick every 100 drawing units across all four sides and the
// coordinate of each tick beside it.
#pragma once

#include "platform/errore.h"

namespace gravo {

class ScritturaTesto;
struct GlobaliDxf;

// Ticks one side of the frame may carry (50 km at a tick every 100 m): more means extents no
// survey drawing has, and a frame that would bury the drawing under its ticks.
inline constexpr int MassimoTaccheCornice = 500;
inline constexpr long ErroreCornice = 6;

// Appends the frame's LINEs (layer PARAM, no colour, no linetype) and TEXTs (layer TESTO,
// height DxfAltezzaTesto, width factor 0.8) to the ENTITIES section of the drawing, on the
// extents DxfXMin..DxfXMax by DxfYMin..DxfYMax. The margin between the rectangles and the
// half-length of each tick is twice the label height. Ticks lie on whole hundreds from the
// hundred at or below the minimum to the one at or below the maximum; the last tick of each
// side has no label. Throws Errore (ErroreCornice), before writing anything, when the extents
// are not numbers, lie beyond a 32-bit tick number, or give a side more than
// MassimoTaccheCornice ticks.
void ScriviCorniceDXF(const GlobaliDxf& globali, ScritturaTesto& canale);

} // namespace gravo
