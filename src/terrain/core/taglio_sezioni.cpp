#include "terrain/core/taglio_sezioni.h"

#include "platform/errore.h"
#include "platform/interazione/interazione.h"
#include "platform/testo/numeri_runtime.h"
#include "terrain/core/modello_terreno.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>

namespace gravo {

namespace {

constexpr long NumeroOverflow = 6;
// The smallest negative value whose digits leave room for the sign in 10 characters.
constexpr double MinimoDecimillesimi = -999999999.0;
constexpr double MassimoDecimillesimi = std::numeric_limits<std::int32_t>::max();

bool InScatola(double v, double a, double b) {
    return v >= std::min(a, b) && v <= std::max(a, b);
}

QString Campo(std::int32_t valore) {
    QString testo = QString::number(valore);
    if (valore >= 0)
        testo.prepend(QLatin1Char(' '));
    // A positive value of ten digits loses its leading blank.
    return testo.rightJustified(CampoPuntoSezione, QLatin1Char(' ')).right(CampoPuntoSezione);
}

struct PuntoSpazio {
    double x;
    double y;
    double z;
};

EstremoPezzo Memorizza(const PuntoSpazio& p) {
    return {{DecimillesimiSezione(p.x), DecimillesimiSezione(p.y), DecimillesimiSezione(p.z)}};
}

// The crossings of the segment with the three edges of one triangle, as they will be stored.
std::vector<EstremoPezzo> IncrociTriangolo(PuntoPiano p1, PuntoPiano p2,
                                           const TriangoloSezione& t) {
    static constexpr int Lati[3][2] = {{1, 0}, {2, 1}, {2, 0}};
    std::vector<EstremoPezzo> incroci;
    for (const auto& lato : Lati) {
        const auto& a = t[static_cast<std::size_t>(lato[0])];
        const auto& b = t[static_cast<std::size_t>(lato[1])];
        const double lunghezza = std::hypot(a[0] - b[0], a[1] - b[1]);
        // An edge without length in plan has no height to interpolate along it.
        if (lunghezza == 0.0)
            continue;
        const auto incrocio = Incrocio(p1, p2, {a[0], a[1]}, {b[0], b[1]}, true);
        if (!incrocio)
            continue;
        const double distanza = std::hypot(incrocio->x - b[0], incrocio->y - b[1]);
        // Rounded as the point will be stored, so that a crossing on a horizontal or vertical
        // edge falls inside the edge's own box.
        const double x = Arrotonda(incrocio->x, 4);
        const double y = Arrotonda(incrocio->y, 4);
        const bool nelSegmento = InScatola(x, p1.x, p2.x) && InScatola(y, p1.y, p2.y);
        const bool nelLato = InScatola(x, Arrotonda(a[0], 4), Arrotonda(b[0], 4)) &&
                             InScatola(y, Arrotonda(a[1], 4), Arrotonda(b[1], 4));
        if (nelSegmento && nelLato)
            incroci.push_back(Memorizza({x, y, b[2] + distanza / lunghezza * (a[2] - b[2])}));
    }
    return incroci;
}

bool Uguali(const EstremoPezzo& a, const EstremoPezzo& b) {
    return a.valori == b.valori;
}

EstremoPezzo EstremoDaChiave(const QString& chiave, int inizio) {
    EstremoPezzo e;
    for (int c = 0; c < 3; ++c)
        e.valori[static_cast<std::size_t>(c)] = static_cast<std::int32_t>(
            Val(chiave.mid(inizio + c * CampoPuntoSezione, CampoPuntoSezione)));
    return e;
}

QString Rovescia(const QString& catena) {
    QString rovescia;
    rovescia.reserve(catena.size());
    for (int p = PuntiCatena(catena) - 1; p >= 0; --p)
        rovescia += catena.mid(p * LunghezzaPuntoSezione, LunghezzaPuntoSezione);
    return rovescia;
}

double DistanzaQuadra(const QString& catena, int punto, PuntoPiano da) {
    const double dx = CoordinataSezione(catena, punto, 0) - da.x;
    const double dy = CoordinataSezione(catena, punto, 1) - da.y;
    return dx * dx + dy * dy;
}

// Adds to the section line every unused piece that continues it at either end; true when one
// was added.
bool AllungaCatena(QString& catena, PezziSezione& pezzi) {
    bool allungata = false;
    for (std::size_t i = 1; i < pezzi.size(); ++i) {
        PezzoSezione& pezzo = pezzi[i];
        if (pezzo.usato)
            continue;
        const QString a = pezzo.estremi[0].Chiave();
        const QString b = pezzo.estremi[1].Chiave();
        if (catena.startsWith(a))
            catena.prepend(b);
        else if (catena.startsWith(b))
            catena.prepend(a);
        else if (catena.endsWith(a))
            catena.append(b);
        else if (catena.endsWith(b))
            catena.append(a);
        else
            continue;
        pezzo.usato = true;
        allungata = true;
    }
    return allungata;
}

} // namespace

double Arrotonda(double valore, int decimali) {
    const double scala = std::pow(10.0, decimali);
    // nearbyint rounds in the default mode: to the nearest, a half to the even neighbour.
    return std::nearbyint(valore * scala) / scala;
}

std::int32_t DecimillesimiSezione(double metri) {
    const double valore = std::nearbyint(metri * 10000.0);
    if (!(valore >= MinimoDecimillesimi && valore <= MassimoDecimillesimi))
        throw Errore(
            NumeroOverflow,
            QString::fromUtf8(testi_sezioni::FuoriLimite).arg(QString::number(metri, 'f', 4)));
    return static_cast<std::int32_t>(valore);
}

QString PuntoSezione(double x, double y, double z) {
    // One after the other, so that a refusal names the first value out of range.
    QString punto = Campo(DecimillesimiSezione(x));
    punto += Campo(DecimillesimiSezione(y));
    punto += Campo(DecimillesimiSezione(z));
    return punto;
}

double CoordinataSezione(const QString& catena, int punto, int coordinata) {
    return Val(catena.mid(punto * LunghezzaPuntoSezione + coordinata * CampoPuntoSezione,
                          CampoPuntoSezione)) /
           10000.0;
}

QString EstremoPezzo::Chiave() const {
    return Campo(valori[0]) + Campo(valori[1]) + Campo(valori[2]);
}

std::optional<PuntoPiano> Incrocio(PuntoPiano p1, PuntoPiano p2, PuntoPiano a, PuntoPiano b,
                                   bool dyMinimo) {
    const double dx1 = p1.x - p2.x;
    const double dxA = a.x - b.x;
    double dy1 = p1.y - p2.y;
    double dyA = a.y - b.y;
    // Two horizontal lines are parallel whatever stands in for their zero rise below: taken
    // as slopes of 0.00001 / dx they would meet at a point of neither.
    if (dy1 == 0.0 && dyA == 0.0)
        return std::nullopt;
    if (dyMinimo) {
        if (dy1 == 0.0)
            dy1 = 0.00001;
        if (dyA == 0.0)
            dyA = 0.00001;
    }
    if (dx1 == 0.0 && dxA == 0.0)
        return std::nullopt;
    // Lines on one line whose slopes differ in the last bit would meet anywhere.
    const double scala = (std::abs(dx1) + std::abs(dy1)) * (std::abs(dxA) + std::abs(dyA));
    if (std::abs(dx1 * dyA - dy1 * dxA) <= scala * 1e-12)
        return std::nullopt;
    if (dx1 == 0.0) {
        const double mA = dyA / dxA;
        return PuntoPiano{p1.x, mA * p1.x - mA * b.x + b.y};
    }
    const double m1 = dy1 / dx1;
    if (dxA == 0.0)
        return PuntoPiano{a.x, m1 * a.x - m1 * p2.x + p2.y};
    const double mA = dyA / dxA;
    const double x = (m1 * p2.x - p2.y - mA * b.x + b.y) / (m1 - mA);
    return PuntoPiano{x, m1 * x - m1 * p2.x + p2.y};
}

VerticiTriangoli LeggiVerticiTriangoli(const std::vector<QString>& triangoli) {
    VerticiTriangoli vertici;
    vertici.reserve(triangoli.size());
    for (const QString& chiave : triangoli) {
        TriangoloSezione t{};
        for (int v = 0; v < 3; ++v)
            for (int c = 0; c < 3; ++c)
                t[static_cast<std::size_t>(v)][static_cast<std::size_t>(c)] =
                    CoordinataChiave(chiave, v, c);
        vertici.push_back(t);
    }
    return vertici;
}

PuntoPiano OrigineLocale(const std::vector<std::array<double, 3>>& punti) {
    if (punti.empty())
        return {};
    PuntoPiano minimo{punti.front()[0], punti.front()[1]};
    for (const auto& p : punti) {
        minimo.x = std::min(minimo.x, p[0]);
        minimo.y = std::min(minimo.y, p[1]);
    }
    // Whole metres, so that a local coordinate keeps the decimals the drawing gave.
    return {std::floor(minimo.x), std::floor(minimo.y)};
}

PuntoPiano OrigineLocale(const VerticiTriangoli& triangoli) {
    std::vector<std::array<double, 3>> punti;
    punti.reserve(triangoli.size() * 3);
    for (const TriangoloSezione& t : triangoli)
        punti.insert(punti.end(), t.begin(), t.end());
    return OrigineLocale(punti);
}

VerticiTriangoli TriangoliLocali(VerticiTriangoli triangoli, PuntoPiano origine) {
    // The corners hold four decimals: rounded there, the local values are those decimals.
    for (TriangoloSezione& t : triangoli)
        for (auto& v : t) {
            v[0] = Arrotonda(v[0] - origine.x, 4);
            v[1] = Arrotonda(v[1] - origine.y, 4);
        }
    return triangoli;
}

void TagliaSegmento(PuntoPiano inizio, PuntoPiano fine, const VerticiTriangoli& triangoli,
                    PezziSezione& pezzi, Interazione& interazione) {
    const PuntoPiano p1{Arrotonda(inizio.x, 4), Arrotonda(inizio.y, 4)};
    const PuntoPiano p2{Arrotonda(fine.x, 4), Arrotonda(fine.y, 4)};
    for (const TriangoloSezione& t : triangoli) {
        const std::vector<EstremoPezzo> incroci = IncrociTriangolo(p1, p2, t);
        if (incroci.size() == 1) {
            interazione.beep();
            continue;
        }
        if (incroci.size() < 2)
            continue;
        std::size_t secondo = 1;
        while (secondo < incroci.size() && Uguali(incroci[secondo], incroci[0]))
            ++secondo;
        if (secondo == incroci.size())
            continue;
        pezzi.push_back({{incroci[0], incroci[secondo]}, false});
        if (secondo == 1 && incroci.size() == 3 && !Uguali(incroci[2], incroci[0]) &&
            !Uguali(incroci[2], incroci[1]))
            interazione.beep();
    }
}

void EliminaPezziDoppi(PezziSezione& pezzi) {
    PezziSezione unici;
    std::unordered_set<QString> chiavi;
    for (const PezzoSezione& pezzo : pezzi) {
        QString a = pezzo.estremi[0].Chiave();
        QString b = pezzo.estremi[1].Chiave();
        if (a > b)
            std::swap(a, b);
        if (!chiavi.insert(a + b).second)
            continue;
        unici.push_back({{EstremoDaChiave(a, 0), EstremoDaChiave(b, 0)}, false});
    }
    pezzi = std::move(unici);
}

std::vector<QString> ConcatenaPezzi(PezziSezione& pezzi, PuntoPiano inizio) {
    std::vector<QString> catene;
    if (pezzi.empty())
        return catene;
    EliminaPezziDoppi(pezzi);
    for (;;) {
        const auto seme = std::find_if(pezzi.begin(), pezzi.end(),
                                       [](const PezzoSezione& p) { return !p.usato; });
        if (seme == pezzi.end())
            break;
        seme->usato = true;
        QString catena = seme->estremi[0].Chiave() + seme->estremi[1].Chiave();
        // A pass that joins nothing leaves nothing for the next one.
        while (AllungaCatena(catena, pezzi)) {
        }
        const int ultimo = PuntiCatena(catena) - 1;
        if (DistanzaQuadra(catena, ultimo, inizio) < DistanzaQuadra(catena, 0, inizio))
            catena = Rovescia(catena);
        catene.push_back(std::move(catena));
    }
    return catene;
}

} // namespace gravo
