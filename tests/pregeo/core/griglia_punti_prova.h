// Tests: the points grid of the workspace's "Elaborazione" tab as the window sets it up, titles
// in row 0, then one row per point: id, east, north, height as text.
#pragma once

#include "platform/modello_griglia/modello_griglia.h"

#include <QString>
#include <array>
#include <vector>

namespace gravo::prova {

using RighePunti = std::vector<std::array<const char*, 4>>;

inline void RiempiGrigliaPunti(ModelloGriglia& g, const RighePunti& righe) {
    g.setCols(5);
    g.setFixedRows(0);
    g.setRows(static_cast<int>(righe.size()) + 1);
    g.setFixedRows(righe.empty() ? 0 : 1); // so that the header may stand alone
    const char* titoli[] = {"ID", "Punto", "Est", "Nord", "Quota"};
    for (int c = 0; c < 5; ++c)
        g.setTextMatrix(0, c, QString::fromUtf8(titoli[c]));
    for (size_t r = 0; r < righe.size(); ++r)
        for (int c = 0; c < 4; ++c)
            g.setTextMatrix(static_cast<int>(r) + 1, c + 1, QString::fromUtf8(righe[r][c]));
}

} // namespace gravo::prova
