#include "terrain/core/maglia_triangoli.h"

#include "app/core/formatta_riga.h"
#include "app/core/testi_numerici.h"
#include "platform/testo/numeri_runtime.h"
#include "terrain/core/indici_maglia.h"
#include "terrain/core/pagine_grandi.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace gravo {

namespace {

double Distanza(const PosizioneMaglia& a, const PosizioneMaglia& b) {
    return std::hypot(a.X - b.X, a.Y - b.Y);
}

// The plain square root of the sum of squares: within a few units of the last place of the
// distance (hypot) while the squares are neither too small nor too large for a double.
double DistanzaCirca(const PosizioneMaglia& u, const PosizioneMaglia& v) {
    const double dx = u.X - v.X, dy = u.Y - v.Y;
    return std::sqrt(dx * dx + dy * dy);
}

// (shortest + middle side) / longest side of the triangle a b c, in single precision, from the
// distances. A plain square root of the sum of squares is within a few units of the last place
// of each distance, so a ratio whose single-precision value those few units cannot change is
// taken from it; any other is worked out from the distances themselves.
float RapportoLati(const PosizioneMaglia& a, const PosizioneMaglia& b, const PosizioneMaglia& c) {
    std::array<double, 3> lati = {DistanzaCirca(a, c), DistanzaCirca(b, c), DistanzaCirca(a, b)};
    std::sort(lati.begin(), lati.end());
    // Squares of lengths in this range are neither too small nor too large for a double.
    if (lati[0] > 1e-150 && lati[2] < 1e150) {
        const double rapporto = (lati[0] + lati[1]) / lati[2];
        const auto sotto = static_cast<float>(rapporto * (1.0 - 1e-12));
        const auto sopra = static_cast<float>(rapporto * (1.0 + 1e-12));
        if (sotto == sopra)
            return sotto;
    }
    lati = {Distanza(a, c), Distanza(b, c), Distanza(a, b)};
    std::sort(lati.begin(), lati.end());
    return static_cast<float>((lati[0] + lati[1]) / lati[2]);
}

// Whether segment q1-q2 is no shorter than p1-p2. Plain square roots of the sums of squares
// are within a few units of the last place of the distances: lengths apart by more than that
// are told apart by them, the others by the distances themselves.
bool NonPiuCorto(const PosizioneMaglia& q1, const PosizioneMaglia& q2, const PosizioneMaglia& p1,
                 const PosizioneMaglia& p2) {
    const double q = DistanzaCirca(q1, q2), p = DistanzaCirca(p1, p2);
    const double grande = std::max(q, p);
    if (std::min(q, p) > 1e-150 && grande < 1e150 && std::abs(q - p) > 1e-12 * grande)
        return q > p;
    return Distanza(q1, q2) >= Distanza(p1, p2);
}

QString TestoNumero(double valore) {
    return QString::number(valore, 'f', 9);
}

double LeggiCampo(const QString& testo) {
    return Val(NormalizzaNumero(testo));
}

// The turn from a-b to a-c: positive to the left, 0 on the line; the segment's length times
// the point's distance from the line.
double Orientamento(const PosizioneMaglia& a, const PosizioneMaglia& b, const PosizioneMaglia& c) {
    return (b.X - a.X) * (c.Y - a.Y) - (b.Y - a.Y) * (c.X - a.X);
}

// Nearer a line than this a point lies on it (metres). The drawing's decimal coordinates are
// held to the last place of a double, a few tenths of a nanometre at national-grid size, so
// points drawn on one line are found on it at any distance from the origin, and a survey has
// no two points a micrometre apart.
constexpr double TolleranzaRetta = 1e-6;

// The length of a segment from its offsets, worked out only when a test cannot do without it.
// It lies between the larger offset and the sum of the two (widened past the rounding of the
// length), and nearly every comparison with it is settled by those bounds alone: most segments
// the crossing searches meet lie plainly off the other's line. A comparison the bounds settle
// gives what the length itself would.
class LunghezzaPigra {
public:
    LunghezzaPigra(double dx, double dy)
        : dx_(dx), dy_(dy), sotto_(std::max(std::abs(dx), std::abs(dy))),
          sopra_((std::abs(dx) + std::abs(dy)) * (1.0 + 1e-12)) {}

    double Esatta() const {
        if (!nota_) {
            esatta_ = std::hypot(dx_, dy_);
            nota_ = true;
        }
        return esatta_;
    }
    // Whether the length exceeds `soglia`. An offset that is NaN makes the upper bound NaN
    // (the lower one may not be) and leaves the answer to the length itself.
    bool Oltre(double soglia) const {
        if (!(sopra_ > soglia) && !std::isnan(sopra_))
            return false;
        if (sotto_ > soglia && !std::isnan(sopra_))
            return true;
        return Esatta() > soglia;
    }
    // Whether t > fattore * length, for fattore > 0: the products with the bounds are rounded
    // on the same side as the one with the length. A NaN leaves the answer to the length.
    bool Supera(double t, double fattore) const {
        if (t > fattore * sopra_)
            return true;
        if (t <= fattore * sotto_ && !std::isnan(sopra_))
            return false;
        return t > fattore * Esatta();
    }
    // Whether t < (length - accorcia) * length, for accorcia >= 0: past accorcia / 2 the
    // product grows with the length, and so do its rounded values.
    bool SottoAccorciata(double t, double accorcia) const {
        if (!std::isnan(sopra_) && sotto_ >= accorcia) {
            if (t < (sotto_ - accorcia) * sotto_)
                return true;
            if (!(t < (sopra_ - accorcia) * sopra_) && !std::isnan(t))
                return false;
        }
        const double l = Esatta();
        return t < (l - accorcia) * l;
    }

private:
    double dx_, dy_, sotto_, sopra_;
    mutable double esatta_ = 0.0;
    mutable bool nota_ = false;
};

// The side of the line through a-b (of length `lunghezza`) on which c lies: 1 left, -1 right,
// 0 on the line (a line of no length has every point on it).
int Lato(const PosizioneMaglia& a, const PosizioneMaglia& b, const LunghezzaPigra& lunghezza,
         const PosizioneMaglia& c) {
    const double giro = Orientamento(a, b, c);
    if (!lunghezza.Supera(std::abs(giro), TolleranzaRetta))
        return 0;
    return giro > 0 ? 1 : -1;
}

// Whether c, lying on the line of a-b (of length `lunghezza`), stands inside the segment
// farther than the tolerance from both ends.
bool DentroSegmento(const PosizioneMaglia& c, const PosizioneMaglia& a, const PosizioneMaglia& b,
                    const LunghezzaPigra& lunghezza) {
    const double dx = b.X - a.X, dy = b.Y - a.Y;
    const double lungo =
        (c.X - a.X) * dx + (c.Y - a.Y) * dy; // distance from a along a-b, times the length
    return lunghezza.Supera(lungo, TolleranzaRetta) &&
           lunghezza.SottoAccorciata(lungo, TolleranzaRetta);
}

// Whether the two segments share a point inside at least one of them: they cross, an end of
// one stands inside the other, or they run along one line over a stretch. Such edges cannot
// both be sides of the faces of one surface. Segments that only share an end, or lie on one
// another end to end, do not cross.
bool SiIncrociano(const PosizioneMaglia& p1, const PosizioneMaglia& p2, const PosizioneMaglia& q1,
                  const PosizioneMaglia& q2) {
    const LunghezzaPigra lp(p2.X - p1.X, p2.Y - p1.Y);
    const LunghezzaPigra lq(q2.X - q1.X, q2.Y - q1.Y);
    if (!(lp.Oltre(TolleranzaRetta) && lq.Oltre(TolleranzaRetta)))
        return false;
    const int q1p = Lato(p1, p2, lp, q1), q2p = Lato(p1, p2, lp, q2);
    const int p1q = Lato(q1, q2, lq, p1), p2q = Lato(q1, q2, lq, p2);
    if (q1p * q2p < 0 && p1q * p2q < 0)
        return true;
    return (q1p == 0 && DentroSegmento(q1, p1, p2, lp)) ||
           (q2p == 0 && DentroSegmento(q2, p1, p2, lp)) ||
           (p1q == 0 && DentroSegmento(p1, q1, q2, lq)) || (p2q == 0 && DentroSegmento(p2, q1, q2, lq));
}

// Whether a segment plainly shares no point with a-b: it lies wholly on one side of the line
// a-b, clear of it, or it starts at an end of a-b and leaves the line (most edges met near a
// side share its end). The turns from a-b are worked out with its offsets taken once, and
// measured against the upper bound of the tolerance band (LunghezzaPigra), which only lets a
// few more segments through to the full test.
class FuoriDallaRetta {
public:
    FuoriDallaRetta(const PosizioneMaglia& a, const PosizioneMaglia& b)
        : a_(a), b_(b), dx_(b.X - a.X), dy_(b.Y - a.Y),
          soglia_(TolleranzaRetta * (std::abs(dx_) + std::abs(dy_)) * (1.0 + 1e-12)) {}
    bool operator()(const PosizioneMaglia& q1, const PosizioneMaglia& q2) const {
        const double g1 = dx_ * (q1.Y - a_.Y) - dy_ * (q1.X - a_.X);
        const double g2 = dx_ * (q2.Y - a_.Y) - dy_ * (q2.X - a_.X);
        // Without branches: most segments met are clear of the line, but on either side of it
        // as it comes.
        if (((g1 > soglia_) & (g2 > soglia_)) | ((g1 < -soglia_) & (g2 < -soglia_)))
            return true;
        return (std::abs(g2) > soglia_ && (Stessa(q1, a_) || Stessa(q1, b_))) ||
               (std::abs(g1) > soglia_ && (Stessa(q2, a_) || Stessa(q2, b_)));
    }

private:
    static bool Stessa(const PosizioneMaglia& p, const PosizioneMaglia& q) {
        return p.X == q.X && p.Y == q.Y;
    }
    PosizioneMaglia a_, b_;
    double dx_, dy_, soglia_;
};

// Whether a segment plainly lies beside the box of a-b: a point the two share, or an end of one
// within the tolerance of the other, lies within a micrometre of both, so a segment whose box
// stands off that of a-b by more (and more than the rounding of the side tests at coordinates
// of this size) shares nothing with it. Among the segments that straddle the line of a new
// side, most lie beyond one of its ends. A NaN leaves the segment to the full test.
class FuoriDalRiquadro {
public:
    FuoriDalRiquadro(const PosizioneMaglia& a, const PosizioneMaglia& b) {
        const double m =
            1e-5 + 1e-9 * std::max({std::abs(a.X), std::abs(a.Y), std::abs(b.X), std::abs(b.Y)});
        xDa_ = std::min(a.X, b.X) - m;
        xA_ = std::max(a.X, b.X) + m;
        yDa_ = std::min(a.Y, b.Y) - m;
        yA_ = std::max(a.Y, b.Y) + m;
    }
    bool operator()(const PosizioneMaglia& q1, const PosizioneMaglia& q2) const {
        return ((q1.X < xDa_) & (q2.X < xDa_)) | ((q1.X > xA_) & (q2.X > xA_)) |
               ((q1.Y < yDa_) & (q2.Y < yDa_)) | ((q1.Y > yA_) & (q2.Y > yA_));
    }

private:
    double xDa_, xA_, yDa_, yA_;
};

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

// The triangle count of an edge, fed with the other edges in number order. The ends are
// positions, or the sites of the indexed builder; `piuVicino` tells whether two ends are closer
// than the snap.
template <class Estremo, class PiuVicino> class ContatoreTriangoli {
public:
    // `lontani` is a scratch list the counter empties.
    ContatoreTriangoli(const std::array<Estremo, 2>& estremi, PiuVicino piuVicino,
                       std::vector<Estremo>& lontani)
        : estremi_(estremi), piuVicino_(piuVicino), lontani_(lontani) {
        lontani_.clear();
    }

    void Considera(const std::array<Estremo, 2>& altro) {
        for (const Estremo& e : estremi_) {
            const Estremo* lontano = nullptr;
            if (piuVicino_(e, altro[0]))
                lontano = &altro[1];
            else if (piuVicino_(e, altro[1]))
                lontano = &altro[0];
            else
                continue;
            const bool chiude =
                std::any_of(lontani_.begin(), lontani_.end(),
                            [&](const Estremo& f) { return piuVicino_(*lontano, f); });
            if (chiude)
                ++conteggio_;
            else
                lontani_.push_back(*lontano);
        }
    }
    int Conteggio() const { return conteggio_; }

private:
    const std::array<Estremo, 2>& estremi_;
    PiuVicino piuVicino_;
    std::vector<Estremo>& lontani_;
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
        indici_ = std::make_unique<IndiciMaglia>(ProvaSnap{raggioSnap_, parametri_.DistanzaSnap});
}

MagliaTriangoli::~MagliaTriangoli() = default;
MagliaTriangoli::MagliaTriangoli(MagliaTriangoli&&) noexcept = default;
MagliaTriangoli& MagliaTriangoli::operator=(MagliaTriangoli&&) noexcept = default;

// Distances are compared in single precision, as the snap itself is held.
bool MagliaTriangoli::PiuVicinoDelloSnap(const PosizioneMaglia& a, const PosizioneMaglia& b) const {
    return ProvaSnap{raggioSnap_, parametri_.DistanzaSnap}.Confronta(a, b) == ProvaSnap::PiuVicino;
}

bool MagliaTriangoli::EntroLoSnap(const PosizioneMaglia& a, const PosizioneMaglia& b) const {
    return ProvaSnap{raggioSnap_, parametri_.DistanzaSnap}.Confronta(a, b) != ProvaSnap::Fuori;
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
    const SitiMaglia& siti = indici_->siti;
    int primo = -1;
    siti.PerOgniSitoPresso(p, [&](std::uint32_t s) {
        const std::uint32_t i = siti.Punto(s);
        if (i != SitiMaglia::Nessuno && (primo < 0 || static_cast<int>(i) < primo) &&
            PiuVicinoDelloSnap(punti_[i].posizione, p))
            primo = static_cast<int>(i);
    });
    return primo;
}

void MagliaTriangoli::AggiungiPunto(const PosizioneMaglia& punto) {
    // With the indexes, one look around the position finds both the points closer than the
    // snap and the sites the new one will have for neighbours.
    SitiMaglia::Vicinato* vicinato = indici_ ? &indici_->vicinato : nullptr;
    if (vicinato) {
        indici_->siti.Esplora(punto, *vicinato);
        for (const auto& [sito, esito] : vicinato->vicini)
            if (esito == ProvaSnap::PiuVicino && indici_->siti.Punto(sito) != SitiMaglia::Nessuno)
                return;
    } else if (PrimoPuntoPiuVicinoDelloSnap(punto) >= 0) {
        return;
    }
    PuntoMaglia nuovo;
    nuovo.posizione = punto;
    nuovo.chiave = ChiaveEstremo(punto.X, punto.Y);
    if (indici_) {
        const std::uint32_t sito = indici_->siti.Sito(punto, *vicinato);
        indici_->siti.SegnaChiave(sito, nuovo.chiave);
        indici_->siti.SegnaPunto(sito, static_cast<std::uint32_t>(punti_.size()));
        FaiPosto(indici_->sitoDelPunto, 1);
        indici_->sitoDelPunto.push_back(sito);
    }
    FaiPosto(punti_, 1);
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
    const auto siti = SitiDi(lato);
    Accoda(lato, siti);
    for (int punto : sotto)
        punti_[static_cast<std::size_t>(punto)].suLatoFisso = true;
}

bool MagliaTriangoli::EsisteLatoIdentico(const LatoMaglia& lato) const {
    if (!indici_)
        return std::any_of(lati_.begin(), lati_.end(),
                           [&](const LatoMaglia& l) { return l.estremo == lato.estremo; });
    // Equal positions share a site.
    const IndiciMaglia& x = *indici_;
    const std::uint32_t sito = x.siti.Cerca(lato.estremo[0]);
    if (sito == SitiMaglia::Nessuno)
        return false;
    bool trovato = false;
    x.siti.PerOgniEstremo(sito, [&](std::uint32_t v) {
        trovato = trovato || (v % 2 == 0 && lati_[x.PostoDi(v / 2)].estremo == lato.estremo);
    });
    return trovato;
}

void MagliaTriangoli::AggiungiLato(const PosizioneMaglia& a, const PosizioneMaglia& b,
                                   StatoLato stato) {
    LatoMaglia lato = LatoOrdinato(a, ChiaveEstremo(a.X, a.Y), b, ChiaveEstremo(b.X, b.Y), stato);
    const auto siti = SitiDi(lato);
    Accoda(std::move(lato), siti);
}

std::array<std::uint32_t, 2> MagliaTriangoli::SitiDi(const LatoMaglia& lato) {
    if (!indici_)
        return {};
    std::array<std::uint32_t, 2> siti{};
    for (std::size_t e = 0; e < 2; ++e) {
        siti[e] = indici_->siti.Sito(lato.estremo[e]);
        indici_->siti.SegnaChiave(siti[e], lato.chiave[e]);
    }
    return siti;
}

void MagliaTriangoli::Accoda(LatoMaglia lato, const std::array<std::uint32_t, 2>& siti) {
    if (indici_) {
        IndiciMaglia& x = *indici_;
        const std::uint32_t id = x.prossimoId++;
        FaiPosto(x.idLati, 1);
        FaiPosto(x.sitiPerId, 1);
        FaiPosto(x.statoPerId, 1);
        FaiPosto(x.triangoliPerId, 1);
        x.idLati.push_back(id);
        x.sitiPerId.push_back(siti);
        x.statoPerId.push_back(lato.stato);
        x.triangoliPerId.push_back(-1);
        x.DimenticaConteggi(siti);
        MettiNegliIndici(id, lato.estremo);
    }
    FaiPosto(lati_, 1);
    lati_.push_back(std::move(lato));
}

void MagliaTriangoli::Sostituisci(std::size_t k, LatoMaglia lato,
                                  const std::array<std::uint32_t, 2>& siti) {
    if (indici_) {
        IndiciMaglia& x = *indici_;
        const std::uint32_t id = x.idLati[k];
        TogliDagliIndici(k);
        x.DimenticaConteggi(siti);
        x.triangoliPerId[id] = -1;
        x.sitiPerId[id] = siti;
        x.statoPerId[id] = lato.stato;
        MettiNegliIndici(id, lato.estremo);
    }
    lati_[k] = std::move(lato);
}

// Puts the edge with this id and ends, its sites already recorded, into the searches.
void MagliaTriangoli::MettiNegliIndici(std::uint32_t id,
                                       const std::array<PosizioneMaglia, 2>& estremi) {
    IndiciMaglia& x = *indici_;
    const auto& siti = x.sitiPerId[id];
    x.siti.AggiungiEstremo(siti[0], 2 * id);
    x.siti.AggiungiEstremo(siti[1], 2 * id + 1);
    x.coppie.Aggiungi(siti[0], siti[1]);
    if (x.segmenti.Pronto())
        x.segmenti.Aggiungi(id, estremi);
}

void MagliaTriangoli::ImpostaStato(std::size_t k, StatoLato stato) {
    lati_[k].stato = stato;
    if (indici_)
        indici_->statoPerId[indici_->idLati[k]] = stato;
}

void MagliaTriangoli::Rimuovi(std::size_t k) {
    // In a pass of the completion phases the edge only leaves the indexes: each removal closing
    // up the list moved every later edge.
    if (indici_ && inPassata_) {
        TogliDagliIndici(k);
        if (toltiInPassata_.size() < lati_.size())
            toltiInPassata_.resize(lati_.size(), false);
        toltiInPassata_[k] = true;
        ++quantiTolti_;
        return;
    }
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
    x.segmenti.Prepara(xMin, yMin, xMax, yMax, std::max(punti_.size(), lati_.size() / 3),
                       TolleranzaRetta);
    // A mesh has about three edges a point.
    const std::size_t lati = std::max(lati_.size(), 3 * punti_.size());
    FaiPosto(lati_, lati - lati_.size());
    FaiPosto(x.idLati, lati - x.idLati.size());
    FaiPosto(x.sitiPerId, lati - x.sitiPerId.size());
    FaiPosto(x.statoPerId, lati - x.statoPerId.size());
    FaiPosto(x.triangoliPerId, lati - x.triangoliPerId.size());
    x.coppie.Riserva(lati);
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
bool MagliaTriangoli::CollegamentoRovesciato(const PuntoMaglia& p, const PuntoMaglia& q) {
    if (q.chiave != p.chiave)
        return q.chiave < p.chiave;
    const auto& a = p.posizione;
    const auto& b = q.posizione;
    return ChiaveEstremo3D(b.X, b.Y, b.Z) < ChiaveEstremo3D(a.X, a.Y, a.Z);
}

int MagliaTriangoli::VicinoPiuProssimo(std::size_t i) const {
    const PosizioneMaglia& p = punti_[i].posizione;
    if (indici_)
        return indici_->punti.PiuVicino(
            p, -1.0, parametri_.DistanzaMassima,
            [&](std::uint32_t j, const PosizioneMaglia&) { return j == i; });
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
    for (std::size_t i = 0; i < punti_.size(); ++i) {
        const PuntoMaglia& punto = punti_[i];
        if (punto.suLatoFisso || punto.vicino < 0)
            continue;
        std::array<std::size_t, 2> estremi = {i, static_cast<std::size_t>(punto.vicino)};
        if (CollegamentoRovesciato(punto, punti_[estremi[1]]))
            std::swap(estremi[0], estremi[1]);
        LatoMaglia link;
        link.stato = StatoLato::Collegamento;
        std::array<std::uint32_t, 2> siti{};
        for (int e = 0; e < 2; ++e) {
            link.estremo[e] = punti_[estremi[e]].posizione;
            link.chiave[e] = punti_[estremi[e]].chiave;
            if (indici_)
                siti[e] = indici_->sitoDelPunto[estremi[e]];
        }
        if (EsisteCollegamento(link, siti))
            continue;
        Accoda(std::move(link), siti);
    }
}

bool MagliaTriangoli::EsisteCollegamento(const LatoMaglia& link,
                                         const std::array<std::uint32_t, 2>& siti) const {
    if (indici_)
        return indici_->EsisteTra(siti[0], siti[1], true);
    return std::any_of(lati_.begin(), lati_.end(), [&](const LatoMaglia& l) {
        return PiuVicinoDelloSnap(l.estremo[0], link.estremo[0]) &&
               PiuVicinoDelloSnap(l.estremo[1], link.estremo[1]);
    });
}

bool MagliaTriangoli::EsisteLatoVerso(std::size_t p, int e, int candidato) const {
    const LatoMaglia& lato = lati_[p];
    const PuntoMaglia& c = punti_[static_cast<std::size_t>(candidato)];
    if (indici_) {
        const IndiciMaglia& x = *indici_;
        const std::uint32_t sitoLato = x.sitiPerId[x.idLati[p]][static_cast<std::size_t>(e)];
        const std::uint32_t sitoCandidato = x.sitoDelPunto[static_cast<std::size_t>(candidato)];
        bool rovesciato = false;
        if (!x.siti.ChiavePrima(sitoCandidato, sitoLato, rovesciato))
            rovesciato = c.chiave < lato.chiave[e];
        return rovesciato ? x.EsisteTra(sitoCandidato, sitoLato)
                          : x.EsisteTra(sitoLato, sitoCandidato);
    }
    const bool rovesciato = c.chiave < lato.chiave[e];
    const PosizioneMaglia& a = rovesciato ? c.posizione : lato.estremo[e];
    const PosizioneMaglia& b = rovesciato ? lato.estremo[e] : c.posizione;
    return std::any_of(lati_.begin(), lati_.end(), [&](const LatoMaglia& l) {
        return EntroLoSnap(l.estremo[0], a) && EntroLoSnap(l.estremo[1], b);
    });
}

MagliaTriangoli::Incrociato MagliaTriangoli::PrimoIncrocio(const PosizioneMaglia& a,
                                                           const PosizioneMaglia& b,
                                                           std::size_t salta) const {
    Incrociato incrociato;
    if (!indici_) {
        for (std::size_t k = 0; k < lati_.size(); ++k) {
            if (k != salta && SiIncrociano(a, b, lati_[k].estremo[0], lati_[k].estremo[1])) {
                incrociato = {true, k, lati_[k].stato, lati_[k].estremo};
                break;
            }
        }
        return incrociato;
    }
    const IndiciMaglia& x = *indici_;
    const std::uint32_t idSaltato =
        salta < x.idLati.size() ? x.idLati[salta] : std::numeric_limits<std::uint32_t>::max();
    const SegmentoIndicizzato* primo = nullptr;
    std::uint32_t idPrimo = std::numeric_limits<std::uint32_t>::max();
    const FuoriDallaRetta fuori(a, b);
    const FuoriDalRiquadro accanto(a, b);
    const std::uint32_t giro = x.NuovoGiro();
    // A cell's edges come by growing id: the first that crosses, or one past the best so far,
    // ends the cell. An edge met in an earlier cell of the segment was found not to cross.
    x.segmenti.PerOgniCandidato(a, b, [&](const SegmentoIndicizzato& s) {
        if (s.id >= idPrimo)
            return false;
        const PosizioneMaglia q1{s.ax, s.ay, 0.0}, q2{s.bx, s.by, 0.0};
        if (fuori(q1, q2) || accanto(q1, q2) || s.id == idSaltato || x.GiaVisto(s.id, giro) ||
            !SiIncrociano(a, b, q1, q2))
            return true;
        primo = &s;
        idPrimo = s.id;
        return false;
    });
    if (primo)
        incrociato = {true,
                      idPrimo,
                      x.statoPerId[idPrimo],
                      {PosizioneMaglia{primo->ax, primo->ay, 0.0},
                       PosizioneMaglia{primo->bx, primo->by, 0.0}}};
    return incrociato;
}

// A crossed edge yields to the side a-b when it is no fixed edge nor a link and no shorter.
bool MagliaTriangoli::IncrociCheCedono(const PosizioneMaglia& a, const PosizioneMaglia& b,
                                       std::vector<Incrociato>& trovati) const {
    trovati.clear();
    auto cede = [&](StatoLato stato, const PosizioneMaglia& q1, const PosizioneMaglia& q2) {
        return static_cast<int>(stato) >= 2 && NonPiuCorto(q1, q2, a, b);
    };
    if (!indici_) {
        for (std::size_t k = 0; k < lati_.size(); ++k) {
            const LatoMaglia& l = lati_[k];
            if (!SiIncrociano(a, b, l.estremo[0], l.estremo[1]))
                continue;
            if (!cede(l.stato, l.estremo[0], l.estremo[1]))
                return false;
            trovati.push_back({true, k, l.stato, l.estremo});
        }
        return true;
    }
    const IndiciMaglia& x = *indici_;
    const FuoriDallaRetta fuori(a, b);
    const FuoriDalRiquadro accanto(a, b);
    const std::uint32_t giro = x.NuovoGiro();
    bool bloccato = false;
    // An edge over several of the side's cells is tested in the first of them: it was found
    // clear there, or crossing and yielding, and is listed already.
    x.segmenti.PerOgniCandidato(a, b, [&](const SegmentoIndicizzato& s) {
        if (bloccato)
            return false;
        const PosizioneMaglia q1{s.ax, s.ay, 0.0}, q2{s.bx, s.by, 0.0};
        if (fuori(q1, q2) || accanto(q1, q2) || x.GiaVisto(s.id, giro) ||
            !SiIncrociano(a, b, q1, q2))
            return true;
        bloccato = !cede(x.statoPerId[s.id], q1, q2);
        trovati.push_back({true, s.id, x.statoPerId[s.id], {q1, q2}});
        return !bloccato;
    });
    if (bloccato)
        return false;
    // Each edge once, in number order (ids grow with it).
    if (trovati.size() > 1)
        std::sort(trovati.begin(), trovati.end(),
                  [](const Incrociato& u, const Incrociato& v) { return u.chiave < v.chiave; });
    return true;
}

void MagliaTriangoli::RaccogliUscenti(std::size_t p) const {
    const IndiciMaglia& x = *indici_;
    const auto& sitiLato = x.sitiPerId[x.idLati[p]];
    for (std::size_t e = 0; e < 2; ++e) {
        uscenti_[e].clear();
        x.siti.PerOgniEstremo(sitiLato[e], [&](std::uint32_t v) {
            const auto& estremi = x.sitiPerId[v / 2];
            uscenti_[e].push_back(
                {v / 2, {x.siti.Posizione(estremi[0]), x.siti.Posizione(estremi[1])}});
        });
    }
}

bool MagliaTriangoli::SbarratoSubito(const PosizioneMaglia& a, const PosizioneMaglia& b,
                                     std::size_t e) const {
    const IndiciMaglia& x = *indici_;
    // A side from one end of the visited edge to a candidate on the wrong side of it, or past
    // the triangles it has, runs across the edges out of its other end, the nearest to it.
    const FuoriDallaRetta fuori(a, b);
    for (const Uscente& u : uscenti_[1 - e]) {
        const PosizioneMaglia& q1 = u.estremi[0];
        const PosizioneMaglia& q2 = u.estremi[1];
        if (!fuori(q1, q2) && SiIncrociano(a, b, q1, q2) &&
            !(static_cast<int>(x.statoPerId[u.id]) >= 2 && NonPiuCorto(q1, q2, a, b)))
            return true;
    }
    return false;
}

std::size_t MagliaTriangoli::PostoIncrociato(const Incrociato& incrociato) const {
    return indici_ ? indici_->PostoDi(static_cast<std::uint32_t>(incrociato.chiave))
                   : incrociato.chiave;
}

void MagliaTriangoli::ComponiTriangoli() {
    PreparaIndici();
    const int passaggi = std::max(parametri_.NumeroPassaggi, 0);
    latiNonVisitati_ = 0;
    for (int fase = 0; fase <= 2; ++fase) {
        std::size_t inizioUltimo = lati_.size();
        for (int passo = 1; passo <= passaggi; ++passo) {
            Segnala(3, (fase * passaggi + passo - 1) / (3.0 * passaggi),
                    QString::number(fase) + QLatin1Char('-') + QString::number(passo) +
                        QStringLiteral("-Composizione triangoli"));
            // Edges appended during the pass wait for the next one, unless removals bring them
            // within the count the pass began with.
            const std::size_t n0 = lati_.size();
            if (passo == passaggi)
                inizioUltimo = n0;
            // p numbers the edges as a list closed up at every removal would; with the indexes
            // the removed edges only leave the indexes during the pass, and the list is closed
            // up once at its end. `posto` is then the place of the edge numbered p: past a visit
            // that took out `prima` edges before it, the next number lies prima + 1 edges on.
            if (indici_)
                toltiInPassata_.assign(n0, false);
            quantiTolti_ = 0;
            inPassata_ = true;
            std::size_t posto = 0;
            for (std::size_t p = 0; p < n0 && p < lati_.size() - quantiTolti_; ++p) {
                std::size_t prima = 0;
                if (static_cast<int>(lati_[posto].stato) == fase)
                    prima = VisitaLato(posto);
                if (!indici_) {
                    posto = p + 1;
                    continue;
                }
                for (std::size_t passi = prima + 1; passi > 0; --passi)
                    for (++posto; posto < toltiInPassata_.size() && toltiInPassata_[posto];)
                        ++posto;
            }
            inPassata_ = false;
            if (indici_) {
                ChiudiLista(toltiInPassata_);
                toltiInPassata_.clear();
                quantiTolti_ = 0;
            }
        }
        VerificaLineeComplete();
        // Edges the last pass appended are visited by no pass: still waiting, they may leave
        // a hole that one more pass would close.
        for (std::size_t p = inizioUltimo; p < lati_.size(); ++p)
            latiNonVisitati_ += static_cast<int>(lati_[p].stato) == fase;
    }
}

// Looks for the third point of a triangle on the edge at p: the point nearest the edge's
// midpoint beyond the last rejected distance, until one is accepted, none is left or the edge
// has used up its attempts.
std::size_t MagliaTriangoli::VisitaLato(std::size_t p) {
    // A rejection leaves the edges as they were, so the candidates of every attempt are known
    // from the start: one more than the rejections the edge tolerates.
    // They come in two batches: most edges accept one of the first few, and a search for
    // few points looks at far fewer cells.
    const std::size_t tentativi =
        static_cast<std::size_t>(std::clamp(parametri_.NumeroTentativi, 0, 1 << 20)) + 1;
    constexpr std::size_t PrimaInfornata = 3;
    std::vector<int>& candidati = candidati_;
    std::vector<std::size_t>& coda = coda_;
    double sopra = 0.0;
    for (std::size_t provati = 0; provati < tentativi;) {
        const std::size_t quanti =
            provati == 0 ? std::min(tentativi, PrimaInfornata) : tentativi - provati;
        sopra = CandidatiPiuVicini(lati_[p], sopra, quanti, candidati);
        if (indici_ && provati == 0)
            RaccogliUscenti(p);
        for (int candidato : candidati) {
            coda.clear();
            if (ProvaCandidato(p, candidato, coda))
                return AccettaCandidato(p, candidato, coda);
        }
        if (candidati.size() < quanti)
            return 0;
        provati += quanti;
    }
    return 0;
}

double MagliaTriangoli::CandidatiPiuVicini(const LatoMaglia& lato, double sopra, std::size_t quanti,
                                           std::vector<int>& candidati) const {
    const PosizioneMaglia medio{(lato.estremo[0].X + lato.estremo[1].X) / 2,
                                (lato.estremo[0].Y + lato.estremo[1].Y) / 2, 0.0};
    // A point within the snap of an end of the edge is no candidate.
    const ProvaSnap prova{raggioSnap_, parametri_.DistanzaSnap};
    auto saltaPosizione = [&](const PosizioneMaglia& pos) {
        return prova.Confronta(pos, lato.estremo[0]) != ProvaSnap::Fuori ||
               prova.Confronta(pos, lato.estremo[1]) != ProvaSnap::Fuori;
    };
    auto salta = [&](std::size_t i) { return saltaPosizione(punti_[i].posizione); };
    if (indici_)
        return indici_->punti.PiuVicini(
            medio, sopra, parametri_.DistanzaMassima, quanti,
            [&](std::uint32_t, const PosizioneMaglia& pos) { return saltaPosizione(pos); },
            candidati);
    // Each candidate is the point nearest the midpoint beyond the distance of the one before.
    candidati.clear();
    double respinto = sopra;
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
            break;
        candidati.push_back(candidato);
        respinto = migliore;
    }
    return respinto;
}

// The shape test, the existing sides and the crossing test of a candidate; fills the queue of
// the crossed edges that yield.
bool MagliaTriangoli::ProvaCandidato(std::size_t p, int candidato,
                                     std::vector<std::size_t>& coda) const {
    const LatoMaglia& lato = lati_[p];
    const PuntoMaglia& c = punti_[static_cast<std::size_t>(candidato)];
    // The tests have no side effects: the cheaper one first.
    if (!(RapportoLati(lato.estremo[0], lato.estremo[1], c.posizione) > parametri_.RapportoLimite))
        return false;
    // Every edge a new side crosses must yield, not only the first: a side let through past a
    // later edge would leave two faces over the same ground. A single edge that stops either
    // side settles it: the quick looks at both sides, on edges at hand, come before the look-up
    // of the existing sides and the full search of either.
    if (indici_)
        for (std::size_t e = 0; e < 2; ++e)
            if (SbarratoSubito(lato.estremo[e], c.posizione, e))
                return false;
    if (EsisteLatoVerso(p, 0, candidato) && EsisteLatoVerso(p, 1, candidato))
        return false;
    std::vector<Incrociato>& incroci = incroci_;
    for (int e = 0; e < 2; ++e) {
        if (!IncrociCheCedono(lato.estremo[e], c.posizione, incroci))
            return false;
        for (const Incrociato& incrociato : incroci)
            if (std::find(coda.begin(), coda.end(), incrociato.chiave) == coda.end())
                coda.push_back(incrociato.chiave);
    }
    return true;
}

std::size_t MagliaTriangoli::AccettaCandidato(std::size_t p, int candidato,
                                              std::vector<std::size_t>& coda) {
    // The crossed edges queued are others than the one at p, and an edge is only appended: the
    // edge at p stays where it is while its two sides are written.
    if (indici_)
        for (std::size_t& k : coda)
            k = indici_->PostoDi(static_cast<std::uint32_t>(k));
    const PuntoMaglia& c = punti_[static_cast<std::size_t>(candidato)];
    for (int e = 0; e < 2; ++e) {
        if (EsisteLatoVerso(p, e, candidato))
            continue;
        const LatoMaglia& lato = lati_[p];
        LatoMaglia nuovo = LatoOrdinato(lato.estremo[e], lato.chiave[e], c.posizione, c.chiave,
                                        StatoLato::Incompleto);
        std::array<std::uint32_t, 2> siti{};
        if (indici_) {
            siti = {indici_->sitiPerId[indici_->idLati[p]][static_cast<std::size_t>(e)],
                    indici_->sitoDelPunto[static_cast<std::size_t>(candidato)]};
            if (c.chiave < lato.chiave[e])
                std::swap(siti[0], siti[1]);
        }
        if (coda.empty()) {
            Accoda(std::move(nuovo), siti);
        } else {
            Sostituisci(coda.front(), std::move(nuovo), siti);
            coda.erase(coda.begin());
        }
    }
    // The crossed edges left over go from the last place down, so that no removal moves a
    // place still to come.
    std::sort(coda.rbegin(), coda.rend());
    for (std::size_t k : coda)
        Rimuovi(k);
    return static_cast<std::size_t>(
        std::count_if(coda.begin(), coda.end(), [&](std::size_t k) { return k < p; }));
}

void MagliaTriangoli::VerificaLineeComplete() {
    for (std::size_t k = 0; k < lati_.size(); ++k) {
        if (Segue())
            Segnala(3, 1.0, TestoTappa(static_cast<int>(k + 1), "-Verifica linee complete"));
        if (lati_[k].stato == StatoLato::Fisso)
            continue;
        ImpostaStato(k, ContaTriangoli(k) >= 2 ? StatoLato::Completo : StatoLato::Incompleto);
    }
}

int MagliaTriangoli::ContaTriangoli(std::size_t k) const {
    if (!indici_) {
        const ProvaSnap prova{raggioSnap_, parametri_.DistanzaSnap};
        ContatoreTriangoli contatore(
            lati_[k].estremo,
            [&](const PosizioneMaglia& a, const PosizioneMaglia& b) {
                return prova.Confronta(a, b) == ProvaSnap::PiuVicino;
            },
            lontani_);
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
    for (std::uint32_t sito : x.sitiPerId[id])
        x.PerOgniLatoPresso(sito, [&](std::uint32_t altro) {
            if (altro != id)
                altri.push_back(altro);
        });
    std::sort(altri.begin(), altri.end());
    altri.erase(std::unique(altri.begin(), altri.end()), altri.end());
    // The same count on the ends' sites, whose nearness is known.
    ContatoreTriangoli contatore(
        x.sitiPerId[id], [&](std::uint32_t s, std::uint32_t t) { return x.siti.PiuVicini(s, t); },
        lontaniSiti_);
    for (std::uint32_t altro : altri)
        contatore.Considera(x.sitiPerId[altro]);
    conteggio = contatore.Conteggio();
    return conteggio;
}

std::vector<IncrocioFisso> MagliaTriangoli::ControllaIntersezioni() {
    PreparaIndici();
    std::vector<IncrocioFisso> incrociFissi;
    const std::size_t n0 = lati_.size();
    // pj is the place of the edge numbered j, its place among the edges left. Without indexes
    // every place is a number and a removal shifts the list. With them a removed edge only
    // leaves the indexes and is marked here: the list is closed up once at the end, and pj
    // steps over the marked places.
    std::vector<bool> tolti(indici_ ? n0 : 0, false);
    auto togli = [&](std::size_t p) {
        if (!indici_) {
            Rimuovi(p);
            return;
        }
        TogliDagliIndici(p);
        tolti[p] = true;
    };
    // The place of the edge numbered j once j has moved on by one and, when `toltoPrima`, an
    // edge before pj has gone (which moves every later number down one).
    auto prossimo = [&](std::size_t pj, std::size_t j, bool toltoPrima) {
        if (!indici_)
            return j;
        for (int passi = toltoPrima ? 2 : 1; passi > 0; --passi)
            for (++pj; pj < n0 && tolti[pj];)
                ++pj;
        return pj;
    };
    std::size_t j = 0;
    std::size_t pj = 0;
    while (j < n0 && pj < lati_.size()) {
        if (Segue())
            Segnala(4, static_cast<double>(j) / static_cast<double>(n0),
                    TestoTappa(static_cast<int>(j + 1), "-Controllo intersezione linee"));
        // Its ends and state are copied: a removal may move the list under it.
        const std::array<PosizioneMaglia, 2> estremi = lati_[pj].estremo;
        const StatoLato stato = lati_[pj].stato;
        const Incrociato incrociato = PrimoIncrocio(estremi[0], estremi[1], pj);
        if (!incrociato.trovato) {
            pj = prossimo(pj, ++j, false);
            continue;
        }
        const std::size_t pk = PostoIncrociato(incrociato);
        const bool riferimentoFisso = stato == StatoLato::Fisso;
        const bool altroFisso = lati_[pk].stato == StatoLato::Fisso;
        if (riferimentoFisso && altroFisso) {
            // Each of the two finds the other: the pair is told once, by the first in order.
            if (pk > pj)
                incrociFissi.push_back({lati_[pj], lati_[pk]});
            pj = prossimo(pj, ++j, false);
        } else if (altroFisso) {
            // The mesh edge gives way to the fixed one; the next edge takes its place at j.
            togli(pj);
            pj = indici_ ? prossimo(pj, j, false) : j;
        } else if (riferimentoFisso || !NonPiuCorto(lati_[pk].estremo[0], lati_[pk].estremo[1],
                                                    estremi[0], estremi[1])) {
            togli(pk);
            pj = prossimo(pj, ++j, pk < pj);
        } else {
            pj = prossimo(pj, ++j, false);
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
    const auto& siti = x.sitiPerId[id];
    x.DimenticaConteggi(siti);
    x.siti.TogliEstremo(siti[0], 2 * id);
    x.siti.TogliEstremo(siti[1], 2 * id + 1);
    x.coppie.Togli(siti[0], siti[1]);
    if (x.segmenti.Pronto())
        x.segmenti.Togli(id, lati_[p].estremo);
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
            ImpostaStato(j, StatoLato::Sottotriangoli);
    }
}

} // namespace gravo
