// The job drawing of the drawing-readings tests, written by ezdxf around the job of
// lavoro_recupero_prova.h (drawing x = east, y = north):
//  - star 0 around S, drawn at (1100, 2100) while the traverse puts S at (1110, 2105) from the
//    opening PF at (1000, 2000): P1 (read already from S), P2 (labelled "p2" on layer "ln",
//    0.04 mm off its line end) and a line end without label;
//  - star 1: a line whose start carries no label;
//  - star 2 around Q9, a station outside the traverse, every line drawn towards it: B, C, and
//    two long labels whose first 6 characters agree;
//  - star 3 around the isolated vertex V1, drawn at (1190, 2190), computed at (1200, 2200): D;
//  - a label and a line on another layer, which do not count.
#pragma once

#include "support/strumento_ezdxf.h"

#include <QString>

namespace gravo::prova {

inline constexpr auto ScriptDisegnoRecupero = R"PY(
import sys, ezdxf
doc = ezdxf.new('R2000')
doc.layers.add('LN')
msp = doc.modelspace()
LINEE = [
    ((1100, 2100), (1150, 2200), 'LN'),
    ((1100, 2100), (1080, 2050), 'LN'),
    ((1100, 2100), (1120, 2130), 'LN'),
    ((3000, 3000), (3010, 3000), 'LN'),
    ((480, 500), (500, 500), 'LN'),
    ((500, 490), (500, 500), 'LN'),
    ((530, 540), (500, 500), 'LN'),
    ((560, 580), (500, 500), 'LN'),
    ((1190, 2190), (1190, 2290), 'LN'),
    ((1100, 2100), (1300, 2300), 'ALTRO'),
]
TESTI = [
    ('S', 1100, 2100, 'LN'), ('P1', 1150, 2200, 'LN'), ('p2', 1080.00004, 2050, 'ln'),
    ('q9', 500, 500, 'LN'), ('B', 480, 500, 'LN'), ('C', 500, 490, 'LN'),
    ('LUNGO1X', 530, 540, 'LN'), ('LUNGO1Y', 560, 580, 'LN'),
    ('V1', 1190, 2190, 'LN'), ('D', 1190, 2290, 'LN'), ('NASCOSTO', 1120, 2130, 'ALTRO'),
]
for inizio, fine, layer in LINEE:
    msp.add_line(inizio, fine, dxfattribs={'layer': layer})
for testo, x, y, layer in TESTI:
    msp.add_text(testo, dxfattribs={'layer': layer, 'insert': (x, y), 'height': 1.0})
doc.saveas(sys.argv[1])
)PY";

inline bool ScriviDisegnoRecupero(const QString& percorso) {
    return EseguiEzdxf(QString::fromUtf8(ScriptDisegnoRecupero), {percorso});
}

} // namespace gravo::prova
