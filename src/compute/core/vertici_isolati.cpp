/*
 * Puts the isolated vertices in an order where each follows the point it is launched from, then
 * computes their azimuths and coordinates along it. OrdinaVerticiIsolati rewrites stato.Isolati
 * and stato.Lanci together, so one index names the same vertex in both. CoordinateVerticiIsolati
 * relies on that pairing and must run afterwards, once the stations hold their coordinates and
 * AzimutLato.
 */
#include "compute/core/vertici_isolati.h"

#include "compute/core/listato_risultati.h"
#include "compute/core/misure_rilievo.h"
#include "compute/core/righe_listato.h"
#include "compute/core/testi_poligonale.h"
#include "platform/interazione/interazione.h"

#include <cmath>
#include <optional>

namespace gravo {

namespace {

std::optional<int> StazioneDiNome(const StatoPoligonale& stato, const QString& nome) {
    for (int k = 1; k <= stato.NumStazioni(); ++k) {
        if (StessoNome(stato.Stazioni[k].Vertice, nome)) {
            return k;
        }
    }
    return std::nullopt;
}

std::optional<int> VerticeDiNome(const std::vector<VerticeIsolato>& vertici, const QString& nome) {
    for (int m = 0; m < static_cast<int>(vertici.size()); ++m) {
        if (StessoNome(vertici[m].Vertice, nome)) {
            return m;
        }
    }
    return std::nullopt;
}

// Where in the computed order the vertex `nome` stands: the first vertex of that name already
// placed. A name given to two vertices (one that cannot be computed) still launches from the
// one that could.
std::optional<int> PostoDiVertice(const std::vector<VerticeIsolato>& vertici,
                                  const std::vector<int>& posto, const QString& nome) {
    for (int m = 0; m < static_cast<int>(vertici.size()); ++m) {
        if (posto[m] >= 0 && StessoNome(vertici[m].Vertice, nome)) {
            // The result indexes the new order, not `vertici`, because LancioVertice refers to the
            // reordered list.
            return posto[m];
        }
    }
    return std::nullopt;
}

void Scarta(const VerticeIsolato& v, const ContestoCalcolo& c) {
    c.interazione.beep();
    c.interazione.messaggio(
        QString::fromUtf8(testi_poligonale::VerticeSenzaLancio).arg(v.Vertice, v.Lanciato_da));
}

} // namespace

void OrdinaVerticiIsolati(StatoPoligonale& stato, const ContestoCalcolo& c) {
    // A reference to the list still in its old order: it must stay untouched until the final move,
    // after which it shows the new order.
    const std::vector<VerticeIsolato>& elenco = stato.Isolati;
    const int numero = static_cast<int>(elenco.size());
    std::vector<int> posto(numero, -1); // place in the computed order, -1 not yet
    std::vector<bool> scartato(numero, false);
    std::vector<VerticeIsolato> ordinati;
    std::vector<LancioVertice> lanci;
    // Passes repeat until one places nothing. With B launched from A and A from station 1, listed
    // B then A, the first pass places A at 0, the second places B at 1 with launch index 0, and
    // the third ends the loop.
    for (bool avanzato = true; avanzato;) {
        avanzato = false;
        for (int j = 0; j < numero; ++j) {
            if (posto[j] >= 0 || scartato[j]) {
                continue;
            }
            std::optional<LancioVertice> lancio;
            if (const auto k = StazioneDiNome(stato, elenco[j].Lanciato_da)) {
                lancio = LancioVertice{false, *k};
            } else if (VerticeDiNome(elenco, elenco[j].Lanciato_da)) {
                // A launching vertex that exists but has no place yet leaves this one waiting for
                // a later pass, without a message.
                if (const auto m = PostoDiVertice(elenco, posto, elenco[j].Lanciato_da)) {
                    lancio = LancioVertice{true, *m};
                }
            } else {
                // No later pass could find an unknown name, so the mark also keeps the message
                // from being repeated.
                scartato[j] = true;
                Scarta(elenco[j], c);
            }
            if (lancio) {
                posto[j] = static_cast<int>(ordinati.size());
                ordinati.push_back(elenco[j]);
                lanci.push_back(*lancio);
                avanzato = true;
            }
        }
    }
    // What is left waits on itself, on a circle, or on a vertex that was itself left out.
    for (int j = 0; j < numero; ++j) {
        if (posto[j] < 0 && !scartato[j]) {
            Scarta(elenco[j], c);
        }
    }
    stato.Isolati = std::move(ordinati);
    stato.Lanci = std::move(lanci);
}

void CoordinateVerticiIsolati(StatoPoligonale& stato, const ContestoCalcolo& c) {
    for (int j = 0; j < stato.NumIsolati(); ++j) {
        const LancioVertice& lancio = stato.Lanci[j];
        double baseX = 0.0;
        double baseY = 0.0;
        double baseAzimut = 0.0;
        double indietro = 0.0;
        if (lancio.daVertice) {
            // The launching vertex has a lower index than j, so this same loop has already filled
            // its coordinates and azimuth.
            const VerticeIsolato& base = stato.Isolati[lancio.indice];
            baseX = base.CoordX;
            baseY = base.CoordY;
            baseAzimut = base.AzimutLato;
            indietro = LeggiMisura(base.I_Azimut);
        } else {
            const StazionePoligonale& base = stato.Stazioni[lancio.indice];
            baseX = base.CoordX;
            baseY = base.CoordY;
            baseAzimut = base.AzimutLato;
            // The first station takes its backsight from the opening entry of FuoriCentro; the
            // others use their own I_Azimut.
            indietro = lancio.indice == 1 ? stato.FuoriCentro[0].HzPF : LeggiMisura(base.I_Azimut);
        }
        VerticeIsolato& v = stato.Isolati[j];
        // Angle from the backsight to the vertex, in gon: readings 30 and 350 give -320, brought
        // to 80.
        double angolo = LeggiMisura(v.A_Azimut) - indietro;
        if (angolo < 0) {
            angolo += 400;
        }
        v.AzimutLato = PiegaAzimut(angolo + baseAzimut);
        // X is north, so it takes the cosine and Y the sine. LatoMedio must already be set.
        v.CoordX = baseX + v.LatoMedio * std::cos(Radianti(v.AzimutLato));
        v.CoordY = baseY + v.LatoMedio * std::sin(Radianti(v.AzimutLato));
        const double ritorno = v.AzimutLato < 200 ? v.AzimutLato + 200 : v.AzimutLato - 200;
        // Back azimuth minus the circle reading, folded towards the shorter turn: 390 less a
        // reading of 10 gives 380, stored as -20.
        double correzione = ritorno - LeggiMisura(v.I_Azimut);
        if (correzione > 200) {
            correzione -= 400;
        } else if (correzione < -200) {
            correzione += 400;
        }
        v.CorrezioneCerchio = correzione;
        // Without a listing the results are still stored in the state.
        if (c.listato) {
            c.listato->riga(righe_listato::VerticeIsolato(v.Lanciato_da, v.Vertice, v.CoordX,
                                                          v.CoordY, v.QuotaAssoluta));
        }
    }
}

} // namespace gravo
