/*
 * Closes and adjusts a traverse, first in angle and then in length, and turns the adjusted legs
 * into coordinates. CompensaPoligonale drives the steps, which pass their results on through the
 * shared StatoPoligonale: the angular error gives the step per angle, the corrected azimuths give
 * the partials, and the partials give the linear error and the compensated legs. Each step reads
 * what the previous one stored, so their order matters. Stations run from 1 to N; entry N + 1
 * holds the last leg, which arrives at the closing PF.
 */
#include "compute/core/compensa_poligonale.h"

#include "app/core/formatta_riga.h"
#include "compute/core/listato_risultati.h"
#include "compute/core/misure_rilievo.h"
#include "compute/core/righe_listato.h"
#include "compute/core/testi_poligonale.h"
#include "compute/core/vertici_isolati.h"
#include "platform/errore.h"
#include "platform/interazione/interazione.h"

#include <cmath>

namespace gravo {

namespace {

namespace T = testi_poligonale;
namespace R = righe_listato;

QString U(const char* testo) {
    return QString::fromUtf8(testo);
}

// The message of a closure beyond tolerance; a gross error is shown whole, never without its
// leading digits.
void FuoriTolleranza(const ContestoCalcolo& c, const char* titolo, const char* figura,
                     double tolleranza, double errore) {
    c.interazione.beep();
    c.interazione.messaggio(U(titolo) + QStringLiteral("\r\n") +
                            FormattaRiga(U(figura),
                                         TestoNumero(tolleranza) + u'\t' + TestoNumero(errore),
                                         c.interazione, NumeroLargo::Intero));
}

// Runs before any correction, so the azimuths listed are the uncorrected ones. N stations have N +
// 1 legs, hence the loop bound.
void ScriviLati(const StatoPoligonale& stato, ListatoRisultati& listato) {
    listato.rigaVuota();
    listato.riga(U(R::TitoloLati));
    for (int i = 1; i <= stato.NumStazioni() + 1; ++i) {
        const StazionePoligonale& s = stato.Stazioni[i];
        listato.riga(R::Lato(i, s.AzimutLato, s.LatoMedio));
    }
}

// Circle correction of station i before the angular compensation, -200 to 200.
double CorrezioneCerchio(const StatoPoligonale& stato, int i) {
    const int n = stato.NumStazioni();
    const auto& s = stato.Stazioni;
    // Entry N + 1 is not a station: it matches no branch below and keeps this 0.
    double correzione = 0.0;
    if (i == 1) {
        // With a single station this branch wins over the one for the last station, because it is
        // tested first.
        correzione = stato.FuoriCentro[0].CorrezioneOrientamento;
    } else if (i == n) {
        // The last station's onward reading is the one to the closing PF, kept in the tie-in and
        // not in the station's fore azimuth.
        correzione = s[n + 1].AzimutLato - stato.FuoriCentro[1].HzPF;
    } else if (i < n) {
        correzione = s[i + 1].AzimutLato - LeggiMisura(s[i].A_Azimut);
    }
    // One turn is enough for the difference of two directions within 0 to 400: 10 - 390 = -380
    // becomes 20.
    if (correzione > 200) {
        correzione -= 400;
    } else if (correzione < -200) {
        correzione += 400;
    }
    return correzione;
}

// Steps of the angular compensation and the partials of every leg.
void CalcolaParziali(StatoPoligonale& stato) {
    const int n = stato.NumStazioni();
    // With N = 3 and an error of 0.05 the step is 0.05 / 5 = 0.01.
    stato.CorrezioneAngolare = stato.ErroreAngolare / (n + 2);
    stato.SommaLati = 0.0;
    for (int i = 1; i <= n + 1; ++i) {
        StazionePoligonale& s = stato.Stazioni[i];
        // Leg i has i angles before it, and the angle at station i adds one more. In the example
        // of 3 stations, leg 4 loses 0.04, while entry 4 accumulates the whole 0.05.
        s.CorrezioneAngolareCumulata = (i + 1) * stato.CorrezioneAngolare;
        s.AzimutCorretto = s.AzimutLato - i * stato.CorrezioneAngolare;
        s.CorrezioneCerchio = CorrezioneCerchio(stato, i);
        s.ParzialeX = std::cos(Radianti(s.AzimutCorretto)) * s.LatoMedio;
        s.ParzialeY = std::sin(Radianti(s.AzimutCorretto)) * s.LatoMedio;
        stato.SommaLati += s.LatoMedio;
    }
}

// The closure difference of the summed partials against the known total, signed so that it is
// positive when the traverse runs longer than the PF difference in the sense of its partials.
double Differenza(double somma, double totale) {
    // The sign of the sum makes both senses read alike: 50 against 48 and -50 against -48 both
    // give 2.
    return (somma >= 0 ? 1.0 : -1.0) * (somma - totale);
}

// Compensates the two axes independently with the same leg lengths. Needs the partials and
// SommaLati from CalcolaParziali, and a SommaLati other than 0.
void CompensaLineare(StatoPoligonale& stato, double totaleX, double totaleY) {
    const int n = stato.NumStazioni();
    std::vector<double> parzialiX, parzialiY, lunghezze;
    for (int i = 1; i <= n + 1; ++i) {
        parzialiX.push_back(stato.Stazioni[i].ParzialeX);
        parzialiY.push_back(stato.Stazioni[i].ParzialeY);
        lunghezze.push_back(stato.Stazioni[i].LatoMedio);
    }
    const CompensazioneAsse x = CompensaAsse(parzialiX, lunghezze, stato.SommaLati, totaleX);
    const CompensazioneAsse y = CompensaAsse(parzialiY, lunghezze, stato.SommaLati, totaleY);
    // These totals are taken from the partials before compensation, the negative ones added up as
    // sizes. Without the reset a second run on the same state would add to the old totals.
    stato.SommaPositiveX = stato.SommaNegativeX = 0.0;
    stato.SommaPositiveY = stato.SommaNegativeY = 0.0;
    for (int i = 1; i <= n + 1; ++i) {
        StazionePoligonale& s = stato.Stazioni[i];
        (s.ParzialeX >= 0 ? stato.SommaPositiveX : stato.SommaNegativeX) += std::fabs(s.ParzialeX);
        (s.ParzialeY >= 0 ? stato.SommaPositiveY : stato.SommaNegativeY) += std::fabs(s.ParzialeY);
        // The vectors count from 0, the legs from 1.
        s.CompensazioneX = x.compensazioni[i - 1];
        s.CompensazioneY = y.compensazioni[i - 1];
        s.ParzialeCompensatoX = x.compensati[i - 1];
        s.ParzialeCompensatoY = y.compensati[i - 1];
    }
}

// Chains the compensated partials from the opening PF, so a change in one leg moves every later
// point. Entry N + 1 falls on the closing PF, up to rounding, because the compensated partials add
// up to the difference of the two PF.
void CoordinateStazioni(StatoPoligonale& stato, ListatoRisultati* listato) {
    if (listato) {
        listato->riga(U(R::TitoloStazioni));
    }
    double x = stato.FuoriCentro[0].XPF;
    double y = stato.FuoriCentro[0].YPF;
    for (int i = 1; i <= stato.NumStazioni() + 1; ++i) {
        StazionePoligonale& s = stato.Stazioni[i];
        x = s.CoordX = x + s.ParzialeCompensatoX;
        y = s.CoordY = y + s.ParzialeCompensatoY;
        if (listato) {
            listato->riga(R::Stazione(s.Vertice, s.CoordX, s.CoordY, s.QuotaAssoluta));
        }
    }
    if (listato) {
        listato->rigaVuota();
    }
}

} // namespace

double ErroreAngolare(const StatoPoligonale& stato) {
    const EstremoFuoriCentro& chiusura = stato.FuoriCentro[1];
    // Half a turn from the PF reading, kept within one circle: 250 gives 50, 150 gives 350.
    const double opposta = chiusura.HzPF >= 200 ? chiusura.HzPF - 200 : chiusura.HzPF + 200;
    // With HzPF 250, Beta 100 and a last leg at 30, this is 100 - 50 + 30 = 80.
    double portato = chiusura.Beta - opposta + stato.Stazioni[stato.NumStazioni() + 1].AzimutLato;
    if (portato < 0) {
        portato += 400;
    }
    portato = PiegaAzimut(portato);
    // Folded, an error of 399.99 is the -0.01 it is: the two azimuths lie either side of 0.
    double errore = portato - chiusura.AzimutPFTrig;
    if (errore > 200) {
        errore -= 400;
    } else if (errore <= -200) {
        errore += 400;
    }
    return errore;
}

// For 7 stations this gives 0.04 x 3 = 0.12.
double TolleranzaAngolare(int numeroStazioni) {
    return 0.04 * std::sqrt(numeroStazioni + 2.0);
}

// For 400 m of legs this gives 0.08 x 20 = 1.6 m.
double TolleranzaLineare(double sommaLati) {
    return 0.08 * std::sqrt(sommaLati);
}

// The sign factors cancel out, so each compensated partial equals the partial less (sum - totale)
// x length / sommaLati. The total is met only when sommaLati is the sum of lunghezze, which needs
// an entry for each partial. A zero sommaLati must be refused by the caller, as CompensaPoligonale
// does.
CompensazioneAsse CompensaAsse(const std::vector<double>& parziali,
                               const std::vector<double>& lunghezze, double sommaLati,
                               double totale) {
    double positive = 0.0;
    double negative = 0.0;
    for (double p : parziali) {
        (p >= 0 ? positive : negative) += std::fabs(p);
    }
    const double segnoTotale = positive >= negative ? 1.0 : -1.0;
    CompensazioneAsse asse;
    asse.errore = segnoTotale * ((positive - negative) - totale);
    for (size_t i = 0; i < parziali.size(); ++i) {
        const double segno = parziali[i] >= 0 ? 1.0 : -1.0;
        // This changes the size of the partial, not its signed value. Partials 60 and -20 on legs
        // of 100 and 50, with a total of 37, have an error of 3: the changes are -2 and +1, and
        // the results 58 and -21 add up to 37.
        const double compensazione = -segno * segnoTotale * asse.errore * lunghezze[i] / sommaLati;
        asse.compensazioni.push_back(compensazione);
        asse.compensati.push_back(segno * (std::fabs(parziali[i]) + compensazione));
    }
    return asse;
}

void CompensaPoligonale(StatoPoligonale& stato, const ContestoCalcolo& c) {
    const int n = stato.NumStazioni();
    if (c.listato) {
        ScriviLati(stato, *c.listato);
    }
    stato.ErroreAngolare = ErroreAngolare(stato);
    stato.TolleranzaAngolare = TolleranzaAngolare(n);
    if (c.listato) {
        c.listato->rigaVuota();
        c.listato->riga(R::ChiusuraAngolare(stato.ErroreAngolare, stato.TolleranzaAngolare));
        c.listato->rigaVuota();
    }
    // The angular error is signed, so its size is compared; the linear error further down is a
    // root and needs no such step.
    if (std::fabs(stato.ErroreAngolare) > stato.TolleranzaAngolare) {
        FuoriTolleranza(c, T::FuoriTolleranzaAngolare, T::FiguraTolleranzaAngolare,
                        stato.TolleranzaAngolare, std::fabs(stato.ErroreAngolare));
    }
    // Must follow the angular error, from which it takes the step, and precede the sums below,
    // which read its partials.
    CalcolaParziali(stato);
    // The traverse must carry the opening PF onto the closing one.
    const double totaleX = stato.FuoriCentro[1].XPF - stato.FuoriCentro[0].XPF;
    const double totaleY = stato.FuoriCentro[1].YPF - stato.FuoriCentro[0].YPF;
    double sommaX = 0.0;
    double sommaY = 0.0;
    for (int i = 1; i <= n + 1; ++i) {
        sommaX += stato.Stazioni[i].ParzialeX;
        sommaY += stato.Stazioni[i].ParzialeY;
    }
    stato.ErroreX = Differenza(sommaX, totaleX);
    stato.ErroreY = Differenza(sommaY, totaleY);
    stato.ErroreLineare = std::sqrt(stato.ErroreY * stato.ErroreY + stato.ErroreX * stato.ErroreX);
    stato.TolleranzaLineare = TolleranzaLineare(stato.SommaLati);
    if (c.listato) {
        c.listato->rigaVuota();
        c.listato->riga(R::DifferenzeCoordinate(stato.ErroreX, stato.ErroreY));
        c.listato->riga(R::ChiusuraLineare(stato.ErroreLineare, stato.TolleranzaLineare));
        c.listato->rigaVuota();
    }
    if (stato.ErroreLineare > stato.TolleranzaLineare) {
        FuoriTolleranza(c, T::FuoriTolleranzaLineare, T::FiguraTolleranzaLineare,
                        stato.TolleranzaLineare, stato.ErroreLineare);
    }
    // Stops before CompensaAsse divides by this sum. The errors and partials are already stored by
    // now, but no compensated partial or coordinate has been written.
    if (stato.SommaLati == 0) {
        throw Errore(T::NumeroNonCalcolabile, U(T::LatiNulli));
    }
    CompensaLineare(stato, totaleX, totaleY);
    CoordinateStazioni(stato, c.listato);
    CoordinateVerticiIsolati(stato, c);
}

} // namespace gravo
