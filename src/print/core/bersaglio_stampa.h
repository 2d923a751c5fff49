// What a report primitive reaches: one call per primitive, with the arguments exactly as the
// producer gave them. The page recorder writes each call as a record of the page file; the
// drawing of a page (on the printer or the preview) lays it out on the report grid; a replayed
// page makes the same calls again. Rows and columns are positions on the report grid and may
// hold fractions; flags are 0 (off) or any other value (on).
#pragma once

#include <QString>
#include <cstdint>

namespace gravo {

// The page header: the report grid and the font in force when it was written. An empty font
// name and a size of 0 leave the name and the size of the target as they are.
struct DatiIntestazione {
    float altezzaRiga = 0.0f;      // twips
    float larghezzaColonna = 0.0f; // twips
    QString carattere;
    float dimensione = 0.0f; // points
    std::int16_t grassetto = 0;
    std::int16_t sottolineato = 0;
    std::int16_t corsivo = 0;

    bool operator==(const DatiIntestazione&) const = default;
};

class BersaglioStampa {
public:
    virtual ~BersaglioStampa() = default;

    virtual void intestazionePagina(const DatiIntestazione& dati) = 0;

    virtual void impostaCarattere(const QString& nome) = 0;
    virtual void impostaDimensione(float punti) = 0;
    virtual void impostaGrassetto(std::int16_t attivo) = 0;
    virtual void impostaSottolineato(std::int16_t attivo) = 0;
    virtual void impostaCorsivo(std::int16_t attivo) = 0;
    // Colour values with red in the low byte; the fill colour has no visible effect.
    virtual void impostaColori(std::int32_t riempimento, std::int32_t primoPiano) = 0;

    // Maximum width in columns, 0 for no limit. Alignment 0 left, 1 right, other centred; the
    // style holds "1" for bold, italic and underline in its first three places.
    virtual void stampaTestoStile(float riga, float colonna, float larghezzaMassima,
                                  float dimensione, std::int16_t allineamento, const QString& stile,
                                  const QString& testo) = 0;
    virtual void stampaTestoSinistra(float riga, float colonna, float larghezzaMassima,
                                     const QString& testo) = 0;
    virtual void stampaTestoDestra(float riga, float colonna, float percentuale,
                                   const QString& testo) = 0;
    virtual void stampaTestoCentro(float riga, float colonna, float larghezzaMassima,
                                   const QString& testo) = 0;
    virtual void stampaNumero(float riga, float colonna, const QString& numero) = 0;
    // Line widths in dots of the device.
    virtual void stampaRiquadro(float riga1, float colonna1, float riga2, float colonna2,
                                float spessore, std::int16_t ombra) = 0;
    virtual void stampaLineaOrizzontale(float riga, float colonna1, float colonna2,
                                        float spessore) = 0;
    virtual void stampaLineaVerticale(float colonna, float riga1, float riga2, float spessore) = 0;
    virtual void stampaImmagine(float riga, float colonna, float larghezza, float altezza,
                                const QString& percorso) = 0;
};

} // namespace gravo
