// The report primitives as the producers call them: each goes to the job's target of the moment
// (the page recorder, the printer or the preview; see LavoroStampa). The font setters reach
// the printer first, whatever the target, so that the report's measurements are made in the
// report's font. Rows and columns are positions on the report grid, fractions
// allowed; flags are 0 off, any other value on (the producers pass -1 and 0).
#pragma once

#include <QString>
#include <cstdint>

namespace gravo {

class LavoroStampa;

void ImpostaCarattere(LavoroStampa& lavoro, const QString& nome);
void ImpostaDimensione(LavoroStampa& lavoro, float punti);
void ImpostaGrassetto(LavoroStampa& lavoro, std::int16_t attivo);
void ImpostaSottolineato(LavoroStampa& lavoro, std::int16_t attivo);
// Colour values with red in the low byte; the fore colour draws texts, lines and boxes.
void ImpostaColori(LavoroStampa& lavoro, std::int32_t riempimento, std::int32_t primoPiano);

// Text from the column; with a maximum width (columns, 0 = none) its last characters are
// dropped until it is no wider.
void StampaTestoSinistra(LavoroStampa& lavoro, float riga, float colonna, float larghezzaMassima,
                         const QString& testo);
// Text ending at (1 - percentuale / 100) × the column's x: at the column for 0.
void StampaTestoDestra(LavoroStampa& lavoro, float riga, float colonna, float percentuale,
                       const QString& testo);
// Text centred on the column, shortened as StampaTestoSinistra.
void StampaTestoCentro(LavoroStampa& lavoro, float riga, float colonna, float larghezzaMassima,
                       const QString& testo);
// A number text ending at the column, its integer digits grouped by three ("1234567,891"
// prints 1 234 567.891); a blank text or one that reads 0 prints nothing.
void StampaNumero(LavoroStampa& lavoro, float riga, float colonna, const QString& numero);
// Box outline between two grid points, line width in dots; ombra 1 adds a shadow of double
// width along the bottom and the right side.
void StampaRiquadro(LavoroStampa& lavoro, float riga1, float colonna1, float riga2, float colonna2,
                    float spessore, std::int16_t ombra);
void StampaLineaOrizzontale(LavoroStampa& lavoro, float riga, float colonna1, float colonna2,
                            float spessore);
void StampaLineaVerticale(LavoroStampa& lavoro, float colonna, float riga1, float riga2,
                          float spessore);
// A picture file stretched into the cells; one that cannot be loaded draws nothing.
void StampaImmagine(LavoroStampa& lavoro, float riga, float colonna, float larghezza, float altezza,
                    const QString& percorso);
// One text in a style ("1" in place 1 bold, 2 italic, 3 underline) and size of its own, then
// the font as it was. Alignment 0 from the column, 1 ending at it, other centred on it.
void StampaTestoStile(LavoroStampa& lavoro, float riga, float colonna, float larghezzaMassima,
                      float dimensione, std::int16_t allineamento, const QString& stile,
                      const QString& testo);

// The producers' row advance.
void Incrementa(float& valore, float passo);

// Measured on the printer in the report's current font, twips.
double LarghezzaTesto(LavoroStampa& lavoro, const QString& testo);
double AltezzaTesto(LavoroStampa& lavoro);

} // namespace gravo
