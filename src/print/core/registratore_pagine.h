// The recording target: while a report is recorded, every primitive becomes one record line of
// the current page file, and nothing is drawn, shortened or measured. It also keeps the font
// last set while recording, which every page header carries so that each page can be replayed
// by itself; that state outlives the pages and the jobs.
#pragma once

#include "app/core/separatori_decimali.h"
#include "print/core/bersaglio_stampa.h"
#include "print/core/formato_pagina.h"

#include <QStringList>
#include <memory>
#include <optional>
#include <utility>

namespace gravo {

class ScritturaTesto;

// Writing to a page file that is not open (a primitive called between the end of a recorded
// job and the reset of FileSpool).
inline constexpr long ErroreFileNonAperto = 52;
inline constexpr auto TestoFileNonAperto = "Nessuna pagina di stampa aperta";

class RegistratorePagine : public BersaglioStampa {
public:
    explicit RegistratorePagine(const SeparatoriDecimali& separatori);
    ~RegistratorePagine() override;
    RegistratorePagine(const RegistratorePagine&) = delete;
    RegistratorePagine& operator=(const RegistratorePagine&) = delete;

    // Starts an empty page file at the path; a page still open is closed first. The file is
    // in place once closed. Errors of ScritturaTesto.
    void apri(const QString& percorso);
    void chiudi();
    // Drops the open page without putting it in place (a job that failed half-way).
    void abbandona();
    bool aperto() const { return file_ != nullptr; }
    // Whether the open page holds a record that draws; headers and setters alone do not.
    bool paginaDisegnata() const { return disegni_ > 0; }

    // The recording font state; grid fields are those passed.
    DatiIntestazione intestazione(float altezzaRiga, float larghezzaColonna) const;

    // Colours set in a job carry over to its next pages: a new page repeats them after its
    // header, so that every page replays in its own colours, whatever page came before.
    void azzeraColori() { colori_.reset(); }
    void ripetiColori();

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
    void stampaNumero(float riga, float colonna, const QString& numero) override;
    void stampaRiquadro(float riga1, float colonna1, float riga2, float colonna2, float spessore,
                        std::int16_t ombra) override;
    void stampaLineaOrizzontale(float riga, float colonna1, float colonna2,
                                float spessore) override;
    void stampaLineaVerticale(float colonna, float riga1, float riga2, float spessore) override;
    void stampaImmagine(float riga, float colonna, float larghezza, float altezza,
                        const QString& percorso) override;

private:
    QString numero(float valore) const { return CampoNumero(valore, separatori_.decimale); }
    void scrivi(CodiceRecord codice, const QStringList& campi);

    SeparatoriDecimali separatori_;
    std::unique_ptr<ScritturaTesto> file_;
    int disegni_ = 0;
    std::optional<std::pair<std::int32_t, std::int32_t>> colori_;

    // The font last set while recording: empty and 0 until a report sets it.
    QString CarattereSpool;
    float DimensioneSpool = 0.0f;
    std::int16_t GrassettoSpool = 0;
    std::int16_t SottolineatoSpool = 0;
    std::int16_t CorsivoSpool = 0;
};

} // namespace gravo
