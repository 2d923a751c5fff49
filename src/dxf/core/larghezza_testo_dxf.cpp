/*
 * Adds up table widths for the encoded characters, scaled by height and width factor.
 */
#include "dxf/core/larghezza_testo_dxf.h"

#include "dxf/core/tabelle_font.h"
#include "platform/testo/codifica_1252.h"

namespace gravo {

float LarghezzaTestoDXF(const QString& testo, float altezza, float fattoreLarghezza,
                        const TabelleFont& font) {
    const QByteArray codici = A1252(testo);
    if (codici.isEmpty())
        return 0.0f;
    const auto& larghezze = font.TabellaLarghezzeDxf;
    float somma = 0.0f;
    // Stops before the last character, which counts below with twice its column 0 entry; quint8
    // keeps codes above 127 from indexing negatively.
    for (qsizetype k = 0; k + 1 < codici.size(); ++k)
        somma += larghezze[quint8(codici[k])][1] * altezza * fattoreLarghezza;
    somma += 2.0f * larghezze[quint8(codici.back())][0] * altezza * fattoreLarghezza;
    return somma;
}

} // namespace gravo
