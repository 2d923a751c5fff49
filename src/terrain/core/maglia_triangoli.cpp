#include "terrain/core/maglia_triangoli.h"

#include "app/core/formatta_riga.h"
#include "app/core/testi_numerici.h"
#include "platform/testo/numeri_runtime.h"

#include <algorithm>
#include <cmath>

namespace gravo {

namespace {

double Distanza(const PosizioneMaglia& a, const PosizioneMaglia& b) {
    return std::hypot(a.X - b.X, a.Y - b.Y);
}

QString TestoNumero(double valore) {
    return QString::number(valore, 'f', 9);
}

double LeggiCampo(const QString& testo) {
    return Val(NormalizzaNumero(testo));
}

// The sign of the turn from a-b to a-c: positive to the left, 0 on the line.
double Orientamento(const PosizioneMaglia& a, const PosizioneMaglia& b, const PosizioneMaglia& c) {
    return (b.X - a.X) * (c.Y - a.Y) - (b.Y - a.Y) * (c.X - a.X);
}

bool SegniOpposti(double a, double b) {
    return (a > 0 && b < 0) || (a < 0 && b > 0);
}

// A side from an end of the visited edge to a candidate point, in the end order; the edge's
// end stays first when the keys are equal.
LatoMaglia LatoOrdinato(const PosizioneMaglia& a, const QString& chiaveA, const PosizioneMaglia& b,
                        const QString& chiaveB, StatoLato stato) {
    LatoMaglia lato;
    lato.estremo = {a, b};
    lato.chiave = {chiaveA, chiaveB};
    lato.stato = stato;
    if (chiaveB < chiaveA) {
        std::swap(lato.estremo[0], lato.estremo[1]);
        std::swap(lato.chiave[0], lato.chiave[1]);
    }
    return lato;
}

QString TestoTappa(int numero, const char* testo) {
    return QString::number(numero) + QString::fromLatin1(testo);
}

} // namespace

ParametriMaglia LeggiParametriMaglia(const std::array<QString, 5>& campi) {
    const double distanza = LeggiCampo(campi[0]);
    const auto rapporto = static_cast<float>(LeggiCampo(campi[1]));
    const int tentativi = CInt(LeggiCampo(campi[2]));
    const auto snap = static_cast<float>(LeggiCampo(campi[3]));
    const int passaggi = CInt(LeggiCampo(campi[4]));
    ParametriMaglia p;
    p.DistanzaMassima = distanza == 0.0 ? 5000.0 : distanza;
    p.RapportoLimite = rapporto == 0.0f ? 1.0f : rapporto;
    p.NumeroTentativi = tentativi == 0 ? 10 : tentativi;
    p.DistanzaSnap = snap == 0.0f ? 0.000001f : snap;
    p.NumeroPassaggi = passaggi == 0 ? 2 : passaggi;
    return p;
}

QString ChiaveEstremo(double x, double y) {
    return FormattaRiga(QStringLiteral(" ########.###### ########.###### "),
                        TestoNumero(x) + QLatin1Char('\t') + TestoNumero(y))
        .riga;
}

QString ChiaveEstremo3D(double x, double y, double z) {
    return FormattaRiga(QStringLiteral(" ########.###### ########.###### ########.###### "),
                        TestoNumero(x) + QLatin1Char('\t') + TestoNumero(y) + QLatin1Char('\t') +
                            TestoNumero(z))
        .riga;
}

EsitoIncrocio Incrocia(const PosizioneMaglia& p1, const PosizioneMaglia& p2,
                       const PosizioneMaglia& q1, const PosizioneMaglia& q2) {
    EsitoIncrocio esito;
    esito.lunghezzaPrimo = Distanza(p1, p2);
    esito.lunghezzaSecondo = Distanza(q1, q2);
    // Each segment's ends lie strictly on opposite sides of the other's line: a crossing inside
    // both. An end on the other line (a touch, a shared end, one line) gives a zero turn.
    esito.incrocia = SegniOpposti(Orientamento(p1, p2, q1), Orientamento(p1, p2, q2)) &&
                     SegniOpposti(Orientamento(q1, q2, p1), Orientamento(q1, q2, p2));
    return esito;
}

MagliaTriangoli::MagliaTriangoli(const ParametriMaglia& parametri, AvanzamentoMaglia* avanzamento)
    : parametri_(parametri), avanzamento_(avanzamento) {}

// Distances are compared in single precision, as the snap itself is held.
bool MagliaTriangoli::PiuVicinoDelloSnap(const PosizioneMaglia& a, const PosizioneMaglia& b) const {
    return static_cast<float>(Distanza(a, b)) < parametri_.DistanzaSnap;
}

bool MagliaTriangoli::EntroLoSnap(const PosizioneMaglia& a, const PosizioneMaglia& b) const {
    return static_cast<float>(Distanza(a, b)) <= parametri_.DistanzaSnap;
}

void MagliaTriangoli::Segnala(int tappa, double frazione, const QString& testo) const {
    if (avanzamento_ && !avanzamento_->Segnala(tappa, frazione, testo))
        throw MagliaAnnullata{};
}

void MagliaTriangoli::AggiungiPunto(const PosizioneMaglia& punto) {
    for (const PuntoMaglia& accettato : punti_)
        if (PiuVicinoDelloSnap(accettato.posizione, punto))
            return;
    PuntoMaglia nuovo;
    nuovo.posizione = punto;
    nuovo.chiave = ChiaveEstremo(punto.X, punto.Y);
    punti_.push_back(std::move(nuovo));
}

void MagliaTriangoli::AggiungiLineaFissa(const PosizioneMaglia& inizio,
                                         const PosizioneMaglia& fine) {
    const LatoMaglia lato = LatoOrdinato(inizio, ChiaveEstremo(inizio.X, inizio.Y), fine,
                                         ChiaveEstremo(fine.X, fine.Y), StatoLato::Fisso);
    std::array<PuntoMaglia*, 2> sotto = {nullptr, nullptr};
    for (int e = 0; e < 2; ++e) {
        for (PuntoMaglia& punto : punti_)
            if (PiuVicinoDelloSnap(punto.posizione, lato.estremo[e])) {
                sotto[e] = &punto;
                break;
            }
        if (!sotto[e])
            return;
    }
    for (const LatoMaglia& esistente : lati_)
        if (esistente.estremo == lato.estremo)
            return;
    lati_.push_back(lato);
    sotto[0]->suLatoFisso = true;
    sotto[1]->suLatoFisso = true;
}

void MagliaTriangoli::AggiungiLato(const PosizioneMaglia& a, const PosizioneMaglia& b,
                                   StatoLato stato) {
    lati_.push_back(LatoOrdinato(a, ChiaveEstremo(a.X, a.Y), b, ChiaveEstremo(b.X, b.Y), stato));
}

std::vector<IncrocioFisso> MagliaTriangoli::Costruisci() {
    CollegaPunti();
    ComponiTriangoli();
    auto incroci = ControllaIntersezioni();
    EvidenziaSottotriangoli();
    return incroci;
}

void MagliaTriangoli::CollegaPunti() {
    Segnala(2, 0.0, QStringLiteral("Ricerca collegamento punti"));
    // Every neighbour is found before any link is made.
    for (std::size_t i = 0; i < punti_.size(); ++i) {
        if (punti_[i].suLatoFisso)
            continue;
        double migliore = parametri_.DistanzaMassima;
        for (std::size_t j = 0; j < punti_.size(); ++j) {
            if (j == i)
                continue;
            const double d = Distanza(punti_[i].posizione, punti_[j].posizione);
            if (d < migliore) {
                migliore = d;
                punti_[i].vicino = static_cast<int>(j);
            }
        }
    }
    for (const PuntoMaglia& punto : punti_) {
        if (punto.suLatoFisso || punto.vicino < 0)
            continue;
        const PuntoMaglia& vicino = punti_[static_cast<std::size_t>(punto.vicino)];
        const auto& p = punto.posizione;
        const auto& q = vicino.posizione;
        LatoMaglia link = LatoOrdinato(p, ChiaveEstremo3D(p.X, p.Y, p.Z), q,
                                       ChiaveEstremo3D(q.X, q.Y, q.Z), StatoLato::Collegamento);
        const bool esiste = std::any_of(lati_.begin(), lati_.end(), [&](const LatoMaglia& l) {
            return PiuVicinoDelloSnap(l.estremo[0], link.estremo[0]) &&
                   PiuVicinoDelloSnap(l.estremo[1], link.estremo[1]);
        });
        if (esiste)
            continue;
        link.chiave = {ChiaveEstremo(link.estremo[0].X, link.estremo[0].Y),
                       ChiaveEstremo(link.estremo[1].X, link.estremo[1].Y)};
        lati_.push_back(std::move(link));
    }
}

bool MagliaTriangoli::EsisteLato(const LatoMaglia& lato) const {
    return std::any_of(lati_.begin(), lati_.end(), [&](const LatoMaglia& l) {
        return EntroLoSnap(l.estremo[0], lato.estremo[0]) &&
               EntroLoSnap(l.estremo[1], lato.estremo[1]);
    });
}

void MagliaTriangoli::ComponiTriangoli() {
    const int passaggi = std::max(parametri_.NumeroPassaggi, 0);
    for (int fase = 0; fase <= 2; ++fase) {
        for (int passo = 1; passo <= passaggi; ++passo) {
            Segnala(3, (fase * passaggi + passo - 1) / (3.0 * passaggi),
                    QString::number(fase) + QLatin1Char('-') + QString::number(passo) +
                        QStringLiteral("-Composizione triangoli"));
            // Edges appended during the pass wait for the next one, unless removals bring them
            // within the count the pass began with.
            const std::size_t n0 = lati_.size();
            for (std::size_t p = 0; p < n0 && p < lati_.size(); ++p)
                if (static_cast<int>(lati_[p].stato) == fase)
                    VisitaLato(p);
        }
        VerificaLineeComplete();
    }
}

// Looks for the third point of a triangle on the edge at p: the point nearest the edge's
// midpoint beyond the last rejected distance, until one is accepted, none is left or the edge
// has used up its attempts.
void MagliaTriangoli::VisitaLato(std::size_t p) {
    double respinto = 0.0;
    int tentativi = 0;
    std::vector<std::size_t> coda;
    while (true) {
        const LatoMaglia& lato = lati_[p];
        const PosizioneMaglia medio{(lato.estremo[0].X + lato.estremo[1].X) / 2,
                                    (lato.estremo[0].Y + lato.estremo[1].Y) / 2, 0.0};
        int candidato = -1;
        double migliore = parametri_.DistanzaMassima;
        for (std::size_t i = 0; i < punti_.size(); ++i) {
            const auto& pos = punti_[i].posizione;
            if (EntroLoSnap(pos, lato.estremo[0]) || EntroLoSnap(pos, lato.estremo[1]))
                continue;
            const double d = Distanza(medio, pos);
            if (d < migliore && d > respinto) {
                migliore = d;
                candidato = static_cast<int>(i);
            }
        }
        if (candidato < 0)
            return;
        coda.clear();
        if (ProvaCandidato(p, candidato, coda)) {
            AccettaCandidato(p, candidato, coda);
            return;
        }
        respinto = migliore;
        if (++tentativi > parametri_.NumeroTentativi)
            return;
    }
}

// The shape test, the existing sides and the crossing test of a candidate; fills the queue of
// the crossed edges that yield.
bool MagliaTriangoli::ProvaCandidato(std::size_t p, int candidato,
                                     std::vector<std::size_t>& coda) const {
    const LatoMaglia& lato = lati_[p];
    const PuntoMaglia& c = punti_[static_cast<std::size_t>(candidato)];
    std::array<double, 3> lati = {Distanza(lato.estremo[0], c.posizione),
                                  Distanza(lato.estremo[1], c.posizione),
                                  Distanza(lato.estremo[0], lato.estremo[1])};
    std::sort(lati.begin(), lati.end());
    const auto rapporto = static_cast<float>((lati[0] + lati[1]) / lati[2]);
    int esistenti = 0;
    for (int e = 0; e < 2; ++e)
        if (EsisteLato(LatoOrdinato(lato.estremo[e], lato.chiave[e], c.posizione, c.chiave,
                                    StatoLato::Incompleto)))
            ++esistenti;
    if (!(rapporto > parametri_.RapportoLimite && esistenti < 2))
        return false;
    for (int e = 0; e < 2; ++e) {
        for (std::size_t k = 0; k < lati_.size(); ++k) {
            const auto incrocio =
                Incrocia(lato.estremo[e], c.posizione, lati_[k].estremo[0], lati_[k].estremo[1]);
            if (!incrocio.incrocia)
                continue;
            const bool cede = static_cast<int>(lati_[k].stato) >= 2 &&
                              incrocio.lunghezzaSecondo >= incrocio.lunghezzaPrimo;
            if (!cede)
                return false;
            if (std::find(coda.begin(), coda.end(), k) == coda.end())
                coda.push_back(k);
            break;
        }
    }
    return true;
}

void MagliaTriangoli::AccettaCandidato(std::size_t p, int candidato,
                                       std::vector<std::size_t>& coda) {
    const PuntoMaglia& c = punti_[static_cast<std::size_t>(candidato)];
    const LatoMaglia lato = lati_[p];
    for (int e = 0; e < 2; ++e) {
        LatoMaglia nuovo = LatoOrdinato(lato.estremo[e], lato.chiave[e], c.posizione, c.chiave,
                                        StatoLato::Incompleto);
        if (EsisteLato(nuovo))
            continue;
        if (coda.empty()) {
            lati_.push_back(std::move(nuovo));
        } else {
            lati_[coda.front()] = std::move(nuovo);
            coda.erase(coda.begin());
        }
    }
    // At most one crossed edge is left over (both sides written or one existing), so the
    // numbers still queued are not shifted by an earlier removal.
    std::sort(coda.rbegin(), coda.rend());
    for (std::size_t k : coda)
        Rimuovi(k);
}

void MagliaTriangoli::Rimuovi(std::size_t k) {
    lati_.erase(lati_.begin() + static_cast<std::ptrdiff_t>(k));
}

void MagliaTriangoli::VerificaLineeComplete() {
    for (std::size_t k = 0; k < lati_.size(); ++k) {
        if (Segue())
            Segnala(3, 1.0, TestoTappa(static_cast<int>(k + 1), "-Verifica linee complete"));
        if (lati_[k].stato == StatoLato::Fisso)
            continue;
        lati_[k].stato = ContaTriangoli(k) >= 2 ? StatoLato::Completo : StatoLato::Incompleto;
    }
}

int MagliaTriangoli::ContaTriangoli(std::size_t k) const {
    std::vector<PosizioneMaglia> lontani;
    int conteggio = 0;
    const LatoMaglia& lato = lati_[k];
    for (std::size_t l = 0; l < lati_.size(); ++l) {
        if (l == k)
            continue;
        const LatoMaglia& altro = lati_[l];
        for (const PosizioneMaglia& e : lato.estremo) {
            const PosizioneMaglia* lontano = nullptr;
            if (PiuVicinoDelloSnap(e, altro.estremo[0]))
                lontano = &altro.estremo[1];
            else if (PiuVicinoDelloSnap(e, altro.estremo[1]))
                lontano = &altro.estremo[0];
            else
                continue;
            const bool chiude =
                std::any_of(lontani.begin(), lontani.end(), [&](const PosizioneMaglia& f) {
                    return PiuVicinoDelloSnap(*lontano, f);
                });
            if (chiude)
                ++conteggio;
            else
                lontani.push_back(*lontano);
        }
    }
    return conteggio;
}

std::vector<IncrocioFisso> MagliaTriangoli::ControllaIntersezioni() {
    std::vector<IncrocioFisso> incrociFissi;
    const std::size_t n0 = lati_.size();
    std::size_t j = 0;
    while (j < n0 && j < lati_.size()) {
        if (Segue())
            Segnala(4, static_cast<double>(j) / static_cast<double>(n0),
                    TestoTappa(static_cast<int>(j + 1), "-Controllo intersezione linee"));
        const LatoMaglia riferimento = lati_[j];
        std::size_t k = 0;
        EsitoIncrocio incrocio;
        for (; k < lati_.size(); ++k) {
            if (k == j)
                continue;
            incrocio = Incrocia(riferimento.estremo[0], riferimento.estremo[1], lati_[k].estremo[0],
                                lati_[k].estremo[1]);
            if (incrocio.incrocia)
                break;
        }
        if (k == lati_.size()) {
            ++j;
            continue;
        }
        const bool riferimentoFisso = riferimento.stato == StatoLato::Fisso;
        const bool altroFisso = lati_[k].stato == StatoLato::Fisso;
        if (riferimentoFisso && altroFisso) {
            // Each of the two finds the other: the pair is told once.
            if (k > j)
                incrociFissi.push_back({riferimento, lati_[k]});
            ++j;
        } else if (altroFisso) {
            // The mesh edge gives way to the fixed one; the next edge takes its place at j.
            Rimuovi(j);
        } else if (riferimentoFisso || incrocio.lunghezzaSecondo < incrocio.lunghezzaPrimo) {
            Rimuovi(k);
            ++j;
        } else {
            ++j;
        }
    }
    return incrociFissi;
}

void MagliaTriangoli::EvidenziaSottotriangoli() {
    for (std::size_t j = 0; j < lati_.size(); ++j) {
        if (Segue())
            Segnala(5, static_cast<double>(j) / static_cast<double>(lati_.size()),
                    TestoTappa(static_cast<int>(j + 1), "-Evidenziazione sottotriangoli"));
        if (static_cast<int>(lati_[j].stato) > 0 && ContaTriangoli(j) > 2)
            lati_[j].stato = StatoLato::Sottotriangoli;
    }
}

} // namespace gravo
