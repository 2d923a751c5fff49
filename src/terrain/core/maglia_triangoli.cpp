#include "terrain/core/maglia_triangoli.h"

#include "app/core/formatta_riga.h"
#include "app/core/testi_numerici.h"
#include "platform/testo/numeri_runtime.h"
#include "terrain/core/griglie_maglia.h"

#include <algorithm>
#include <cmath>
#include <limits>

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

// Each segment's ends lie strictly on opposite sides of the other's line: a crossing inside
// both. An end on the other line (a touch, a shared end, one line) gives a zero turn.
bool SiIncrociano(const PosizioneMaglia& p1, const PosizioneMaglia& p2, const PosizioneMaglia& q1,
                  const PosizioneMaglia& q2) {
    return SegniOpposti(Orientamento(p1, p2, q1), Orientamento(p1, p2, q2)) &&
           SegniOpposti(Orientamento(q1, q2, p1), Orientamento(q1, q2, p2));
}

// The two ends of a side in the end order, as LatoOrdinato puts them.
std::array<PosizioneMaglia, 2> EstremiOrdinati(const PosizioneMaglia& a, const QString& chiaveA,
                                               const PosizioneMaglia& b, const QString& chiaveB) {
    if (chiaveB < chiaveA)
        return {b, a};
    return {a, b};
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

// The radius within which every snap test may hold: the snap widened past the rounding of a
// single-precision distance.
double RaggioSnap(float snap) {
    return static_cast<double>(snap) * (1.0 + 1e-6);
}

// The triangle count of an edge, fed with the other edges in number order.
class ContatoreTriangoli {
public:
    // `lontani` is a scratch list the counter empties.
    ContatoreTriangoli(const LatoMaglia& lato, float snap, std::vector<PosizioneMaglia>& lontani)
        : lato_(lato), snap_(snap), raggio_(RaggioSnap(snap)), lontani_(lontani) {
        lontani_.clear();
    }

    void Considera(const std::array<PosizioneMaglia, 2>& altro) {
        for (const PosizioneMaglia& e : lato_.estremo) {
            const PosizioneMaglia* lontano = nullptr;
            if (PiuVicino(e, altro[0]))
                lontano = &altro[1];
            else if (PiuVicino(e, altro[1]))
                lontano = &altro[0];
            else
                continue;
            const bool chiude =
                std::any_of(lontani_.begin(), lontani_.end(),
                            [&](const PosizioneMaglia& f) { return PiuVicino(*lontano, f); });
            if (chiude)
                ++conteggio_;
            else
                lontani_.push_back(*lontano);
        }
    }
    int Conteggio() const { return conteggio_; }

private:
    bool PiuVicino(const PosizioneMaglia& a, const PosizioneMaglia& b) const {
        if (std::abs(a.X - b.X) > raggio_ || std::abs(a.Y - b.Y) > raggio_)
            return false;
        return static_cast<float>(Distanza(a, b)) < snap_;
    }

    const LatoMaglia& lato_;
    float snap_;
    double raggio_;
    std::vector<PosizioneMaglia>& lontani_;
    int conteggio_ = 0;
};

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
    esito.incrocia = SiIncrociano(p1, p2, q1, q2);
    return esito;
}

MagliaTriangoli::MagliaTriangoli(const ParametriMaglia& parametri, AvanzamentoMaglia* avanzamento,
                                 RicercheMaglia ricerche)
    : parametri_(parametri), avanzamento_(avanzamento),
      raggioSnap_(RaggioSnap(parametri_.DistanzaSnap)) {
    if (ricerche == RicercheMaglia::Indicizzate)
        indici_ = std::make_unique<IndiciMaglia>(raggioSnap_);
}

MagliaTriangoli::~MagliaTriangoli() = default;
MagliaTriangoli::MagliaTriangoli(MagliaTriangoli&&) noexcept = default;
MagliaTriangoli& MagliaTriangoli::operator=(MagliaTriangoli&&) noexcept = default;

// Distances are compared in single precision, as the snap itself is held. Positions apart by
// more than the snap's radius along an axis are told apart before the distance is worked out.
bool MagliaTriangoli::PiuVicinoDelloSnap(const PosizioneMaglia& a, const PosizioneMaglia& b) const {
    if (std::abs(a.X - b.X) > raggioSnap_ || std::abs(a.Y - b.Y) > raggioSnap_)
        return false;
    return static_cast<float>(Distanza(a, b)) < parametri_.DistanzaSnap;
}

bool MagliaTriangoli::EntroLoSnap(const PosizioneMaglia& a, const PosizioneMaglia& b) const {
    if (std::abs(a.X - b.X) > raggioSnap_ || std::abs(a.Y - b.Y) > raggioSnap_)
        return false;
    return static_cast<float>(Distanza(a, b)) <= parametri_.DistanzaSnap;
}

void MagliaTriangoli::Segnala(int tappa, double frazione, const QString& testo) const {
    if (avanzamento_ && !avanzamento_->Segnala(tappa, frazione, testo))
        throw MagliaAnnullata{};
}

int MagliaTriangoli::PrimoPuntoPiuVicinoDelloSnap(const PosizioneMaglia& p) const {
    if (!indici_) {
        for (std::size_t i = 0; i < punti_.size(); ++i)
            if (PiuVicinoDelloSnap(punti_[i].posizione, p))
                return static_cast<int>(i);
        return -1;
    }
    int primo = -1;
    indici_->puntiVicini.PerOgniVicino(p, [&](std::uint32_t i) {
        if ((primo < 0 || static_cast<int>(i) < primo) &&
            PiuVicinoDelloSnap(punti_[i].posizione, p))
            primo = static_cast<int>(i);
    });
    return primo;
}

void MagliaTriangoli::AggiungiPunto(const PosizioneMaglia& punto) {
    if (PrimoPuntoPiuVicinoDelloSnap(punto) >= 0)
        return;
    PuntoMaglia nuovo;
    nuovo.posizione = punto;
    nuovo.chiave = ChiaveEstremo(punto.X, punto.Y);
    if (indici_)
        indici_->puntiVicini.Aggiungi(punto, static_cast<std::uint32_t>(punti_.size()));
    punti_.push_back(std::move(nuovo));
}

void MagliaTriangoli::AggiungiLineaFissa(const PosizioneMaglia& inizio,
                                         const PosizioneMaglia& fine) {
    // Both ends must lie on points, in whichever order they come.
    const std::array<int, 2> sotto = {PrimoPuntoPiuVicinoDelloSnap(inizio),
                                      PrimoPuntoPiuVicinoDelloSnap(fine)};
    if (sotto[0] < 0 || sotto[1] < 0)
        return;
    // An end drawn exactly on its point has the point's key.
    auto chiave = [&](const PosizioneMaglia& e, int punto) {
        const PuntoMaglia& p = punti_[static_cast<std::size_t>(punto)];
        return p.posizione.X == e.X && p.posizione.Y == e.Y ? p.chiave : ChiaveEstremo(e.X, e.Y);
    };
    const LatoMaglia lato = LatoOrdinato(inizio, chiave(inizio, sotto[0]), fine,
                                         chiave(fine, sotto[1]), StatoLato::Fisso);
    if (EsisteLatoIdentico(lato))
        return;
    Accoda(lato);
    for (int punto : sotto)
        punti_[static_cast<std::size_t>(punto)].suLatoFisso = true;
}

bool MagliaTriangoli::EsisteLatoIdentico(const LatoMaglia& lato) const {
    if (!indici_)
        return std::any_of(lati_.begin(), lati_.end(),
                           [&](const LatoMaglia& l) { return l.estremo == lato.estremo; });
    // Equal positions fall in one cell whatever the snap.
    bool trovato = false;
    indici_->estremiLati.PerOgniVicino(lato.estremo[0], [&](std::uint32_t v) {
        trovato = trovato || (v % 2 == 0 && indici_->estremiPerId[v / 2] == lato.estremo);
    });
    return trovato;
}

void MagliaTriangoli::AggiungiLato(const PosizioneMaglia& a, const PosizioneMaglia& b,
                                   StatoLato stato) {
    Accoda(LatoOrdinato(a, ChiaveEstremo(a.X, a.Y), b, ChiaveEstremo(b.X, b.Y), stato));
}

void MagliaTriangoli::Accoda(LatoMaglia lato) {
    if (indici_) {
        IndiciMaglia& x = *indici_;
        const std::uint32_t id = x.prossimoId++;
        x.idLati.push_back(id);
        x.estremiPerId.push_back(lato.estremo);
        x.triangoliPerId.push_back(-1);
        x.DimenticaConteggi(lato.estremo);
        x.estremiLati.Aggiungi(lato.estremo[0], 2 * id);
        x.estremiLati.Aggiungi(lato.estremo[1], 2 * id + 1);
        if (x.segmenti.Pronto())
            x.segmenti.Aggiungi(id, lato.estremo);
    }
    lati_.push_back(std::move(lato));
}

void MagliaTriangoli::Sostituisci(std::size_t k, LatoMaglia lato) {
    if (indici_) {
        IndiciMaglia& x = *indici_;
        const std::uint32_t id = x.idLati[k];
        auto& estremi = x.estremiPerId[id];
        x.DimenticaConteggi(estremi);
        x.DimenticaConteggi(lato.estremo);
        x.triangoliPerId[id] = -1;
        x.estremiLati.Togli(estremi[0], 2 * id);
        x.estremiLati.Togli(estremi[1], 2 * id + 1);
        if (x.segmenti.Pronto())
            x.segmenti.Togli(id, estremi);
        estremi = lato.estremo;
        x.estremiLati.Aggiungi(estremi[0], 2 * id);
        x.estremiLati.Aggiungi(estremi[1], 2 * id + 1);
        if (x.segmenti.Pronto())
            x.segmenti.Aggiungi(id, estremi);
    }
    lati_[k] = std::move(lato);
}

void MagliaTriangoli::Rimuovi(std::size_t k) {
    if (indici_) {
        TogliDagliIndici(k);
        indici_->idLati.erase(indici_->idLati.begin() + static_cast<std::ptrdiff_t>(k));
    }
    lati_.erase(lati_.begin() + static_cast<std::ptrdiff_t>(k));
}

// The point index is made once the points are all in; the segment index over the box of the
// points and the edges, which later edges do not leave (they join points).
void MagliaTriangoli::PreparaIndici() {
    if (!indici_)
        return;
    IndiciMaglia& x = *indici_;
    if (!x.punti.Pronto(punti_.size()))
        x.punti.Prepara(punti_);
    if (x.segmenti.Pronto())
        return;
    double xMin = std::numeric_limits<double>::infinity(), yMin = xMin;
    double xMax = -xMin, yMax = -xMin;
    auto includi = [&](const PosizioneMaglia& p) {
        if (std::isfinite(p.X) && std::isfinite(p.Y)) {
            xMin = std::min(xMin, p.X);
            xMax = std::max(xMax, p.X);
            yMin = std::min(yMin, p.Y);
            yMax = std::max(yMax, p.Y);
        }
    };
    for (const PuntoMaglia& p : punti_)
        includi(p.posizione);
    for (const LatoMaglia& l : lati_) {
        includi(l.estremo[0]);
        includi(l.estremo[1]);
    }
    x.segmenti.Prepara(xMin, yMin, xMax, yMax, std::max(punti_.size(), lati_.size() / 3));
    // A mesh has about three edges a point, six edge ends.
    lati_.reserve(std::max(lati_.size(), 3 * punti_.size()));
    x.estremiLati.Riserva(2 * lati_.capacity());
    x.idLati.reserve(lati_.capacity());
    x.estremiPerId.reserve(lati_.capacity());
    x.triangoliPerId.reserve(lati_.capacity());
    for (std::size_t k = 0; k < lati_.size(); ++k)
        x.segmenti.Aggiungi(x.idLati[k], lati_[k].estremo);
}

std::vector<IncrocioFisso> MagliaTriangoli::Costruisci() {
    CollegaPunti();
    ComponiTriangoli();
    auto incroci = ControllaIntersezioni();
    EvidenziaSottotriangoli();
    return incroci;
}

// A link is put in the end order by the keys of X, Y and Z. Those keys begin with the keys of
// X and Y, all of one length, so the points' own keys decide unless they are equal; the ends
// keep the keys of X and Y, which are the points' own.
LatoMaglia MagliaTriangoli::OrdinaCollegamento(const PuntoMaglia& p, const PuntoMaglia& q) {
    LatoMaglia link;
    link.estremo = {p.posizione, q.posizione};
    link.chiave = {p.chiave, q.chiave};
    link.stato = StatoLato::Collegamento;
    bool scambia = q.chiave < p.chiave;
    if (q.chiave == p.chiave) {
        const auto& a = p.posizione;
        const auto& b = q.posizione;
        scambia = ChiaveEstremo3D(b.X, b.Y, b.Z) < ChiaveEstremo3D(a.X, a.Y, a.Z);
    }
    if (scambia) {
        std::swap(link.estremo[0], link.estremo[1]);
        std::swap(link.chiave[0], link.chiave[1]);
    }
    return link;
}

int MagliaTriangoli::VicinoPiuProssimo(std::size_t i) const {
    const PosizioneMaglia& p = punti_[i].posizione;
    if (indici_)
        return indici_->punti.PiuVicino(punti_, p, -1.0, parametri_.DistanzaMassima,
                                        [&](std::uint32_t j) { return j == i; });
    int vicino = -1;
    double migliore = parametri_.DistanzaMassima;
    for (std::size_t j = 0; j < punti_.size(); ++j) {
        if (j == i)
            continue;
        const double d = Distanza(p, punti_[j].posizione);
        if (d < migliore) {
            migliore = d;
            vicino = static_cast<int>(j);
        }
    }
    return vicino;
}

void MagliaTriangoli::CollegaPunti() {
    Segnala(2, 0.0, QStringLiteral("Ricerca collegamento punti"));
    PreparaIndici();
    // Every neighbour is found before any link is made.
    for (std::size_t i = 0; i < punti_.size(); ++i)
        if (!punti_[i].suLatoFisso)
            punti_[i].vicino = VicinoPiuProssimo(i);
    for (const PuntoMaglia& punto : punti_) {
        if (punto.suLatoFisso || punto.vicino < 0)
            continue;
        const PuntoMaglia& vicino = punti_[static_cast<std::size_t>(punto.vicino)];
        LatoMaglia link = OrdinaCollegamento(punto, vicino);
        if (EsisteCollegamento(link))
            continue;
        Accoda(std::move(link));
    }
}

bool MagliaTriangoli::EsisteCollegamento(const LatoMaglia& link) const {
    auto uguale = [&](const std::array<PosizioneMaglia, 2>& estremi) {
        return PiuVicinoDelloSnap(estremi[0], link.estremo[0]) &&
               PiuVicinoDelloSnap(estremi[1], link.estremo[1]);
    };
    if (!indici_)
        return std::any_of(lati_.begin(), lati_.end(),
                           [&](const LatoMaglia& l) { return uguale(l.estremo); });
    bool trovato = false;
    indici_->estremiLati.PerOgniVicino(link.estremo[0], [&](std::uint32_t v) {
        trovato = trovato || (v % 2 == 0 && uguale(indici_->estremiPerId[v / 2]));
    });
    return trovato;
}

bool MagliaTriangoli::EsisteLato(const std::array<PosizioneMaglia, 2>& lato) const {
    auto uguale = [&](const std::array<PosizioneMaglia, 2>& estremi) {
        return EntroLoSnap(estremi[0], lato[0]) && EntroLoSnap(estremi[1], lato[1]);
    };
    if (!indici_)
        return std::any_of(lati_.begin(), lati_.end(),
                           [&](const LatoMaglia& l) { return uguale(l.estremo); });
    bool trovato = false;
    indici_->estremiLati.PerOgniVicino(lato[0], [&](std::uint32_t v) {
        trovato = trovato || (v % 2 == 0 && uguale(indici_->estremiPerId[v / 2]));
    });
    return trovato;
}

std::size_t MagliaTriangoli::PrimoIncrocio(const PosizioneMaglia& a, const PosizioneMaglia& b,
                                           std::size_t salta, EsitoIncrocio& incrocio) const {
    if (!indici_) {
        for (std::size_t k = 0; k < lati_.size(); ++k) {
            if (k != salta && SiIncrociano(a, b, lati_[k].estremo[0], lati_[k].estremo[1])) {
                incrocio = Incrocia(a, b, lati_[k].estremo[0], lati_[k].estremo[1]);
                return k;
            }
        }
        return lati_.size();
    }
    const IndiciMaglia& x = *indici_;
    const std::uint32_t idSaltato =
        salta < x.idLati.size() ? x.idLati[salta] : std::numeric_limits<std::uint32_t>::max();
    std::uint32_t primo = std::numeric_limits<std::uint32_t>::max();
    // The crossing test reads only X and Y.
    x.segmenti.PerOgniCandidato(a, b, [&](const SegmentoIndicizzato& s) {
        if (s.id >= primo || s.id == idSaltato)
            return;
        if (SiIncrociano(a, b, {s.ax, s.ay, 0.0}, {s.bx, s.by, 0.0}))
            primo = s.id;
    });
    if (primo == std::numeric_limits<std::uint32_t>::max())
        return lati_.size();
    incrocio = Incrocia(a, b, x.estremiPerId[primo][0], x.estremiPerId[primo][1]);
    return static_cast<std::size_t>(std::lower_bound(x.idLati.begin(), x.idLati.end(), primo) -
                                    x.idLati.begin());
}

void MagliaTriangoli::ComponiTriangoli() {
    PreparaIndici();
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
    // A rejection leaves the edges as they were, so the candidates of every attempt are known
    // from the start: one more than the rejections the edge tolerates.
    const std::size_t tentativi =
        static_cast<std::size_t>(std::clamp(parametri_.NumeroTentativi, 0, 1 << 20)) + 1;
    std::vector<int>& candidati = candidati_;
    CandidatiPiuVicini(lati_[p], tentativi, candidati);
    std::vector<std::size_t>& coda = coda_;
    for (int candidato : candidati) {
        coda.clear();
        if (ProvaCandidato(p, candidato, coda)) {
            AccettaCandidato(p, candidato, coda);
            return;
        }
    }
}

void MagliaTriangoli::CandidatiPiuVicini(const LatoMaglia& lato, std::size_t quanti,
                                         std::vector<int>& candidati) const {
    const PosizioneMaglia medio{(lato.estremo[0].X + lato.estremo[1].X) / 2,
                                (lato.estremo[0].Y + lato.estremo[1].Y) / 2, 0.0};
    auto salta = [&](std::size_t i) {
        const auto& pos = punti_[i].posizione;
        return EntroLoSnap(pos, lato.estremo[0]) || EntroLoSnap(pos, lato.estremo[1]);
    };
    if (indici_) {
        indici_->punti.PiuVicini(punti_, medio, 0.0, parametri_.DistanzaMassima, quanti, salta,
                                 candidati);
        return;
    }
    // Each candidate is the point nearest the midpoint beyond the distance of the one before.
    candidati.clear();
    double respinto = 0.0;
    while (candidati.size() < quanti) {
        int candidato = -1;
        double migliore = parametri_.DistanzaMassima;
        for (std::size_t i = 0; i < punti_.size(); ++i) {
            if (salta(i))
                continue;
            const double d = Distanza(medio, punti_[i].posizione);
            if (d < migliore && d > respinto) {
                migliore = d;
                candidato = static_cast<int>(i);
            }
        }
        if (candidato < 0)
            return;
        candidati.push_back(candidato);
        respinto = migliore;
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
    // The tests have no side effects: the cheaper one first.
    if (!(rapporto > parametri_.RapportoLimite))
        return false;
    int esistenti = 0;
    for (int e = 0; e < 2; ++e)
        if (EsisteLato(EstremiOrdinati(lato.estremo[e], lato.chiave[e], c.posizione, c.chiave)))
            ++esistenti;
    if (esistenti == 2)
        return false;
    for (int e = 0; e < 2; ++e) {
        EsitoIncrocio incrocio;
        const std::size_t k = PrimoIncrocio(lato.estremo[e], c.posizione, lati_.size(), incrocio);
        if (k == lati_.size())
            continue;
        const bool cede = static_cast<int>(lati_[k].stato) >= 2 &&
                          incrocio.lunghezzaSecondo >= incrocio.lunghezzaPrimo;
        if (!cede)
            return false;
        if (std::find(coda.begin(), coda.end(), k) == coda.end())
            coda.push_back(k);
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
        if (EsisteLato(nuovo.estremo))
            continue;
        if (coda.empty()) {
            Accoda(std::move(nuovo));
        } else {
            Sostituisci(coda.front(), std::move(nuovo));
            coda.erase(coda.begin());
        }
    }
    // At most one crossed edge is left over (both sides written or one existing), so the
    // numbers still queued are not shifted by an earlier removal.
    std::sort(coda.rbegin(), coda.rend());
    for (std::size_t k : coda)
        Rimuovi(k);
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
    if (!indici_) {
        ContatoreTriangoli contatore(lati_[k], parametri_.DistanzaSnap, lontani_);
        for (std::size_t l = 0; l < lati_.size(); ++l)
            if (l != k)
                contatore.Considera(lati_[l].estremo);
        return contatore.Conteggio();
    }
    // Only the edges with an end near one of this edge's ends give anything: those, in
    // number order. The count is kept until one of them changes.
    IndiciMaglia& x = *indici_;
    const std::uint32_t id = x.idLati[k];
    std::int32_t& conteggio = x.triangoliPerId[id];
    if (conteggio >= 0)
        return conteggio;
    std::vector<std::uint32_t>& altri = altri_;
    altri.clear();
    for (const PosizioneMaglia& e : lati_[k].estremo)
        x.estremiLati.PerOgniVicino(e, [&](std::uint32_t v) {
            if (v / 2 != id)
                altri.push_back(v / 2);
        });
    std::sort(altri.begin(), altri.end());
    altri.erase(std::unique(altri.begin(), altri.end()), altri.end());
    ContatoreTriangoli contatore(lati_[k], parametri_.DistanzaSnap, lontani_);
    for (std::uint32_t altro : altri)
        contatore.Considera(x.estremiPerId[altro]);
    conteggio = contatore.Conteggio();
    return conteggio;
}

namespace {

// The numbers of the edges while ControllaIntersezioni removes them. An edge's number is its
// place among the edges left; with the indexes a removed edge only leaves the indexes and is
// counted out here (a Fenwick tree over the list's places), and the list is closed up once at
// the end instead of shifting every later edge at each removal.
class PostiLati {
public:
    explicit PostiLati(std::size_t quanti) : albero_(quanti + 1, 0), vivi_(quanti) {
        for (std::size_t i = 1; i <= quanti; ++i) {
            albero_[i] += 1;
            const std::size_t su = i + (i & (~i + 1));
            if (su <= quanti)
                albero_[su] += albero_[i];
        }
    }
    std::size_t Vivi() const { return vivi_; }
    void Togli(std::size_t posto) {
        for (std::size_t i = posto + 1; i < albero_.size(); i += i & (~i + 1))
            --albero_[i];
        --vivi_;
    }
    // The edge's number: the edges left before its place.
    std::size_t Numero(std::size_t posto) const {
        std::size_t n = 0;
        for (std::size_t i = posto; i > 0; i -= i & (~i + 1))
            n += albero_[i];
        return n;
    }
    // The place of the edge numbered `numero` (below Vivi()).
    std::size_t Posto(std::size_t numero) const {
        std::size_t posto = 0;
        std::size_t passo = 1;
        while (passo * 2 < albero_.size())
            passo *= 2;
        for (; passo > 0; passo /= 2)
            if (posto + passo < albero_.size() && albero_[posto + passo] <= numero) {
                posto += passo;
                numero -= albero_[posto];
            }
        return posto;
    }

private:
    std::vector<std::size_t> albero_;
    std::size_t vivi_;
};

} // namespace

std::vector<IncrocioFisso> MagliaTriangoli::ControllaIntersezioni() {
    PreparaIndici();
    std::vector<IncrocioFisso> incrociFissi;
    const std::size_t n0 = lati_.size();
    // Without indexes every place is an edge's number and a removal shifts the list.
    PostiLati posti(indici_ ? n0 : 0);
    std::vector<bool> tolti(indici_ ? n0 : 0, false);
    auto vivi = [&] { return indici_ ? posti.Vivi() : lati_.size(); };
    auto posto = [&](std::size_t numero) { return indici_ ? posti.Posto(numero) : numero; };
    auto numero = [&](std::size_t p) { return indici_ ? posti.Numero(p) : p; };
    auto togli = [&](std::size_t p) {
        if (!indici_) {
            Rimuovi(p);
            return;
        }
        TogliDagliIndici(p);
        posti.Togli(p);
        tolti[p] = true;
    };
    std::size_t j = 0;
    while (j < n0 && j < vivi()) {
        if (Segue())
            Segnala(4, static_cast<double>(j) / static_cast<double>(n0),
                    TestoTappa(static_cast<int>(j + 1), "-Controllo intersezione linee"));
        const std::size_t pj = posto(j);
        const LatoMaglia riferimento = lati_[pj];
        EsitoIncrocio incrocio;
        const std::size_t pk =
            PrimoIncrocio(riferimento.estremo[0], riferimento.estremo[1], pj, incrocio);
        if (pk == lati_.size()) {
            ++j;
            continue;
        }
        const bool riferimentoFisso = riferimento.stato == StatoLato::Fisso;
        const bool altroFisso = lati_[pk].stato == StatoLato::Fisso;
        if (riferimentoFisso && altroFisso) {
            // Each of the two finds the other: the pair is told once.
            if (numero(pk) > j)
                incrociFissi.push_back({riferimento, lati_[pk]});
            ++j;
        } else if (altroFisso) {
            // The mesh edge gives way to the fixed one; the next edge takes its place at j.
            togli(pj);
        } else if (riferimentoFisso || incrocio.lunghezzaSecondo < incrocio.lunghezzaPrimo) {
            togli(pk);
            ++j;
        } else {
            ++j;
        }
    }
    if (indici_)
        ChiudiLista(tolti);
    return incrociFissi;
}

// Takes the edge at place p out of the indexes, where no search finds it any more.
void MagliaTriangoli::TogliDagliIndici(std::size_t p) {
    IndiciMaglia& x = *indici_;
    const std::uint32_t id = x.idLati[p];
    const auto& estremi = x.estremiPerId[id];
    x.DimenticaConteggi(estremi);
    x.estremiLati.Togli(estremi[0], 2 * id);
    x.estremiLati.Togli(estremi[1], 2 * id + 1);
    if (x.segmenti.Pronto())
        x.segmenti.Togli(id, estremi);
}

// Drops from the list, in one pass, the edges already out of the indexes.
void MagliaTriangoli::ChiudiLista(const std::vector<bool>& tolti) {
    IndiciMaglia& x = *indici_;
    std::size_t scritto = 0;
    for (std::size_t p = 0; p < lati_.size(); ++p) {
        if (p < tolti.size() && tolti[p])
            continue;
        if (scritto != p) {
            lati_[scritto] = std::move(lati_[p]);
            x.idLati[scritto] = x.idLati[p];
        }
        ++scritto;
    }
    lati_.resize(scritto);
    x.idLati.resize(scritto);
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
