// The drawing target: lays the primitives out on the report grid of the job and draws them on a
// print surface, the printer or the preview picture. A position (row r, column c) is the point
// c × LarghezzaColonna, r × AltezzaRiga in twips from the page's corner; nothing is clipped and
// no margin added. Texts are shortened, aligned and measured here, on the surface's font, so a
// recorded page looks the same whenever and wherever it is drawn. Line widths are device dots:
// on the printer as given, on the preview scaled by FattoreZoom, never below one dot.
#pragma once

#include "platform/superficie/carattere.h"
#include "print/core/bersaglio_stampa.h"

#include <QPointF>

namespace gravo {

class LavoroStampa;
class SuperficieStampa;

class DisegnoStampa : public BersaglioStampa {
public:
    enum class Modo { Stampante, Anteprima };

    DisegnoStampa(LavoroStampa& lavoro, Modo modo, SuperficieStampa* superficie);

    // The surface drawn on; the font and colour stay when it changes (a new preview picture).
    void impostaSuperficie(SuperficieStampa* superficie) { superficie_ = superficie; }
    SuperficieStampa* superficie() const { return superficie_; }

    const Carattere& carattere() const { return carattere_; }
    // Measured on the surface in the current font, twips.
    double larghezzaTesto(const QString& testo) const;
    double altezzaTesto() const;

    // The header sets the job's grid, and the font where the header names one.
    void intestazionePagina(const DatiIntestazione& dati) override;
    void impostaCarattere(const QString& nome) override;
    void impostaDimensione(float punti) override;
    void impostaGrassetto(std::int16_t attivo) override;
    void impostaSottolineato(std::int16_t attivo) override;
    void impostaCorsivo(std::int16_t attivo) override;
    void impostaColori(std::int32_t riempimento, std::int32_t primoPiano) override;
    void stampaTestoStile(float riga, float colonna, float larghezzaMassima, float dimensione,
                          std::int16_t allineamento, const QString& stile,
                          const QString& testo) override;
    void stampaTestoSinistra(float riga, float colonna, float larghezzaMassima,
                             const QString& testo) override;
    void stampaTestoDestra(float riga, float colonna, float percentuale,
                           const QString& testo) override;
    void stampaTestoCentro(float riga, float colonna, float larghezzaMassima,
                           const QString& testo) override;
    // The number with its integer digits grouped by three with blanks and "." as decimal
    // point, ending at the column; nothing for a blank text or one that reads 0.
    void stampaNumero(float riga, float colonna, const QString& numero) override;
    void stampaRiquadro(float riga1, float colonna1, float riga2, float colonna2, float spessore,
                        std::int16_t ombra) override;
    void stampaLineaOrizzontale(float riga, float colonna1, float colonna2,
                                float spessore) override;
    void stampaLineaVerticale(float colonna, float riga1, float riga2, float spessore) override;
    void stampaImmagine(float riga, float colonna, float larghezza, float altezza,
                        const QString& percorso) override;

private:
    SuperficieStampa& destinazione();
    QPointF punto(float riga, float colonna) const;
    int punti(float spessore) const;
    // The text less its last characters until it is no wider than the columns (0: no limit).
    QString accorcia(QString testo, float larghezzaMassima) const;
    void linea(QPointF da, QPointF a, float spessore);

    LavoroStampa& lavoro_;
    Modo modo_;
    SuperficieStampa* superficie_;
    Carattere carattere_;
    std::uint32_t colore_ = 0; // black
};

} // namespace gravo
