/*
 * Reads recorded lines back and makes the matching call on a target. RiproduciPagina picks the
 * job's page file, RiproduciFile walks its lines, and RiproduciRecord splits each one and sends it
 * to the drawing or the setting switch. Field positions must match the order in which the recorder
 * writes them. Lines are applied in file order because a font or colour record affects the drawing
 * after it.
 */
#include "print/core/riproduci_pagina.h"

#include "platform/testo/file_testo.h"
#include "platform/testo/numeri_runtime.h"
#include "print/core/bersaglio_stampa.h"
#include "print/core/formato_pagina.h"
#include "print/core/lavoro_stampa.h"

#include <QStringList>

namespace gravo {
namespace {

// The fields of one line; one past the last reads as empty.
class Campi {
public:
    // Empty fields keep their place in the split, so the later ones do not shift. A line of 7,
    // tab, tab, x gives field 0 as 7, field 1 empty and field 2 as x.
    explicit Campi(const QString& riga) : campi_(riga.split(QLatin1Char('\t'))) {}

    // Only the upper end is checked, so the index must not be negative.
    QString testo(int i) const { return i < campi_.size() ? campi_[i] : QString(); }
    QString protetto(int i) const { return TestoDaCampoProtetto(testo(i)); }
    float n(int i) const { return LeggiNumero(testo(i)); }
    std::int16_t intero(int i) const { return CInt(LeggiNumero(testo(i))); }

private:
    QStringList campi_;
};

// The size is read with the separators s, and the recorder wrote it with its own decimal
// separator, so the two should agree.
void RiproduciImpostazione(int codice, const Campi& f, BersaglioStampa& b,
                           const SeparatoriDecimali& s) {
    switch (static_cast<CodiceRecord>(codice)) {
    case CodiceRecord::Intestazione:
        b.intestazionePagina({f.n(1), f.n(2), f.testo(3), LeggiSingolaLocale(f.testo(4), s),
                              LeggiInteroLocale(f.testo(5), s), LeggiInteroLocale(f.testo(6), s),
                              LeggiInteroLocale(f.testo(7), s)});
        break;
    case CodiceRecord::Carattere:
        b.impostaCarattere(f.testo(1));
        break;
    case CodiceRecord::Dimensione:
        b.impostaDimensione(LeggiSingolaLocale(f.testo(1), s));
        break;
    case CodiceRecord::Grassetto:
        b.impostaGrassetto(LeggiInteroLocale(f.testo(1), s));
        break;
    case CodiceRecord::Sottolineato:
        b.impostaSottolineato(LeggiInteroLocale(f.testo(1), s));
        break;
    case CodiceRecord::Corsivo:
        b.impostaCorsivo(LeggiInteroLocale(f.testo(1), s));
        break;
    case CodiceRecord::Colori:
        b.impostaColori(LeggiLungoLocale(f.testo(1), s), LeggiLungoLocale(f.testo(2), s));
        break;
    // A code that names no record matches no case and ends in a default, here or in
    // RiproduciDisegno, without a call.
    default:
        break;
    }
}

void RiproduciDisegno(int codice, const Campi& f, BersaglioStampa& b) {
    switch (static_cast<CodiceRecord>(codice)) {
    case CodiceRecord::TestoStile:
        // Field 7 goes through protetto to undo the encoding applied when recording. The style has
        // only its outer blanks removed.
        b.stampaTestoStile(f.n(1), f.n(2), f.n(3), f.n(4), f.intero(5), f.testo(6).trimmed(),
                           f.protetto(7));
        break;
    case CodiceRecord::TestoSinistra:
        b.stampaTestoSinistra(f.n(1), f.n(2), f.n(3), f.protetto(4));
        break;
    case CodiceRecord::TestoDestra:
        b.stampaTestoDestra(f.n(1), f.n(2), f.n(3), f.protetto(4));
        break;
    case CodiceRecord::TestoCentro:
        b.stampaTestoCentro(f.n(1), f.n(2), f.n(3), f.protetto(4));
        break;
    case CodiceRecord::Numero:
        // Read as plain text, since the recorder does not use the protected encoding for numbers.
        b.stampaNumero(f.n(1), f.n(2), f.testo(3));
        break;
    case CodiceRecord::Riquadro:
        b.stampaRiquadro(f.n(1), f.n(2), f.n(3), f.n(4), f.n(5), f.intero(6));
        break;
    case CodiceRecord::LineaOrizzontale:
        b.stampaLineaOrizzontale(f.n(1), f.n(2), f.n(3), f.n(4));
        break;
    case CodiceRecord::LineaVerticale:
        b.stampaLineaVerticale(f.n(1), f.n(2), f.n(3), f.n(4));
        break;
    case CodiceRecord::Immagine:
        b.stampaImmagine(f.n(1), f.n(2), f.n(3), f.n(4), f.testo(5));
        break;
    default:
        break;
    }
}

} // namespace

void RiproduciRecord(const QString& riga, BersaglioStampa& bersaglio,
                     const SeparatoriDecimali& separatori) {
    const Campi campi(riga);
    bool numero = false;
    const int codice = campi.testo(0).trimmed().toInt(&numero);
    // An empty line, or a code such as 1.5 or abc, fails the conversion and is skipped before the
    // cast to a record code.
    if (!numero)
        return;
    if (RecordDisegna(static_cast<CodiceRecord>(codice)))
        RiproduciDisegno(codice, campi, bersaglio);
    else
        RiproduciImpostazione(codice, campi, bersaglio, separatori);
}

void RiproduciFile(const QString& percorso, BersaglioStampa& bersaglio,
                   const SeparatoriDecimali& separatori) {
    // An error in one record ends the replay, and what the earlier lines drew or set remains on
    // the target.
    for (const RigaTesto& riga : LeggiFileTesto(percorso, Collegamento::SoloProprio))
        RiproduciRecord(riga.testo, bersaglio, separatori);
}

void RiproduciPagina(LavoroStampa& lavoro) {
    // A page starts in black: the colours a page uses are recorded on the page itself.
    lavoro.bersaglio().impostaColori(0, 0);
    // PaginaCorrente counts from 0: the page captioned 3 in the preview is index 2 here.
    RiproduciFile(lavoro.FilePagina(lavoro.PaginaCorrente), lavoro.bersaglio(),
                  lavoro.separatori());
}

} // namespace gravo
