/*
 * Passes each report call on to the target the job holds at that moment, looked up anew at every
 * call, so the same producer code records, previews or prints. The font setters also change the
 * printer, and the two measuring functions ask the printer alone. A producer must therefore set
 * the font before it measures. No state is kept here: fonts and colours live in the targets.
 */
#include "print/core/primitive_stampa.h"

#include "print/core/lavoro_stampa.h"

namespace gravo {
namespace {

// A setter reaches the printer, then the target when that is another one.
template <class Imposta> void ImpostaSuStampante(LavoroStampa& lavoro, Imposta imposta) {
    BersaglioStampa& stampante = lavoro.disegnoStampante();
    // The printer changes before the target does. If the target then throws, as a recorder without
    // an open page does, the printer already has the new font while the recorder still remembers
    // the old one.
    imposta(stampante);
    BersaglioStampa& bersaglio = lavoro.bersaglio();
    // Addresses are compared so that a job whose target is the printer itself runs the setter
    // once, not twice.
    if (&bersaglio != &stampante)
        imposta(bersaglio);
}

} // namespace

void ImpostaCarattere(LavoroStampa& lavoro, const QString& nome) {
    ImpostaSuStampante(lavoro, [&](BersaglioStampa& b) { b.impostaCarattere(nome); });
}

void ImpostaDimensione(LavoroStampa& lavoro, float punti) {
    ImpostaSuStampante(lavoro, [&](BersaglioStampa& b) { b.impostaDimensione(punti); });
}

void ImpostaGrassetto(LavoroStampa& lavoro, std::int16_t attivo) {
    ImpostaSuStampante(lavoro, [&](BersaglioStampa& b) { b.impostaGrassetto(attivo); });
}

void ImpostaSottolineato(LavoroStampa& lavoro, std::int16_t attivo) {
    ImpostaSuStampante(lavoro, [&](BersaglioStampa& b) { b.impostaSottolineato(attivo); });
}

void ImpostaColori(LavoroStampa& lavoro, std::int32_t riempimento, std::int32_t primoPiano) {
    // Colours measure nothing: left on the printer by a recording they would colour the
    // replayed pages that draw before their own colour record.
    lavoro.bersaglio().impostaColori(riempimento, primoPiano);
}

// The maximum width is passed on unapplied: cutting the text is up to the target, and a recorder
// merely writes the width down for the replay.
void StampaTestoSinistra(LavoroStampa& lavoro, float riga, float colonna, float larghezzaMassima,
                         const QString& testo) {
    lavoro.bersaglio().stampaTestoSinistra(riga, colonna, larghezzaMassima, testo);
}

void StampaTestoDestra(LavoroStampa& lavoro, float riga, float colonna, float percentuale,
                       const QString& testo) {
    lavoro.bersaglio().stampaTestoDestra(riga, colonna, percentuale, testo);
}

void StampaTestoCentro(LavoroStampa& lavoro, float riga, float colonna, float larghezzaMassima,
                       const QString& testo) {
    lavoro.bersaglio().stampaTestoCentro(riga, colonna, larghezzaMassima, testo);
}

void StampaNumero(LavoroStampa& lavoro, float riga, float colonna, const QString& numero) {
    lavoro.bersaglio().stampaNumero(riga, colonna, numero);
}

void StampaRiquadro(LavoroStampa& lavoro, float riga1, float colonna1, float riga2, float colonna2,
                    float spessore, std::int16_t ombra) {
    lavoro.bersaglio().stampaRiquadro(riga1, colonna1, riga2, colonna2, spessore, ombra);
}

void StampaLineaOrizzontale(LavoroStampa& lavoro, float riga, float colonna1, float colonna2,
                            float spessore) {
    lavoro.bersaglio().stampaLineaOrizzontale(riga, colonna1, colonna2, spessore);
}

// The column comes first here, while the horizontal line takes its row first. All the positions
// are floats, so swapped arguments would still compile.
void StampaLineaVerticale(LavoroStampa& lavoro, float colonna, float riga1, float riga2,
                          float spessore) {
    lavoro.bersaglio().stampaLineaVerticale(colonna, riga1, riga2, spessore);
}

void StampaImmagine(LavoroStampa& lavoro, float riga, float colonna, float larghezza, float altezza,
                    const QString& percorso) {
    lavoro.bersaglio().stampaImmagine(riga, colonna, larghezza, altezza, percorso);
}

// This goes to the current target only, unlike the font setters. While recording, the printer's
// font does not follow this style and size, so LarghezzaTesto does not measure them.
void StampaTestoStile(LavoroStampa& lavoro, float riga, float colonna, float larghezzaMassima,
                      float dimensione, std::int16_t allineamento, const QString& stile,
                      const QString& testo) {
    lavoro.bersaglio().stampaTestoStile(riga, colonna, larghezzaMassima, dimensione, allineamento,
                                        stile, testo);
}

// Steps add up in single precision: 0.5 stays exact, but repeated steps of 0.1 drift, so compare
// rows with a limit rather than for equality.
void Incrementa(float& valore, float passo) {
    valore += passo;
}

double LarghezzaTesto(LavoroStampa& lavoro, const QString& testo) {
    return lavoro.disegnoStampante().larghezzaTesto(testo);
}

double AltezzaTesto(LavoroStampa& lavoro) {
    return lavoro.disegnoStampante().altezzaTesto();
}

} // namespace gravo
