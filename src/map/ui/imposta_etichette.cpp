/*
 * Builds a complete label renderer from the arguments and assigns it to the layer in one step, so
 * no setting of the previous renderer survives.
 */
#include "map/ui/imposta_etichette.h"

#include "platform/mappa/layer_mappa.h"

namespace gravo {

void ImpostaEtichette(LayerVettoriale& layer, const QString& campo, const QString& campoAltezza,
                      const QString& campoRotazione, const QString& font, std::int32_t colore,
                      int allineamentoOrizzontale, int allineamentoVerticale) {
    RenditoreEtichette etichette;
    etichette.Campo = campo;
    etichette.CampoAltezza = campoAltezza;
    etichette.CampoRotazione = campoRotazione;
    etichette.Attivo = true;
    etichette.Testo.AllineamentoOrizzontale = allineamentoOrizzontale;
    etichette.Testo.AllineamentoVerticale = allineamentoVerticale;
    // Colour 0 means both "none given" and black; either way the labels end up black.
    if (colore != 0)
        etichette.Testo.Color = colore;
    if (!font.isEmpty())
        etichette.Testo.Font = font;
    layer.Renderer = etichette;
}

} // namespace gravo
