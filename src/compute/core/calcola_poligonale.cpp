/*
 * Turns a traverse's raw readings into leg azimuths, mean lengths and elevations, then has them
 * compensated. CalcolaPoligonale loads the state and passes it to CalcolaPoligonaleCaricata, which
 * runs RiduciPoligonale, the benchmark search and the compensation on that one StatoPoligonale.
 * The order matters, as each step reads fields left there by an earlier one. Stations take entries
 * 1 to N, and entry N + 1 stands for the closing PF. Angles run on a circle of 400.
 */
#include "compute/core/calcola_poligonale.h"

#include "compute/core/carica_poligonale.h"
#include "compute/core/compensa_poligonale.h"
#include "compute/core/fuori_centro.h"
#include "compute/core/letture_reciproche.h"
#include "compute/core/listato_risultati.h"
#include "compute/core/misure_rilievo.h"
#include "compute/core/righe_listato.h"
#include "compute/core/testi_poligonale.h"
#include "compute/core/vertici_isolati.h"
#include "platform/errore.h"
#include "platform/interazione/interazione.h"
#include "platform/testo/numeri_runtime.h"

namespace gravo {

namespace {

namespace T = testi_poligonale;

QString U(const char* testo) {
    return QString::fromUtf8(testo);
}

void Avviso(const ContestoCalcolo& c, const QString& testo) {
    c.interazione.beep();
    c.interazione.messaggio(testo);
}

// Folding of an azimuth made of a circle reading and a correction.
double PiegaLettura(double azimut) {
    // One turn at most is added or taken off, so the sum must lie within a turn of the range: -30
    // gives 370, 410 gives 10. Exactly 400 stays 400.
    if (azimut < 0) {
        return azimut + 400;
    }
    return azimut > 400 ? azimut - 400 : azimut;
}

// The angle at a station from its back and fore readings, 0 to 400.
double Angolo(double avanti, double indietro) {
    // The fore reading may have passed the zero of the circle: fore 50, back 350 gives -300, hence
    // 100.
    const double angolo = avanti - indietro;
    return angolo < 0 ? angolo + 400 : angolo;
}

QString Messaggio(const char* inizio, const QString& a, const QString& b, double scarto,
                  const ContestoCalcolo& c) {
    return U(inizio) + SenzaSpaziFinali(a) + U(T::StazioniCongiunzione) + SenzaSpaziFinali(b) +
           U(T::DifferenzaCalcolo) + Format(scarto, U(T::FiguraDifferenzaCalcolo), c.separatore);
}

// Reduces and tests the two readings of a leg from a to b.
ConfrontoReciproche RiduciLato(const LetturaLato& avanti, const LetturaLato& indietro,
                               const QString& a, const QString& b, const ContestoCalcolo& c) {
    const auto confronto = ConfrontaReciproche(avanti, indietro, c.modoI(), c.Tolleranza);
    if (!confronto) {
        // Without a reduced leg there is no mean to carry on, so this stops the computation,
        // unlike the tolerance messages below.
        throw Errore(T::NumeroNonCalcolabile,
                     U(T::LatoNonRiducibile).arg(SenzaSpaziFinali(a), SenzaSpaziFinali(b)));
    }
    // The two tests are independent: one leg can give both messages, and its means are used all
    // the same.
    if (confronto->dislivelloFuori) {
        c.interazione.messaggio(
            Messaggio(T::ErroreDislivello, a, b, confronto->scartoDislivello, c));
    }
    if (confronto->distanzaFuori) {
        c.interazione.messaggio(Messaggio(T::ErroreDistanza, a, b, confronto->scartoDistanza, c));
    }
    return *confronto;
}

// Leg i, from station i - 1 to station i.
void RiduciLatoPoligonale(StatoPoligonale& stato, int i, const ContestoCalcolo& c) {
    // Pairs the fore readings taken at a (A_ fields) with the back readings taken at b (I_
    // fields). The elevation adds to that of station i - 1, so legs must be reduced in ascending
    // order.
    const StazionePoligonale& a = stato.Stazioni[i - 1];
    StazionePoligonale& b = stato.Stazioni[i];
    const LetturaLato avanti{LeggiMisura(a.H_Strum), a.A_H_Prisma, a.A_Distanza, a.A_ZhDisl};
    const LetturaLato indietro{LeggiMisura(b.H_Strum), b.I_H_Prisma, b.I_Distanza, b.I_ZhDisl};
    const ConfrontoReciproche lato = RiduciLato(avanti, indietro, a.Vertice, b.Vertice, c);
    b.LatoMedio = lato.latoMedio();
    b.QuotaRelativa = a.QuotaRelativa + lato.dislivelloMedio();
}

void ScriviIntestazione(const StatoPoligonale& stato, ListatoRisultati& listato) {
    namespace R = righe_listato;
    const auto& [apertura, chiusura] = stato.FuoriCentro;
    listato.riga(U(R::TitoloOrientata));
    listato.rigaVuota();
    listato.riga(R::PuntoFiduciale(true, apertura.PF, apertura.XPF, apertura.YPF));
    listato.riga(R::PuntoFiduciale(false, chiusura.PF, chiusura.XPF, chiusura.YPF));
    listato.rigaVuota();
}

// Leg azimuths 1 to N + 1 and the reciprocal readings of legs 2 to N.
void CalcolaLati(StatoPoligonale& stato, const ContestoCalcolo& c) {
    auto& s = stato.Stazioni;
    const int n = stato.NumStazioni();
    const EstremoFuoriCentro& apertura = stato.FuoriCentro[0];
    const EstremoFuoriCentro& chiusura = stato.FuoriCentro[1];
    const double hzApertura = apertura.HzPF;
    // HzPF is the reading from station 1 back to the opening PF, while leg 1 runs from the PF to
    // the station: the direction is turned by 200 before the correction. A reading of 250 with a
    // correction of 10 gives 50, then 60.
    s[1].AzimutLato = PiegaLettura((hzApertura >= 200 ? hzApertura - 200 : hzApertura + 200) +
                                   apertura.CorrezioneOrientamento);
    s[1].LatoMedio = apertura.DistanzaPF;
    // Station 1 is the zero of the relative elevations; CercaCaposaldoQuota later shifts them all
    // by one offset.
    s[1].QuotaRelativa = 0;
    // At station 1 the back sight is the opening PF, so its reading comes from the tie-in and not
    // from I_Azimut.
    if (n > 1) {
        s[2].AzimutLato =
            PiegaAzimut(Angolo(LeggiMisura(s[1].A_Azimut), hzApertura) + s[1].AzimutLato);
    }
    // Each azimuth builds on the one before it. Station N is left out because its fore sight is
    // the closing PF, whose reading is in the tie-in; with two stations the loop does not run.
    for (int i = 2; i <= n - 1; ++i) {
        s[i + 1].AzimutLato = PiegaAzimut(
            Angolo(LeggiMisura(s[i].A_Azimut), LeggiMisura(s[i].I_Azimut)) + s[i].AzimutLato);
        RiduciLatoPoligonale(stato, i, c);
    }
    s[n + 1].Vertice = U(righe_listato::NomePFChiusura);
    // With a single station both tie-ins are read from it, and the back reading is again that of
    // the opening PF.
    const double indietro = n == 1 ? hzApertura : LeggiMisura(s[n].I_Azimut);
    s[n + 1].AzimutLato = PiegaAzimut(Angolo(chiusura.HzPF, indietro) + s[n].AzimutLato);
    s[n + 1].LatoMedio = chiusura.DistanzaPF;
    // Leg N, which the loop above leaves out. A single station has no leg between stations, so
    // nothing is reduced.
    if (n > 1) {
        RiduciLatoPoligonale(stato, n, c);
    }
}

// Mean length and relative elevation of every isolated vertex, each after its launching
// station.
void CalcolaVerticiIsolati(StatoPoligonale& stato, const ContestoCalcolo& c) {
    // Must come first: the loop takes Lanci[j] as the launch of Isolati[j], and needs a launching
    // vertex to stand before those launched from it, so that its QuotaRelativa is already
    // computed.
    OrdinaVerticiIsolati(stato, c);
    for (int j = 0; j < stato.NumIsolati(); ++j) {
        const LancioVertice& lancio = stato.Lanci[j];
        double altezzaLancio = 0.0;
        double quotaLancio = 0.0;
        // The index points into Isolati or into Stazioni, depending on this flag.
        if (lancio.daVertice) {
            altezzaLancio = LeggiMisura(stato.Isolati[lancio.indice].H_Strum);
            quotaLancio = stato.Isolati[lancio.indice].QuotaRelativa;
        } else {
            altezzaLancio = LeggiMisura(stato.Stazioni[lancio.indice].H_Strum);
            quotaLancio = stato.Stazioni[lancio.indice].QuotaRelativa;
        }
        VerticeIsolato& v = stato.Isolati[j];
        const LetturaLato avanti{altezzaLancio, v.A_H_Prisma, v.A_Distanza, v.A_ZhDisl};
        const LetturaLato indietro{LeggiMisura(v.H_Strum), v.I_H_Prisma, v.I_Distanza, v.I_ZhDisl};
        const ConfrontoReciproche lato = RiduciLato(avanti, indietro, v.Lanciato_da, v.Vertice, c);
        v.LatoMedio = lato.latoMedio();
        v.QuotaRelativa = quotaLancio + lato.dislivelloMedio();
    }
}

} // namespace

void RiduciPoligonale(StatoPoligonale& stato, const ContestoCalcolo& c) {
    Q_ASSERT(stato.NumStazioni() >= 1);
    // Comes before CalcolaLati, which needs the opening tie-in's CorrezioneOrientamento, a value
    // the loader does not read from the table.
    CalcolaFuoriCentro(stato.FuoriCentro);
    if (c.listato) {
        ScriviIntestazione(stato, *c.listato);
    }
    CalcolaLati(stato, c);
    CalcolaVerticiIsolati(stato, c);
}

std::optional<StatoPoligonale> CalcolaPoligonale(const ContestoCalcolo& c) {
    StatoPoligonale stato;
    stato.FuoriCentro = CaricaFuoriCentro(c.lavoro);
    // Only a warning, given when both coordinates are 0; a single 0 passes without it, and the
    // computation goes on either way.
    if (stato.FuoriCentro[0].XTrig == 0 && stato.FuoriCentro[0].YTrig == 0) {
        Avviso(c, U(T::VerificareApertura));
    }
    stato.Stazioni = CaricaPoligonale(c.lavoro);
    // Tested before anything is reduced, since RiduciPoligonale requires at least one station.
    if (stato.NumStazioni() < 1) {
        Avviso(c, U(T::StazioniInsufficienti));
        return std::nullopt;
    }
    stato.Isolati = CaricaVerticiIsolati(c.lavoro);
    CalcolaPoligonaleCaricata(stato, c);
    return stato;
}

void CalcolaPoligonaleCaricata(StatoPoligonale& stato, const ContestoCalcolo& c) {
    RiduciPoligonale(stato, c);
    CercaCaposaldoQuota(stato, c);
    CompensaPoligonale(stato, c);
}

} // namespace gravo
