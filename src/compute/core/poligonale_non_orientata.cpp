/*
 * Turns the stored readings of a traverse without tie-ins into placed stations and vertices, all
 * within one StatoPoligonale that each step reads and extends. Circle corrections and leg azimuths
 * come first, because the mean leg lengths are then laid out along those azimuths; isolated
 * vertices follow, since they start from the elevation of a station or of an earlier vertex.
 * Stations are addressed as 1 to N and a closing entry N + 1 is written too, so the loaded list
 * has to hold it. Readings beyond tolerance are only reported, while a leg that cannot be reduced
 * ends the computation with an Errore.
 */
#include "compute/core/poligonale_non_orientata.h"

#include "compute/core/calcola_poligonale.h"
#include "compute/core/carica_poligonale.h"
#include "compute/core/coordinate_stazioni.h"
#include "compute/core/letture_reciproche.h"
#include "compute/core/listato_risultati.h"
#include "compute/core/misure_rilievo.h"
#include "compute/core/righe_listato.h"
#include "compute/core/stazioni_note.h"
#include "compute/core/testi_non_orientata.h"
#include "compute/core/testi_poligonale.h"
#include "compute/core/vertici_isolati.h"
#include "platform/errore.h"
#include "platform/interazione/interazione.h"
#include "platform/testo/numeri_runtime.h"

#include <cmath>

namespace gravo {

namespace {

namespace T = testi_poligonale;

QString U(const char* testo) {
    return QString::fromUtf8(testo);
}

// Angle from the back reading to the forward one, raised by a turn when the readings straddle the
// circle's zero: forward 50 and back 350 give -300, hence 100.
double Angolo(double avanti, double indietro) {
    const double angolo = avanti - indietro;
    return angolo < 0 ? angolo + 400 : angolo;
}

// Brings a correction into -200 to 200 by at most one turn, so 350 becomes -50 and both limits
// stay as they are. A value more than a turn outside that range is not fully folded.
double PiegaCorrezione(double correzione) {
    if (correzione > 200) {
        return correzione - 400;
    }
    return correzione < -200 ? correzione + 400 : correzione;
}

// Leg azimuths 1 to N + 1 and circle corrections 1 to N for the correction c of station 1.
// With no tie-ins, the first leg (from nowhere) points opposite to c, so that the angle measured
// at station 1 from a back reading of 0 gives the azimuth of its forward reading.
void CalcolaAzimut(StatoPoligonale& stato, double c) {
    auto& s = stato.Stazioni;
    const int n = stato.NumStazioni();
    // With c = 30 the first leg gets 230. A forward reading of 50 then adds up to 280, half a turn
    // away from 80, which is the reading plus c.
    double primo = 200 + c;
    if (primo < 0) {
        primo += 400;
    } else if (primo > 400) {
        primo -= 400;
    }
    s[1].AzimutLato = primo;
    for (int i = 1; i <= n - 1; ++i) {
        // Station 1 has no leg behind it, so its back reading counts as 0 whatever the record
        // holds.
        const double indietro = i == 1 ? 0.0 : LeggiMisura(s[i].I_Azimut);
        s[i + 1].AzimutLato =
            PiegaAzimut(Angolo(LeggiMisura(s[i].A_Azimut), indietro) + s[i].AzimutLato);
    }
    // The last station has no forward leg. Taking its forward reading as 0 makes entry N + 1 the
    // azimuth of the circle's zero there, which is that station's correction and is used as such
    // below.
    const double indietro = n == 1 ? 0.0 : LeggiMisura(s[n].I_Azimut);
    s[n + 1].AzimutLato = PiegaAzimut(Angolo(0.0, indietro) + s[n].AzimutLato);
    for (int i = 1; i <= n; ++i) {
        double correzione = c;
        if (i == n && i > 1) {
            correzione = s[n + 1].AzimutLato;
        } else if (i > 1) {
            // Azimuth of the outgoing leg less the reading made along it: azimuth 80 with reading
            // 350 gives -270, folded to 130.
            correzione = s[i + 1].AzimutLato - LeggiMisura(s[i].A_Azimut);
        }
        s[i].CorrezioneCerchio = PiegaCorrezione(correzione);
        // Nothing is compensated here, and the radiated points subtract this value from the circle
        // correction, so it has to be 0 for them to use the correction unchanged.
        s[i].CorrezioneAngolareCumulata = 0;
    }
}

// Index of the first station bearing the name, or 0 when none does. CorrezioneIniziale uses the
// result as an index, so the name passed has to be that of a traverse station.
int StazioneDiNome(const StatoPoligonale& stato, const QString& nome) {
    for (int k = 1; k <= stato.NumStazioni(); ++k) {
        if (StessoNome(stato.Stazioni[k].Vertice, nome)) {
            return k;
        }
    }
    return 0;
}

// The correction of station 1 that gives station k its own correction: every correction moves
// with the first by the same amount.
double CorrezioneIniziale(StatoPoligonale& stato, int k, double correzioneK) {
    // A trial run with station 1 at 0 shows how far station k lies from it. If k comes out at 130
    // and should have -150, the difference -280 folds to 120, and starting from 120 gives k 250,
    // which is -150. The trial's azimuths stay in stato until CalcolaAzimut runs again with the
    // real correction.
    CalcolaAzimut(stato, 0.0);
    return PiegaCorrezione(correzioneK - stato.Stazioni[k].CorrezioneCerchio);
}

// Gives the correction to start station 1 from, or 0 when no station supplies one. It overwrites
// the azimuths and corrections in stato when it finds one, so it has to run before the final
// CalcolaAzimut.
double Orientamento(StatoPoligonale& stato, const ContestoCalcolo& c) {
    // A correction of 0 cannot be told from one never entered, so the filter passes over such
    // stations.
    const SceltaStazioneNota scelta =
        ScegliStazioneNota(LeggiStazioniNote(c.lavoro), stato, false,
                           [](const StazioneNota& n) { return n.correzione != 0; });
    if (!scelta.scelta) {
        if (scelta.estranea) {
            c.interazione.beep();
            c.interazione.messaggio(
                U(testi_non_orientata::CorrezioneEstranea).arg(scelta.estranea->nome));
        }
        return 0.0;
    }
    // With several candidates the listing records which one was used, as the others' own
    // corrections play no part in the result.
    if (scelta.candidate > 1 && c.listato) {
        c.listato->riga(U(testi_non_orientata::NotaOrientamento).arg(scelta.scelta->nome));
        c.listato->rigaVuota();
    }
    return CorrezioneIniziale(stato, StazioneDiNome(stato, scelta.scelta->nome),
                              scelta.scelta->correzione);
}

QString Messaggio(const char* inizio, const QString& a, const QString& b, double scarto,
                  const ContestoCalcolo& c) {
    return U(inizio) + SenzaSpaziFinali(a) + U(T::StazioniCongiunzione) + SenzaSpaziFinali(b) +
           U(T::DifferenzaCalcolo) + Format(scarto, U(T::FiguraDifferenzaCalcolo), c.separatore);
}

// Reduces and tests the two readings of a leg from a to b; each finding after a beep.
ConfrontoReciproche RiduciLato(const LetturaLato& avanti, const LetturaLato& indietro,
                               const QString& a, const QString& b, const ContestoCalcolo& c) {
    // Readings out of tolerance are announced but still returned, so the caller goes on with their
    // mean; only an empty result stops the work.
    const auto confronto = ConfrontaReciproche(avanti, indietro, c.modoI(), c.Tolleranza);
    if (!confronto) {
        throw Errore(T::NumeroNonCalcolabile,
                     U(T::LatoNonRiducibile).arg(SenzaSpaziFinali(a), SenzaSpaziFinali(b)));
    }
    if (confronto->dislivelloFuori) {
        c.interazione.beep();
        c.interazione.messaggio(
            Messaggio(T::ErroreDislivello, a, b, confronto->scartoDislivello, c));
    }
    if (confronto->distanzaFuori) {
        c.interazione.beep();
        c.interazione.messaggio(Messaggio(T::ErroreDistanza, a, b, confronto->scartoDistanza, c));
    }
    return *confronto;
}

// Mean lengths and relative elevations of legs 2 to N; station 1 at (1000, 1000) and every
// other station one leg on from the previous.
void CalcolaLati(StatoPoligonale& stato, const ContestoCalcolo& c) {
    auto& s = stato.Stazioni;
    const int n = stato.NumStazioni();
    s[1].LatoMedio = 0;
    s[1].QuotaRelativa = 0;
    s[n + 1].Vertice = U(righe_listato::NomePFChiusura);
    s[n + 1].LatoMedio = 0;
    for (int i = 2; i <= n; ++i) {
        const StazionePoligonale& a = s[i - 1];
        StazionePoligonale& b = s[i];
        // The forward reading of the leg is kept in the record of station a and the back reading
        // in that of b, each paired with the instrument height of the station it was taken from.
        const LetturaLato avanti{LeggiMisura(a.H_Strum), a.A_H_Prisma, a.A_Distanza, a.A_ZhDisl};
        const LetturaLato indietro{LeggiMisura(b.H_Strum), b.I_H_Prisma, b.I_Distanza, b.I_ZhDisl};
        const ConfrontoReciproche lato = RiduciLato(avanti, indietro, a.Vertice, b.Vertice, c);
        b.LatoMedio = lato.latoMedio();
        // Elevations add up from 0 at station 1, so each one relies on the previous turn of the
        // loop.
        b.QuotaRelativa = a.QuotaRelativa + lato.dislivelloMedio();
    }
    s[1].CoordX = 1000;
    s[1].CoordY = 1000;
    for (int i = 2; i <= n; ++i) {
        // Needs the azimuths from CalcolaAzimut and the lengths from the loop above. From (1000,
        // 1000), a leg of 50 at azimuth 100 leads to (1000, 1050).
        s[i].CoordX = s[i - 1].CoordX + s[i].LatoMedio * std::cos(Radianti(s[i].AzimutLato));
        s[i].CoordY = s[i - 1].CoordY + s[i].LatoMedio * std::sin(Radianti(s[i].AzimutLato));
    }
}

// Mean length and relative elevation of every isolated vertex, each after its launching
// station.
void CalcolaVerticiIsolati(StatoPoligonale& stato, const ContestoCalcolo& c) {
    // Has to come before the loop, which relies on Lanci[j] describing the launch of Isolati[j]
    // and on a launching vertex standing ahead of those launched from it: its QuotaRelativa is
    // read below and must already be computed.
    OrdinaVerticiIsolati(stato, c);
    for (int j = 0; j < stato.NumIsolati(); ++j) {
        // The index refers to Isolati or to Stazioni according to daVertice, so height and
        // elevation must both be chosen by the same flag.
        const LancioVertice& lancio = stato.Lanci[j];
        const QString& hLancio = lancio.daVertice ? stato.Isolati[lancio.indice].H_Strum
                                                  : stato.Stazioni[lancio.indice].H_Strum;
        const double quotaLancio = lancio.daVertice ? stato.Isolati[lancio.indice].QuotaRelativa
                                                    : stato.Stazioni[lancio.indice].QuotaRelativa;
        VerticeIsolato& v = stato.Isolati[j];
        // Unlike a traverse leg, both readings are kept in the vertex's own record; only the
        // instrument height of the forward one comes from the launching point.
        const LetturaLato avanti{LeggiMisura(hLancio), v.A_H_Prisma, v.A_Distanza, v.A_ZhDisl};
        const LetturaLato indietro{LeggiMisura(v.H_Strum), v.I_H_Prisma, v.I_Distanza, v.I_ZhDisl};
        const ConfrontoReciproche lato = RiduciLato(avanti, indietro, v.Lanciato_da, v.Vertice, c);
        v.LatoMedio = lato.latoMedio();
        v.QuotaRelativa = quotaLancio + lato.dislivelloMedio();
    }
}

// No ground tie-ins: the tie-in readings count as 0 and the opening's correction is c.
void TieInNeutri(StatoPoligonale& stato, double c) {
    for (EstremoFuoriCentro& e : stato.FuoriCentro) {
        e.HzPF = 0;
        e.DistanzaPF = 0;
        e.CorrezioneOrientamento = 0;
    }
    // Set after the loop, which would otherwise clear it.
    stato.FuoriCentro[0].CorrezioneOrientamento = c;
}

} // namespace

std::optional<StatoPoligonale> CalcolaPoligonaleNonOrientata(const ContestoCalcolo& c) {
    StatoPoligonale stato;
    stato.FuoriCentro = CaricaFuoriCentro(c.lavoro);
    stato.Stazioni = CaricaPoligonale(c.lavoro);
    // Leaves before the later steps, which use station 1 without checking that it exists.
    if (stato.NumStazioni() < 1) {
        c.interazione.beep();
        c.interazione.messaggio(U(T::StazioniInsufficienti));
        return std::nullopt;
    }
    stato.Isolati = CaricaVerticiIsolati(c.lavoro);
    // The correction has to be settled first: finding it may run a trial CalcolaAzimut, whose
    // values the call below replaces.
    const double correzione = Orientamento(stato, c);
    TieInNeutri(stato, correzione);
    CalcolaAzimut(stato, correzione);
    CalcolaLati(stato, c);
    CalcolaVerticiIsolati(stato, c);
    CercaCaposaldoQuota(stato, c);
    // The vertices' lines belong to the block of station coordinates, after the translation.
    ContestoCalcolo senzaListato = c;
    // Only the copy loses its listing; c keeps its own for CoordinateStazioni.
    senzaListato.listato = nullptr;
    // The vertices are placed while the stations still have their provisional coordinates, so that
    // the final move in CoordinateStazioni carries both together.
    CoordinateVerticiIsolati(stato, senzaListato);
    CoordinateStazioni(stato, c);
    return stato;
}

} // namespace gravo
