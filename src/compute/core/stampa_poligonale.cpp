/*
 * Turns a job's traverse into a printed report, either recorded as preview pages or drawn straight
 * on the printer. Both ways go through ProduciStampaPoligonale, which builds the calculation
 * context from the program state and runs one of two section sequences. Each sequence loads the
 * general data and does its computing before the first layout call, then hands one PagineRapporto
 * by reference from section to section so that the page numbers run on. The two outer functions
 * look after what surrounds the layout: the FileSpool flag, the end of the job, the last page
 * number kept in the state, and the clean-up after an Errore.
 */
#include "compute/core/stampa_poligonale.h"

#include "app/core/messaggio_stato.h"
#include "app/core/mostra_errore.h"
#include "app/core/stato_programma.h"
#include "compute/core/calcola_poligonale.h"
#include "compute/core/poligonale_non_orientata.h"
#include "compute/core/punti_battuti.h"
#include "compute/core/stampa_punti_battuti.h"
#include "compute/core/stampa_relazione.h"
#include "compute/core/stampa_risultati_poligonale.h"
#include "platform/errore.h"
#include "platform/superficie/superficie_stampa.h"
#include "platform/testo/numeri_runtime.h"
#include "print/core/controllo_stampa.h"
#include "print/core/lavoro_stampa.h"

#include <QDir>

namespace gravo {

namespace {

// The radiated points of a computed traverse, with the file PUNTI rewritten from them.
std::vector<BloccoPuntiBattuti> PuntiBattutiDa(const StatoPoligonale& poligonale,
                                               const ContestoCalcolo& contesto,
                                               const StatoProgramma& stato) {
    // Needs a computed traverse, which both callers test for first. PUNTI is written before
    // anything is laid out, so an Errore thrown here leaves no page begun.
    std::vector<BloccoPuntiBattuti> blocchi = RaccogliPuntiBattuti(poligonale, contesto);
    ScriviFilePunti(blocchi, QDir(stato.CartellaProgramma).filePath(QStringLiteral("PUNTI")));
    return blocchi;
}

void ProduciTraFuoriCentro(const StatoProgramma& stato, const ContestoCalcolo& contesto,
                           LavoroStampa& lavoro, const QString& opzioni, PagineRapporto& pagine) {
    const DatiCopertina generali = CaricaDatiGenerali(contesto.lavoro);
    const auto poligonale = CalcolaPoligonale(contesto);
    DatiRisultati dati{stato.PercorsoLavoro, contesto.modoI(), {}};
    // Position 6 is the radiated-points section. When it is not chosen, dati.puntiBattuti stays
    // empty and PUNTI is not rewritten here.
    if (poligonale && OpzioneScelta(opzioni, 6)) {
        dati.puntiBattuti = PuntiBattutiDa(*poligonale, contesto, stato);
    }
    StampaRelazione(lavoro, opzioni, generali, pagine, contesto.interazione);
    if (poligonale) {
        StampaRisultatiPoligonale(*poligonale, opzioni, dati, lavoro, pagine, contesto.interazione);
    }
}

void ProduciNonOrientata(const StatoProgramma& stato, const ContestoCalcolo& contesto,
                         LavoroStampa& lavoro, const QString& opzioni, PagineRapporto& pagine) {
    const DatiCopertina generali = CaricaDatiGenerali(contesto.lavoro);
    // Stays empty when position 3 is not chosen or no traverse results. StampaPuntiBattuti then
    // draws no heading and begins no page, so its call below needs no condition.
    std::vector<BloccoPuntiBattuti> blocchi;
    if (OpzioneScelta(opzioni, 3)) {
        MessaggioStato(contesto.interazione, QStringLiteral("Stampa vertici di poligonale"), true);
        if (const auto poligonale = CalcolaPoligonaleNonOrientata(contesto)) {
            blocchi = PuntiBattutiDa(*poligonale, contesto, stato);
        }
    }
    StampaRelazione(lavoro, opzioni, generali, pagine, contesto.interazione);
    StampaPuntiBattuti(blocchi, false, contesto.modoI(), lavoro, pagine);
}

} // namespace

// Choices true, false, true give "X X", in which OpzioneScelta finds positions 1 and 3 chosen; the
// order of the vector therefore has to match the positions tested by the sections.
QString OpzioniStampa(const std::vector<bool>& scelte) {
    QString opzioni;
    for (const bool scelta : scelte) {
        opzioni += scelta ? u'X' : u' ';
    }
    return opzioni;
}

bool NessunaScelta(const QString& opzioni) {
    return !opzioni.contains(u'X');
}

// Headings raise the number before printing it: the text "5" gives 4 here, and the first numbered
// page shows 5.
int NumPaginaIniziale(const QString& primaPagina) {
    return CInt(Val(primaPagina) - 1);
}

int ProduciStampaPoligonale(const StatoProgramma& stato, Interazione& interazione,
                            LavoroStampa& lavoro, TipoStampaPoligonale tipo, const QString& opzioni,
                            int numPagina) {
    // An open job is a precondition, because DbLavoro is dereferenced just below.
    Q_ASSERT(stato.DbLavoro.has_value());
    const ContestoCalcolo contesto{*stato.DbLavoro, stato.ModoCalcolo, stato.Tolleranza,
                                   stato.Separatori.decimale, interazione};
    PagineRapporto pagine{stato.NomeLavoro, stato.NomeUtente[0], numPagina};
    if (tipo == TipoStampaPoligonale::TraFuoriCentro) {
        ProduciTraFuoriCentro(stato, contesto, lavoro, opzioni, pagine);
    } else {
        ProduciNonOrientata(stato, contesto, lavoro, opzioni, pagine);
    }
    return pagine.NumPagina;
}

bool RegistraStampaPoligonale(StatoProgramma& stato, Interazione& interazione, LavoroStampa& lavoro,
                              TipoStampaPoligonale tipo, const QString& opzioni, int numPagina) {
    try {
        // Set before the job is started; both the normal end and the Errore handler put it back to
        // 0.
        lavoro.FileSpool = 1;
        IniziaStampa(lavoro);
        const bool scelta = !NessunaScelta(opzioni);
        if (scelta) {
            // Assigned only when the layout returns, so an Errore thrown during it leaves the
            // earlier number in the state.
            stato.NumPagina =
                ProduciStampaPoligonale(stato, interazione, lavoro, tipo, opzioni, numPagina);
        }
        FineStampa(lavoro);
        lavoro.FileSpool = 0;
        if (!scelta) {
            // The job was started and ended with nothing laid out, so its pages are removed after
            // it has been closed.
            EliminaPagine(lavoro);
        }
        MessaggioStato(interazione, QString(), false);
        return scelta;
    } catch (const Errore& errore) {
        // Half a report must not reach the preview: its pages go.
        lavoro.registratore().abbandona();
        lavoro.FileSpool = 0;
        EliminaPagine(lavoro);
        ConcludiConErrore(interazione, errore);
        return false;
    }
}

void StampaDirettaPoligonale(StatoProgramma& stato, Interazione& interazione, LavoroStampa& lavoro,
                             TipoStampaPoligonale tipo, const QString& opzioni, int numPagina) {
    lavoro.FileSpool = 0;
    if (NessunaScelta(opzioni)) {
        MessaggioStato(interazione, QString(), false);
        return;
    }
    try {
        const int ultima =
            ProduciStampaPoligonale(stato, interazione, lavoro, tipo, opzioni, numPagina);
        FineStampa(lavoro);
        // Stored after FineStampa, so a failure while ending the document also leaves the earlier
        // page number in place.
        stato.NumPagina = ultima;
        MessaggioStato(interazione, QString(), false);
    } catch (const Errore& errore) {
        // Half a report must not stay open on the printer for the next job to add to.
        lavoro.stampante().annullaDocumento();
        ConcludiConErrore(interazione, errore);
    }
}

} // namespace gravo
