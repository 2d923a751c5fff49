#include "map/core/forme_disegno.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>

namespace gravo {

namespace {

constexpr int LatiCerchio = 72;
constexpr double PiGreco = 3.141592654;
constexpr double GradiRadiante = 57.295779511;

// The points of an arc about `centro` from `inizio` through `ampiezza` radians (negative
// clockwise), x and y radii along the axes turned by `asse` radians (an ellipse), as many
// sides as its share of the circle's 72 (at least two).
void AggiungiArco(std::vector<QPointF>& punti, QPointF centro, double rx, double ry, double asse,
                  double inizio, double ampiezza) {
    const int lati =
        std::max(2, static_cast<int>(std::ceil(LatiCerchio * std::abs(ampiezza) / (2 * PiGreco))));
    const double ca = std::cos(asse);
    const double sa = std::sin(asse);
    for (int i = 0; i <= lati; ++i) {
        const double t = inizio + ampiezza * i / lati;
        const double x = rx * std::cos(t);
        const double y = ry * std::sin(t);
        punti.emplace_back(centro.x() + x * ca - y * sa, centro.y() + x * sa + y * ca);
    }
}

} // namespace

// A counter-clockwise arc from `inizio` to `fine` degrees (a whole turn when they meet).
std::vector<QPointF> Arco(QPointF centro, double raggio, double inizio, double fine) {
    double ampiezza = std::fmod(fine - inizio, 360.0);
    if (ampiezza <= 0)
        ampiezza += 360.0;
    std::vector<QPointF> punti;
    AggiungiArco(punti, centro, raggio, raggio, 0, inizio / GradiRadiante,
                 ampiezza / GradiRadiante);
    return punti;
}

// A whole circle from the table of its 72 directions, closed exactly.
std::vector<QPointF> Cerchio(QPointF centro, double raggio) {
    static const auto direzioni = [] {
        std::array<QPointF, LatiCerchio> d;
        for (int i = 0; i < LatiCerchio; ++i) {
            const double a = 2 * PiGreco * i / LatiCerchio;
            d[static_cast<size_t>(i)] = {std::cos(a), std::sin(a)};
        }
        return d;
    }();
    std::vector<QPointF> anello;
    anello.reserve(LatiCerchio + 1);
    for (const QPointF& d : direzioni)
        anello.push_back(centro + raggio * d);
    anello.push_back(anello.front());
    return anello;
}

// An ellipse's arc: centre, the end of its major axis from the centre, the minor axis's share
// of the major one, and the start and end parameters in radians (counter-clockwise).
std::vector<QPointF> Ellisse(QPointF centro, QPointF asse, double rapporto, double inizio,
                             double fine) {
    double ampiezza = std::fmod(fine - inizio, 2 * PiGreco);
    if (ampiezza <= 1e-12)
        ampiezza += 2 * PiGreco;
    const double maggiore = std::hypot(asse.x(), asse.y());
    std::vector<QPointF> punti;
    AggiungiArco(punti, centro, maggiore, maggiore * rapporto, std::atan2(asse.y(), asse.x()),
                 inizio, ampiezza);
    return punti;
}

// The side from `da` to `a` with the polyline's bulge of `da` (the tangent of a quarter of the
// arc's angle, positive counter-clockwise): the points after `da`.
void AggiungiLato(std::vector<QPointF>& punti, QPointF da, QPointF a, double bulge) {
    // A bulge beyond a million is no drawing's arc (a half circle is 1): drawn straight, as its
    // centre would lie beyond the numbers.
    const QPointF corda = a - da;
    if (std::abs(bulge) < 1e-12 || std::abs(bulge) > 1e6 || corda.isNull()) {
        punti.push_back(a);
        return;
    }
    const double lunghezza = std::hypot(corda.x(), corda.y());
    const double angolo = 4 * std::atan(bulge);
    // The centre lies on the chord's axis, left of it for a counter-clockwise arc shorter than
    // half a turn.
    const double distanza = lunghezza / 2 * (1 - bulge * bulge) / (2 * bulge);
    const QPointF sinistra(-corda.y() / lunghezza, corda.x() / lunghezza);
    const QPointF centro = (da + a) / 2 + distanza * sinistra;
    const double raggio = std::hypot(da.x() - centro.x(), da.y() - centro.y());
    const double inizio = std::atan2(da.y() - centro.y(), da.x() - centro.x());
    std::vector<QPointF> arco;
    AggiungiArco(arco, centro, raggio, raggio, 0, inizio, angolo);
    arco.back() = a; // the vertex exactly
    punti.insert(punti.end(), arco.begin() + 1, arco.end());
}

std::vector<QPointF> Polilinea(const std::vector<Vertice>& vertici, bool chiusa) {
    std::vector<QPointF> punti;
    if (vertici.empty())
        return punti;
    punti.reserve(vertici.size() + 1); // straight sides and the closing one
    punti.push_back(vertici.front().punto);
    for (size_t i = 1; i < vertici.size(); ++i)
        AggiungiLato(punti, vertici[i - 1].punto, vertici[i].punto, vertici[i - 1].bulge);
    if (chiusa && vertici.size() > 2)
        AggiungiLato(punti, vertici.back().punto, vertici.front().punto, vertici.back().bulge);
    return punti;
}

namespace {

// The pairs of a hatch read forward by their codes.
class CoppieTratteggio {
public:
    explicit CoppieTratteggio(const std::vector<std::pair<int, double>>& coppie)
        : coppie_(coppie) {}

    bool Finite() const { return i_ >= coppie_.size(); }
    // The value of the pair with this code when it is the next one (else `predefinito`).
    double Prendi(int codice, double predefinito = 0) {
        if (!Finite() && coppie_[i_].first == codice)
            return coppie_[i_++].second;
        return predefinito;
    }
    bool Prossimo(int codice) const { return !Finite() && coppie_[i_].first == codice; }
    // On to the pair with this code; false when there is none.
    bool Cerca(int codice) {
        while (!Finite() && coppie_[i_].first != codice)
            ++i_;
        return !Finite();
    }
    QPointF Punto(int cx) {
        const double x = Prendi(cx);
        return {x, Prendi(cx + 10)};
    }
    int Conteggio(int codice) { return std::max(0, static_cast<int>(Prendi(codice))); }

private:
    const std::vector<std::pair<int, double>>& coppie_;
    size_t i_ = 0;
};

// The edges of a boundary path: lines, arcs and elliptic arcs (a clockwise one stores its
// angles as 360 less them), splines by their control points.
std::vector<QPointF> BordoLati(CoppieTratteggio& h) {
    std::vector<QPointF> punti;
    const int lati = h.Conteggio(93);
    for (int n = 0; n < lati && !h.Finite(); ++n) {
        const int genere = static_cast<int>(h.Prendi(72));
        if (genere == 1) {
            punti.push_back(h.Punto(10));
            punti.push_back(h.Punto(11));
        } else if (genere == 2 || genere == 3) {
            const QPointF centro = h.Punto(10);
            const QPointF asse = genere == 3 ? h.Punto(11) : QPointF();
            const double r = h.Prendi(40);
            double inizio = h.Prendi(50);
            double fine = h.Prendi(51);
            const bool antiorario = h.Prendi(73, 1) != 0;
            if (!antiorario)
                std::tie(inizio, fine) = std::pair{360 - fine, 360 - inizio};
            std::vector<QPointF> arco =
                genere == 2
                    ? Arco(centro, r, inizio, fine)
                    : Ellisse(centro, asse, r, inizio / GradiRadiante, fine / GradiRadiante);
            if (!antiorario)
                std::reverse(arco.begin(), arco.end());
            punti.insert(punti.end(), arco.begin(), arco.end());
        } else if (genere == 4) {
            h.Prendi(94);
            const bool razionale = h.Prendi(73) != 0;
            h.Prendi(74);
            const int nodi = h.Conteggio(95);
            const int controllo = h.Conteggio(96);
            for (int k = 0; k < nodi; ++k)
                h.Prendi(40);
            // The weights (42) may follow each point or all of them.
            for (int k = 0; k < controllo; ++k) {
                while (razionale && h.Prossimo(42))
                    h.Prendi(42);
                punti.push_back(h.Punto(10));
            }
            while (razionale && h.Prossimo(42))
                h.Prendi(42);
            const int adattamento = h.Prossimo(97) ? h.Conteggio(97) : 0;
            for (int k = 0; k < adattamento; ++k)
                h.Punto(11);
            for (int codice : {12, 22, 13, 23})
                h.Prendi(codice);
        }
    }
    return punti;
}

} // namespace

FormaDisegno ContornoTratteggio(const std::vector<std::pair<int, double>>& coppie) {
    CoppieTratteggio h(coppie);
    FormaDisegno t;
    if (h.Cerca(70))
        t.pieno = h.Prendi(70) != 0; // the solid fill
    if (!h.Cerca(91))
        return t;
    const int percorsi = h.Conteggio(91);
    for (int n = 0; n < percorsi && h.Cerca(92); ++n) {
        const int genere = static_cast<int>(h.Prendi(92));
        std::vector<QPointF> punti;
        if ((genere & 2) != 0) { // a polyline
            const bool bulge = h.Prendi(72) != 0;
            const bool chiusa = h.Prendi(73) != 0;
            std::vector<Vertice> vertici(static_cast<size_t>(h.Conteggio(93)));
            for (Vertice& v : vertici) {
                v.punto = h.Punto(10);
                if (bulge)
                    v.bulge = h.Prendi(42);
            }
            punti = Polilinea(vertici, true);
            (void)chiusa; // a boundary is always closed
        } else {
            punti = BordoLati(h);
        }
        if (!punti.empty() && punti.front() != punti.back())
            punti.push_back(punti.front());
        if (!punti.empty())
            t.parti.push_back(std::move(punti));
        const int sorgenti = h.Prossimo(97) ? h.Conteggio(97) : 0;
        for (int k = 0; k < sorgenti; ++k)
            h.Prendi(330);
    }
    return t;
}

} // namespace gravo
