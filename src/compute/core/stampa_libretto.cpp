#include "compute/core/stampa_libretto.h"

#include "app/core/formatta_riga.h"
#include "app/core/messaggio_stato.h"
#include "app/core/mostra_errore.h"
#include "app/core/stato_programma.h"
#include "compute/core/carica_poligonale.h"
#include "compute/core/misure_rilievo.h"
#include "compute/core/poligonale_silenziosa.h"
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

constexpr char TitoloNonCalcolati[] = "PUNTI NON CALCOLATI";
constexpr char SpiegazioneNonCalcolati[] =
    "Letture stampate come memorizzate, senza angolo zenitale utile: punti non calcolati e non "
    "scritti nel file PUNTI.";
constexpr int RigheNonCalcolateAPagina = 50;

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

// The stations head their pages with their own station rows, as measured; an isolated vertex
// has no such data of its own, so it takes its place in the computed traverse. A traverse that
// cannot be computed (no tie-ins, a reading that cannot be reduced) leaves the vertices
// unplaced, as the traverse listing then says.
void PosizionaVerticiIsolati(StatoPoligonale& poligonale, const ContestoCalcolo& contesto) {
    if (poligonale.Isolati.empty()) {
        return;
    }
    try {
        if (const auto calcolata =
                PoligonaleCalcolataInSilenzio(contesto.lavoro, contesto.ModoCalcolo)) {
            poligonale.Isolati = calcolata->Isolati;
        }
    } catch (const Errore&) {
        // The field book still prints every reading as stored.
    }
}

// After the last page, the readings listed as stored that could not be computed (a zenith
// angle of 0, or none, in mode "I"): no coordinates, not written to the file PUNTI.
void StampaPuntiNonCalcolati(const std::vector<BloccoPuntiBattuti>& blocchi, LavoroStampa& lavoro,
                             PagineRapporto& pagine) {
    QStringList righe;
    for (const BloccoPuntiBattuti& blocco : blocchi) {
        for (const PuntoBattuto& punto : blocco.punti) {
            if (!punto.calcolato) {
                righe.append(U("Stazione ") + blocco.stazione.nome + U(" - punto ") + punto.Punto);
            }
        }
    }
    if (righe.isEmpty()) {
        return;
    }
    lavoro.AltezzaRiga = 240;
    lavoro.LarghezzaColonna = 144;
    float riga = 0;
    for (qsizetype i = 0; i < righe.size(); ++i) {
        if (i % RigheNonCalcolateAPagina == 0) {
            if (i > 0) {
                NuovaPagina(lavoro);
            }
            IntestazionePagina(lavoro);
            ++pagine.NumPagina;
            TimesNormale(lavoro);
            StampaTestoSinistra(lavoro, 8, 61, 0,
                                U("Pag. n.") + Str(static_cast<double>(pagine.NumPagina)));
            ImpostaCarattere(lavoro, U("Arial"));
            ImpostaDimensione(lavoro, 14);
            StampaTestoSinistra(lavoro, 12, 5, 0, U(TitoloNonCalcolati));
            TimesNormale(lavoro);
            StampaTestoSinistra(lavoro, 14, 5, 0, U(SpiegazioneNonCalcolati));
            riga = 16;
        }
        StampaTestoSinistra(lavoro, riga, 5, 0, righe[i]);
        Incrementa(riga, 1);
    }
    NuovaPagina(lavoro);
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

    PosizionaVerticiIsolati(poligonale, contesto);
    const std::vector<BloccoPuntiBattuti> blocchi =
        RaccogliPuntiBattuti(poligonale, contesto, OrigineStazioni::Letture);
    ScriviFilePunti(blocchi, QDir(stato.CartellaProgramma).filePath(QStringLiteral("PUNTI")));
    StampaPuntiBattuti(blocchi, true, contesto.modoI(), lavoro, pagine);
    StampaPuntiNonCalcolati(blocchi, lavoro, pagine);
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
