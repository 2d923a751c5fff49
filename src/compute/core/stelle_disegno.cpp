#include "compute/core/stelle_disegno.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <tuple>

namespace gravo {

namespace {

// Gon per radian, as the drawing readings were always computed.
constexpr double GonRadiante = 63.66197724;
constexpr std::int64_t GiroCompleto = 4000000; // 400 gon in ten-thousandths

void Inverti(LineaDisegno& linea) {
    std::swap(linea.inizio, linea.fine);
}

// A line of the drawing with its place among the lines of layer "LN".
struct LineaNumerata {
    std::size_t ordine = 0;
    LineaDisegno linea;
};

// How many lines have an end at a point, and how many of them end, at their other end, where
// no other line does: a station's lines run out to new points, a point sighted from two
// stations has lines back to them.
struct Incidenza {
    int linee = 0;
    int foglie = 0;
    std::size_t primaLinea = 0;
};

using ChiaveIncrocio = std::pair<std::int64_t, std::int64_t>;

ChiaveIncrocio Chiave(PuntoDisegno p) {
    return {p.x, p.y};
}

std::map<ChiaveIncrocio, Incidenza> Incidenze(const std::vector<LineaNumerata>& linee) {
    std::map<ChiaveIncrocio, Incidenza> punti;
    for (const LineaNumerata& l : linee)
        for (const PuntoDisegno p : {l.linea.inizio, l.linea.fine})
            ++punti.try_emplace(Chiave(p), Incidenza{0, 0, l.ordine}).first->second.linee;
    for (const LineaNumerata& l : linee) {
        const ChiaveIncrocio inizio = Chiave(l.linea.inizio), fine = Chiave(l.linea.fine);
        punti[inizio].foglie += punti[fine].linee == 1 ? 1 : 0;
        punti[fine].foglie += punti[inizio].linee == 1 ? 1 : 0;
    }
    return punti;
}

// What the choice of a centre knows besides the lines: the labels and the job's names.
struct ContestoCentri {
    const std::vector<Etichetta>& etichette;
    const SceltaCentri& scelta;

    // The point as the question names it: its label, or its coordinates.
    QString Nome(PuntoDisegno p) const {
        if (const Etichetta* e = EtichettaIn(etichette, p))
            return e->testo.trimmed();
        return QStringLiteral("(x %1, y %2)")
            .arg(InMetri(p.x), 0, 'f', 3)
            .arg(InMetri(p.y), 0, 'f', 3);
    }
    bool Stazione(PuntoDisegno p) const {
        const Etichetta* e = EtichettaIn(etichette, p);
        return e && scelta.stazioni.contains(e->testo.trimmed());
    }
};

PuntoDisegno Punto(const ChiaveIncrocio& chiave) {
    return PuntoDisegno{chiave.first, chiave.second};
}

// The centre of the next star, among the points where two lines or more meet: the one with
// most lines out to points of no other line, then the one named as a station of the job, then
// with most lines, then the one drawn first; points still alike are asked about. nullopt when
// no two lines meet.
std::optional<PuntoDisegno> ProssimoCentro(const std::vector<LineaNumerata>& linee,
                                           const ContestoCentri& contesto) {
    struct Candidato {
        PuntoDisegno punto;
        Incidenza incidenza;
        bool stazione = false;
    };
    const auto rango = [](const Candidato& c) {
        return std::tuple(-c.incidenza.foglie, !c.stazione, -c.incidenza.linee,
                          c.incidenza.primaLinea);
    };
    std::vector<Candidato> candidati;
    for (const auto& [chiave, incidenza] : Incidenze(linee))
        if (incidenza.linee >= 2)
            candidati.push_back({Punto(chiave), incidenza, contesto.Stazione(Punto(chiave))});
    if (candidati.empty())
        return std::nullopt;
    // Stable: among equals the map's order, by coordinates, stays.
    std::stable_sort(candidati.begin(), candidati.end(),
                     [&](const Candidato& a, const Candidato& b) { return rango(a) < rango(b); });
    std::size_t pari = 1;
    while (pari < candidati.size() && rango(candidati[pari]) == rango(candidati.front()))
        ++pari;
    if (pari == 1 || !contesto.scelta.chiedi)
        return candidati.front().punto;
    QStringList nomi;
    for (std::size_t i = 0; i < pari; ++i)
        nomi.append(contesto.Nome(candidati[i].punto));
    for (std::size_t i = 0; i + 1 < pari; ++i)
        if (contesto.scelta.chiedi(nomi, nomi[static_cast<qsizetype>(i)]))
            return candidati[i].punto;
    return candidati[pari - 1].punto;
}

// The lines gathered into stars one centre at a time: a line belongs to a star only through
// the star's centre, so that a point sighted from two stations makes no star of its own.
// Stars come in the order of their first line in the drawing.
std::vector<Stella> FormaStelle(std::vector<LineaNumerata> linee, const ContestoCentri& contesto) {
    std::vector<std::pair<std::size_t, Stella>> stelle;
    while (!linee.empty()) {
        const std::optional<PuntoDisegno> centro = ProssimoCentro(linee, contesto);
        if (!centro) {
            for (const LineaNumerata& l : linee)
                stelle.push_back({l.ordine, Stella{{l.linea}}});
            break;
        }
        Stella stella;
        std::vector<LineaNumerata> resto;
        std::size_t prima = std::numeric_limits<std::size_t>::max();
        for (LineaNumerata& l : linee) {
            if (!(l.linea.inizio == *centro) && !(l.linea.fine == *centro)) {
                resto.push_back(l);
                continue;
            }
            if (!(l.linea.inizio == *centro))
                Inverti(l.linea);
            prima = std::min(prima, l.ordine);
            stella.linee.push_back(l.linea);
        }
        stelle.push_back({prima, std::move(stella)});
        linee = std::move(resto);
    }
    std::stable_sort(stelle.begin(), stelle.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Stella> ordinate;
    for (auto& [ordine, stella] : stelle)
        ordinate.push_back(std::move(stella));
    return ordinate;
}

} // namespace

DisegnoLetture RaccogliStelle(const std::vector<EntitaDxf>& entita, const SceltaCentri& scelta) {
    DisegnoLetture disegno;
    std::vector<LineaNumerata> linee;
    for (const EntitaDxf& e : entita) {
        if (e.layer != QLatin1String(LayerLetture)) {
            continue;
        }
        if (e.tipo == QLatin1String("LINE")) {
            linee.push_back({linee.size(), {e.primo, e.secondo}});
        } else if (e.tipo == QLatin1String("TEXT") && !EtichettaIn(disegno.etichette, e.primo)) {
            disegno.etichette.push_back({e.primo, e.testo.leftJustified(LunghezzaTestoDxf, u' ')});
        }
    }
    disegno.stelle = FormaStelle(std::move(linee), ContestoCentri{disegno.etichette, scelta});
    return disegno;
}

const Etichetta* EtichettaIn(const std::vector<Etichetta>& etichette, PuntoDisegno punto) {
    for (const Etichetta& etichetta : etichette) {
        if (etichetta.posizione == punto) {
            return &etichetta;
        }
    }
    return nullptr;
}

std::optional<ScalaStella> CalcolaScala(PuntoDisegno centro, double xStazione, double yStazione,
                                        double xPF, double yPF) {
    const double dx = InMetri(centro.x) - yPF;
    const double dy = InMetri(centro.y) - xPF;
    if (dx == 0 || dy == 0) {
        return std::nullopt;
    }
    return ScalaStella{(yStazione - yPF) / dx, (xStazione - xPF) / dy};
}

LineaDisegno Riscala(const LineaDisegno& linea, ScalaStella scala, double xStazione,
                     double yStazione) {
    const double dx = InMetri(linea.fine.x - linea.inizio.x);
    const double dy = InMetri(linea.fine.y - linea.inizio.y);
    return {{InDecimillesimi(yStazione), InDecimillesimi(xStazione)},
            {InDecimillesimi(yStazione + dx * scala.x), InDecimillesimi(xStazione + dy * scala.y)}};
}

LetturaPolare LetturaLinea(const LineaDisegno& linea) {
    const double est = InMetri(linea.fine.x - linea.inizio.x);
    const double nord = InMetri(linea.fine.y - linea.inizio.y);
    LetturaPolare lettura;
    if (nord != 0) {
        lettura.azimut = std::atan(est / nord) * GonRadiante;
        if (nord < 0) {
            lettura.azimut += 200;
        } else if (est < 0) {
            lettura.azimut += 400;
        }
    } else {
        lettura.azimut = est > 0 ? 100 : 300;
    }
    lettura.distanza = std::sqrt(est * est + nord * nord);
    return lettura;
}

std::int64_t LetturaCerchio(double azimut, std::int64_t correzione) {
    std::int64_t lettura = InDecimillesimi(azimut) + correzione;
    if (lettura > GiroCompleto) {
        lettura -= GiroCompleto;
    } else if (lettura < 0) {
        lettura += GiroCompleto;
    }
    return lettura;
}

} // namespace gravo
