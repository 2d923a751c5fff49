/*
 * Writes each primitive as one line of the open page file: the record code, then the fields,
 * separated by tabs. All records pass through scrivi, so apri must come before any primitive. The
 * setters also remember their values once written; intestazione and ripetiColori hand them on so
 * that a following page can start in the same font and colours. A page ends with chiudi, which
 * confirms the file, or with abbandona, which does not.
 */
#include "print/core/registratore_pagine.h"

#include "platform/errore.h"
#include "platform/testo/file_testo.h"

namespace gravo {

RegistratorePagine::RegistratorePagine(const SeparatoriDecimali& separatori)
    : separatori_(separatori) {}

// Defined here because the header only declares ScritturaTesto, and unique_ptr needs the complete
// type to delete it. A page still open is released without conferma, as in abbandona.
RegistratorePagine::~RegistratorePagine() = default;

void RegistratorePagine::apri(const QString& percorso) {
    // If confirming the previous page throws, the new file is not started.
    chiudi();
    file_ = std::make_unique<ScritturaTesto>(percorso);
    // The count restarts only here. chiudi leaves it alone, so after closing, paginaDisegnata
    // still answers for the page just closed.
    disegni_ = 0;
}

void RegistratorePagine::chiudi() {
    // With no page open there is nothing to confirm, which lets apri call this unconditionally.
    if (!file_)
        return;
    // The page is gone from the recorder even when putting it in place fails.
    const std::unique_ptr<ScritturaTesto> file = std::move(file_);
    file->conferma();
}

void RegistratorePagine::abbandona() {
    file_.reset();
}

// The values are matched by position. Bold, underline and italic share one type, so a changed
// order would compile and swap the styles.
DatiIntestazione RegistratorePagine::intestazione(float altezzaRiga, float larghezzaColonna) const {
    return {altezzaRiga,    larghezzaColonna,  CarattereSpool, DimensioneSpool,
            GrassettoSpool, SottolineatoSpool, CorsivoSpool};
}

// Fields must arrive already encoded, in the order the replay reads them: the code is field 0 and
// the first element of campi is field 1. A raw tab inside a field would shift the ones after it,
// since the replay splits the line at tabs.
void RegistratorePagine::scrivi(CodiceRecord codice, const QStringList& campi) {
    if (!file_)
        throw Errore(ErroreFileNonAperto, QString::fromUtf8(TestoFileNonAperto));
    QString riga = CampoIntero(static_cast<int>(codice));
    for (const QString& campo : campi)
        riga += QLatin1Char('\t') + campo;
    // Written before counting, so a line that fails to write does not make the page count as
    // drawn.
    file_->scriviRiga(riga);
    if (RecordDisegna(codice))
        ++disegni_;
}

// Writes the values it is given and leaves the remembered font as it was.
void RegistratorePagine::intestazionePagina(const DatiIntestazione& d) {
    scrivi(CodiceRecord::Intestazione,
           {numero(d.altezzaRiga), numero(d.larghezzaColonna), CampoTesto(d.carattere),
            numero(d.dimensione), CampoIntero(d.grassetto), CampoIntero(d.sottolineato),
            CampoIntero(d.corsivo)});
}

// In this and the other font setters the record is written first. If scrivi throws, the remembered
// value stays the last one recorded, and later headers agree with the files.
void RegistratorePagine::impostaCarattere(const QString& nome) {
    scrivi(CodiceRecord::Carattere, {CampoTesto(nome)});
    CarattereSpool = nome;
}

void RegistratorePagine::impostaDimensione(float punti) {
    scrivi(CodiceRecord::Dimensione, {numero(punti)});
    DimensioneSpool = punti;
}

void RegistratorePagine::impostaGrassetto(std::int16_t attivo) {
    scrivi(CodiceRecord::Grassetto, {CampoIntero(attivo)});
    GrassettoSpool = attivo;
}

void RegistratorePagine::impostaSottolineato(std::int16_t attivo) {
    scrivi(CodiceRecord::Sottolineato, {CampoIntero(attivo)});
    SottolineatoSpool = attivo;
}

void RegistratorePagine::impostaCorsivo(std::int16_t attivo) {
    scrivi(CodiceRecord::Corsivo, {CampoIntero(attivo)});
    CorsivoSpool = attivo;
}

void RegistratorePagine::impostaColori(std::int32_t riempimento, std::int32_t primoPiano) {
    // Whole numbers: a 24-bit colour has more digits than a single-precision number keeps.
    scrivi(CodiceRecord::Colori, {CampoIntero(riempimento), CampoIntero(primoPiano)});
    // Kept after the write, for ripetiColori on a later page.
    colori_ = {riempimento, primoPiano};
}

// Goes through impostaColori, so it adds an ordinary colour record and stores the same pair again.
// It writes nothing if no colours were set since azzeraColori.
void RegistratorePagine::ripetiColori() {
    if (colori_)
        impostaColori(colori_->first, colori_->second);
}

// The text is encoded with CampoTestoProtetto and must be read back with its counterpart, as field
// 7; the style is a plain field. The font remembered for the headers is not touched.
void RegistratorePagine::stampaTestoStile(float riga, float colonna, float larghezzaMassima,
                                          float dimensione, std::int16_t allineamento,
                                          const QString& stile, const QString& testo) {
    scrivi(CodiceRecord::TestoStile,
           {numero(riga), numero(colonna), numero(larghezzaMassima), numero(dimensione),
            CampoIntero(allineamento), CampoTesto(stile), CampoTestoProtetto(testo)});
}

void RegistratorePagine::stampaTestoSinistra(float riga, float colonna, float larghezzaMassima,
                                             const QString& testo) {
    scrivi(CodiceRecord::TestoSinistra,
           {numero(riga), numero(colonna), numero(larghezzaMassima), CampoTestoProtetto(testo)});
}

// The third field is a percentage here, where the left and centred records hold a maximum width.
void RegistratorePagine::stampaTestoDestra(float riga, float colonna, float percentuale,
                                           const QString& testo) {
    scrivi(CodiceRecord::TestoDestra,
           {numero(riga), numero(colonna), numero(percentuale), CampoTestoProtetto(testo)});
}

void RegistratorePagine::stampaTestoCentro(float riga, float colonna, float larghezzaMassima,
                                           const QString& testo) {
    scrivi(CodiceRecord::TestoCentro,
           {numero(riga), numero(colonna), numero(larghezzaMassima), CampoTestoProtetto(testo)});
}

// The number is stored as the text received; grouping its digits is left to the target that
// replays it.
void RegistratorePagine::stampaNumero(float riga, float colonna, const QString& testo) {
    scrivi(CodiceRecord::Numero, {numero(riga), numero(colonna), CampoTesto(testo)});
}

void RegistratorePagine::stampaRiquadro(float riga1, float colonna1, float riga2, float colonna2,
                                        float spessore, std::int16_t ombra) {
    scrivi(CodiceRecord::Riquadro, {numero(riga1), numero(colonna1), numero(riga2),
                                    numero(colonna2), numero(spessore), CampoIntero(ombra)});
}

void RegistratorePagine::stampaLineaOrizzontale(float riga, float colonna1, float colonna2,
                                                float spessore) {
    scrivi(CodiceRecord::LineaOrizzontale,
           {numero(riga), numero(colonna1), numero(colonna2), numero(spessore)});
}

void RegistratorePagine::stampaLineaVerticale(float colonna, float riga1, float riga2,
                                              float spessore) {
    scrivi(CodiceRecord::LineaVerticale,
           {numero(colonna), numero(riga1), numero(riga2), numero(spessore)});
}

// Only the path is recorded, not the picture, so the file must still be there when the page is
// replayed.
void RegistratorePagine::stampaImmagine(float riga, float colonna, float larghezza, float altezza,
                                        const QString& percorso) {
    scrivi(CodiceRecord::Immagine, {numero(riga), numero(colonna), numero(larghezza),
                                    numero(altezza), CampoTesto(percorso)});
}

} // namespace gravo
