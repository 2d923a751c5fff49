// The line styles the layer dialogs offer, each with a sample picture: the style code is the
// item's position (0 solid, 1 dashed, 2 dotted, 3 dash-dot, 4 dash-dot-dot), as the map's line
// symbols take it.
#pragma once

#include <QIcon>
#include <QString>

class QComboBox;

namespace gravo {

inline constexpr int NumeroTipiLinea = 5;

// The item's key: "Continua", "Tratt", "Punt", "TrattPunt", "TrattPuntPunt".
QString ChiaveTipoLinea(int stile);
// A black line of the style across a small picture.
QIcon IconaTipoLinea(int stile);
// Empties the picker and gives it the five styles: each item the sample picture, the text of
// its code ("0" to "4") and its key as item data.
void RiempiTipiLinea(QComboBox& tl);

} // namespace gravo
