// The labels of a theme's points: the map windows give their point and label layers a new
// label renderer through this one procedure.
#pragma once

#include <QString>
#include <cstdint>

namespace gravo {

class LayerVettoriale;

// Replaces the layer's renderer by a label renderer on the three fields (text, height in
// metres, rotation in degrees), switched on; an empty text field shows no label. The text
// symbol takes the alignment codes (3 and 6 put the text's lower-left corner on the point), the
// colour only when it is not 0 and the font only when one is named; otherwise it keeps the
// renderer's own (black, Arial).
void ImpostaEtichette(LayerVettoriale& layer, const QString& campo, const QString& campoAltezza,
                      const QString& campoRotazione, const QString& font, std::int32_t colore,
                      int allineamentoOrizzontale, int allineamentoVerticale);

} // namespace gravo
