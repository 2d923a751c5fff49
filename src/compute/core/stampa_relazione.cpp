/*
 * Reads the job's general data and lays out the cover and the technical report text.
 * CaricaDatiGenerali copies the row into plain strings and closes the recordset, so the layout
 * functions work without the database. StampaRelazione tests the option string, prints the cover
 * without touching the page count, then spreads the report text over numbered pages until none is
 * left. Both kinds of page end with a page break, so the next section starts on a fresh one.
 */
#include "compute/core/stampa_relazione.h"

#include "app/core/messaggio_stato.h"
#include "app/core/schema_lavoro.h"
#include "compute/core/stampa_punti_battuti.h"
#include "compute/core/tabelle_lavoro.h"
#include "platform/db/database.h"
#include "platform/testo/numeri_runtime.h"
#include "print/core/controllo_stampa.h"
#include "print/core/lavoro_stampa.h"
#include "print/core/paragrafo.h"
#include "print/core/primitive_stampa.h"

#include <QDateTime>

namespace gravo {

namespace {

QString U(const char* testo) {
    return QString::fromUtf8(testo);
}

QString Testo(const db::Recordset& rs, const char* campo) {
    const QVariant valore = rs.Fields(QString::fromLatin1(campo)).Value();
    return valore.isNull() ? QString() : valore.toString();
}

// In the format MM is the month, since mm would mean minutes: 5 March 2004 gives "05/03/04". A
// Null or a value that is no valid date gives empty text, and the cover then omits its date line.
QString TestoData(const db::Recordset& rs) {
    const QVariant valore = rs.Fields(QStringLiteral("Data")).Value();
    if (valore.isNull()) {
        return {};
    }
    const QDate data = valore.toDateTime().date();
    return data.isValid() ? data.toString(QStringLiteral("dd/MM/yy")) : QString();
}

constexpr std::int16_t Giustificato = 3;

} // namespace

bool OpzioneScelta(const QString& opzioni, int posizione) {
    // mid gives an empty string past the end, so a position beyond a short option string counts as
    // not chosen.
    return opzioni.mid(posizione - 1, 1) == QStringLiteral("X");
}

DatiCopertina CaricaDatiGenerali(const db::Database& lavoro) {
    db::Recordset rs = lavoro.OpenRecordset(QString::fromLatin1(TabellaDatiGenerali));
    rs.SetIndex(QString::fromLatin1(tabelle_lavoro::IndicePrimario));
    DatiCopertina dati;
    if (!rs.Eof()) {
        // The values are matched to DatiCopertina by position, so their order must follow the
        // order of its fields.
        dati = DatiCopertina{Testo(rs, "Descrizione"), Testo(rs, "Descrizionee"), Testo(rs, "Note"),
                             TestoData(rs), Testo(rs, "Relazione")};
    }
    rs.Close();
    return dati;
}

QString RiferimentoLavoro(const QString& nomeLavoro) {
    return U("Rif. - ") + nomeLavoro.toUpper() + U(" -");
}

void StampaCopertina(LavoroStampa& lavoro, const DatiCopertina& dati, const QString& nomeLavoro) {
    lavoro.LarghezzaColonna = 144;
    lavoro.AltezzaRiga = 240;
    IntestazionePagina(lavoro);
    ImpostaCarattere(lavoro, U("Arial"));
    ImpostaDimensione(lavoro, 9);
    StampaTestoDestra(lavoro, 7, 74, 0, RiferimentoLavoro(nomeLavoro));
    ImpostaDimensione(lavoro, 12);
    StampaLineaOrizzontale(lavoro, 20, 5, 76, 6);
    ImpostaDimensione(lavoro, 20);
    // Column 40.5 is the middle of the two horizontal lines, which run from 5 to 76.
    StampaTestoCentro(lavoro, 21.5f, 40.5f, 0, U("RILIEVO"));
    StampaTestoCentro(lavoro, 23.5f, 40.5f, 0, dati.DescrizioneLavoro);
    StampaTestoCentro(lavoro, 25.5f, 40.5f, 0, dati.DescrizioneLavoro2);
    StampaLineaOrizzontale(lavoro, 29, 5, 76, 6);
    ImpostaDimensione(lavoro, 12);
    ImpostaGrassetto(lavoro, -1);
    if (!dati.DataLavoro.trimmed().isEmpty()) {
        StampaTestoSinistra(lavoro, 62, 60, 0, U("Data - ") + dati.DataLavoro);
    }
    ImpostaGrassetto(lavoro, 0);
    // The notes go on rows of one and a half lines of the 12-point font, between the same
    // heights as the rows 23 to 33 of the page's own grid; what does not fit is left out.
    lavoro.AltezzaRiga = static_cast<float>(1.5 * AltezzaTesto(lavoro));
    IntestazionePagina(lavoro);
    // The start works out at 18.4 and the lower limit, ten rows further down, at 28.4, both in
    // rows of the new height.
    float riga = 23.0f / 1.5f * 1.2f;
    // A copy, because StampaParagrafo works on the text it is given and dati is const.
    QString note = dati.NoteLavoro;
    StampaParagrafo(lavoro, 12, 58, riga, 23.0f / 1.5f * 1.2f + 10, note, Giustificato);
    NuovaPagina(lavoro);
}

void StampaRelazione(LavoroStampa& lavoro, const QString& opzioni, const DatiCopertina& dati,
                     PagineRapporto& pagine, Interazione& interazione) {
    MessaggioStato(interazione, U("Stampa copertina"), true);
    if (OpzioneScelta(opzioni, 1)) {
        StampaCopertina(lavoro, dati, pagine.NomeLavoro);
    }
    QString testo = dati.Relazione;
    if (!OpzioneScelta(opzioni, 2) || testo.isEmpty()) {
        return;
    }
    MessaggioStato(interazione, U("Stampa relazione tecnica"), true);
    ImpostaCarattere(lavoro, U("Arial"));
    ImpostaDimensione(lavoro, 10);
    LeggiDimensioniStampante(lavoro);
    // Row height and column width are measured from the font in force, so Arial 10 has to be set
    // before these two lines; the title's size 16 comes after them and does not alter the grid.
    lavoro.AltezzaRiga = static_cast<float>(2 * AltezzaTesto(lavoro));
    lavoro.LarghezzaColonna = static_cast<float>(LarghezzaTesto(lavoro, U("M")));
    IntestazionePagina(lavoro);
    ImpostaDimensione(lavoro, 16);
    ImpostaGrassetto(lavoro, -1);
    StampaTestoSinistra(lavoro, 5, 15, 0, U("RELAZIONE"));
    ImpostaDimensione(lavoro, 10);
    ImpostaGrassetto(lavoro, 0);
    const QString riferimento = RiferimentoLavoro(pagine.NomeLavoro);
    // StampaParagrafo has to take the printed part off testo, as nothing else here shortens it and
    // the loop ends when it is empty. The title stands before the loop and so appears on the first
    // page alone.
    while (!testo.isEmpty()) {
        ImpostaDimensione(lavoro, 9);
        ++pagine.NumPagina;
        StampaTestoSinistra(lavoro, 3, 55, 0,
                            U("Pag. n.") + Str(static_cast<double>(pagine.NumPagina)));
        StampaTestoSinistra(lavoro, 3.7f, 55, 0, riferimento);
        ImpostaDimensione(lavoro, 10);
        // Set again for each page, so that the text starts at row 7, under the page number and
        // reference, and stops by row 30.
        float riga = 7;
        StampaParagrafo(lavoro, 15, 45, riga, 30, testo, Giustificato);
        NuovaPagina(lavoro);
    }
}

} // namespace gravo
