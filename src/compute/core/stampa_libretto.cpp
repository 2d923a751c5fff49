#include "compute/core/stampa_libretto.h"

#include "app/core/formatta_riga.h"
#include "app/core/messaggio_stato.h"
#include "app/core/mostra_errore.h"
#include "app/core/stato_programma.h"
#include "compute/core/carica_poligonale.h"
#include "compute/core/coordinate_stazioni.h"
#include "compute/core/misure_rilievo.h"
#include "compute/core/punti_battuti.h"
#include "compute/core/stampa_punti_battuti.h"
#include "compute/core/stampa_relazione.h"
#include "platform/errore.h"
#include "platform/testo/numeri_runtime.h"
#include "print/core/controllo_stampa.h"
#include "print/core/lavoro_stampa.h"
#include "print/core/primitive_stampa.h"

#include <QDir>

namespace gravo {

namespace {

QString U(const char* testo) {
    return QString::fromUtf8(testo);
}

QString Campo(const char* figura, double valore) {
    return FormattaRiga(U(figura), TestoNumero(valore), NumeroLargo::Intero).riga;
}

void TimesNormale(LavoroStampa& lavoro) {
    ImpostaCarattere(lavoro, U("Times New Roman"));
    ImpostaDimensione(lavoro, 9);
    ImpostaGrassetto(lavoro, 0);
}

// One tie-in's block, from the row of its title on; the row is left on its last line.
void BloccoFuoriCentro(LavoroStampa& lavoro, const EstremoFuoriCentro& e, const char* titolo,
                       float& riga) {
    Incrementa(riga, 4);
    ImpostaCarattere(lavoro, U("Arial"));
    ImpostaDimensione(lavoro, 14);
    StampaTestoSinistra(lavoro, riga, 5, 0, U(titolo));
    TimesNormale(lavoro);
    Incrementa(riga, 4);
    StampaTestoSinistra(lavoro, riga, 12, 0, U("Comune di"));
    StampaTestoSinistra(lavoro, riga, 20, 0, e.Comune);
    Incrementa(riga, 2);
    StampaTestoSinistra(lavoro, riga, 12, 0, U("Foglio"));
    StampaTestoSinistra(lavoro, riga, 20, 0, e.Foglio);
    Incrementa(riga, 2);
    StampaTestoSinistra(lavoro, riga, 12, 0, U("TRIG."));
    StampaTestoSinistra(lavoro, riga, 20, 0, e.Trig);
    StampaTestoSinistra(lavoro, riga, 40, 0, U("X ="));
    StampaTestoDestra(lavoro, riga, 51, 0, Campo("####0.0000", e.XTrig));
    StampaTestoSinistra(lavoro, riga, 53, 0, U("Y ="));
    StampaTestoDestra(lavoro, riga, 64, 0, Campo("#####0.0000", e.YTrig));
    Incrementa(riga, 2);
    StampaTestoSinistra(lavoro, riga, 12, 0, U("P.F."));
    StampaTestoSinistra(lavoro, riga, 20, 0, e.PF);
    StampaTestoSinistra(lavoro, riga, 40, 0, U("X ="));
    StampaTestoDestra(lavoro, riga, 51, 0, Campo("#####0.0000", e.XPF));
    StampaTestoSinistra(lavoro, riga, 53, 0, U("Y ="));
    StampaTestoDestra(lavoro, riga, 64, 0, Campo("#####0.0000", e.YPF));
}

} // namespace

void StampaPaginaFuoriCentro(LavoroStampa& lavoro, const std::array<EstremoFuoriCentro, 2>& estremi,
                             PagineRapporto& pagine) {
    // A trig point at the origin means the tie-ins were never entered.
    if (estremi[0].XTrig == 0 && estremi[0].YTrig == 0) {
        return;
    }
    lavoro.AltezzaRiga = 240;
    lavoro.LarghezzaColonna = 144;
    IntestazionePagina(lavoro);
    ++pagine.NumPagina;
    float riga = 6;
    TimesNormale(lavoro);
    Incrementa(riga, 2);
    StampaTestoSinistra(lavoro, riga, 61, 0,
                        U("Pag. n.") + Str(static_cast<double>(pagine.NumPagina)));
    Incrementa(riga, 2);
    StampaTestoSinistra(lavoro, riga, 61, 0, U("pr. n. ") + NumeroPratica(pagine.NomeLavoro));
    Incrementa(riga, 2);
    ImpostaCarattere(lavoro, U("Arial"));
    ImpostaDimensione(lavoro, 16);
    ImpostaGrassetto(lavoro, -1);
    StampaTestoCentro(lavoro, riga, 40.5f, 0, U("LIBRETTO DI CAMPAGNA"));
    TimesNormale(lavoro);
    BloccoFuoriCentro(lavoro, estremi[0], "  APERTURA", riga);
    BloccoFuoriCentro(lavoro, estremi[1], "  CHIUSURA", riga);
    NuovaPagina(lavoro);
}

void StampaLibrettoCampagna(StatoProgramma& stato, Interazione& interazione, LavoroStampa& lavoro) {
    Q_ASSERT(stato.DbLavoro.has_value());
    const ContestoCalcolo contesto{*stato.DbLavoro, stato.ModoCalcolo, stato.Tolleranza,
                                   stato.Separatori.decimale, interazione};
    // The open job's own stations and vertices, never those of a traverse computed earlier.
    StatoPoligonale poligonale = CaricaStatoPoligonale(contesto.lavoro);
    PagineRapporto pagine{stato.NomeLavoro, stato.NomeUtente[0], stato.NumPagina};

    StampaCopertina(lavoro, CaricaDatiGenerali(contesto.lavoro), stato.NomeLavoro);
    if (poligonale.FuoriCentro[0].XTrig != 0 || poligonale.FuoriCentro[0].YTrig != 0) {
        MessaggioStato(interazione, U("Stampa libretto di campagna"), true);
    }
    StampaPaginaFuoriCentro(lavoro, poligonale.FuoriCentro, pagine);

    CoordinateStazioni(poligonale, contesto);
    const std::vector<BloccoPuntiBattuti> blocchi =
        RaccogliPuntiBattuti(poligonale, contesto, OrigineStazioni::Letture);
    ScriviFilePunti(blocchi, QDir(stato.CartellaProgramma).filePath(QStringLiteral("PUNTI")));
    StampaPuntiBattuti(blocchi, true, contesto.modoI(), lavoro, pagine);
    stato.NumPagina = pagine.NumPagina;
    FineStampa(lavoro);
    MessaggioStato(interazione, QString(), false);
}

bool RegistraLibrettoCampagna(StatoProgramma& stato, Interazione& interazione,
                              LavoroStampa& lavoro) {
    try {
        lavoro.FileSpool = 1;
        IniziaStampa(lavoro);
        StampaLibrettoCampagna(stato, interazione, lavoro);
        lavoro.FileSpool = 0;
        return true;
    } catch (const Errore& errore) {
        // Half a field book must not reach the preview: its pages go.
        lavoro.registratore().abbandona();
        lavoro.FileSpool = 0;
        EliminaPagine(lavoro);
        ConcludiConErrore(interazione, errore);
        return false;
    }
}

} // namespace gravo
