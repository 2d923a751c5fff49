#include "compute/core/stelle_disegno.h"

#include <cmath>

namespace gravo {

namespace {

// Gon per radian, as the drawing readings were always computed.
constexpr double GonRadiante = 63.66197724;
constexpr std::int64_t GiroCompleto = 4000000; // 400 gon in ten-thousandths

bool HaEstremo(const LineaDisegno& linea, PuntoDisegno punto) {
    return linea.inizio == punto || linea.fine == punto;
}

// Whether the line meets line 0 of the star at one of its ends.
bool Tocca(const Stella& stella, const LineaDisegno& linea) {
    const LineaDisegno& prima = stella.linee.front();
    return HaEstremo(linea, prima.inizio) || HaEstremo(linea, prima.fine);
}

void Inverti(LineaDisegno& linea) {
    std::swap(linea.inizio, linea.fine);
}

// Every line made to start at the centre, the end that lines 0 and 1 share.
void Orienta(Stella& stella) {
    if (stella.linee.size() < 2) {
        return;
    }
    LineaDisegno& l0 = stella.linee[0];
    LineaDisegno& l1 = stella.linee[1];
    if (l0.inizio == l1.inizio) {
        // both start at the centre already
    } else if (l0.fine == l1.inizio) {
        Inverti(l0);
    } else if (l0.inizio == l1.fine) {
        Inverti(l1);
    } else {
        Inverti(l0);
        Inverti(l1);
    }
    for (size_t i = 2; i < stella.linee.size(); ++i) {
        if (!(stella.linee[i].inizio == l0.inizio)) {
            Inverti(stella.linee[i]);
        }
    }
}

void AggiungiLinea(std::vector<Stella>& stelle, const LineaDisegno& linea) {
    for (Stella& stella : stelle) {
        if (Tocca(stella, linea)) {
            stella.linee.push_back(linea);
            return;
        }
    }
    stelle.push_back(Stella{{linea}});
}

} // namespace

DisegnoLetture RaccogliStelle(const std::vector<EntitaDxf>& entita) {
    DisegnoLetture disegno;
    for (const EntitaDxf& e : entita) {
        if (e.layer != QLatin1String(LayerLetture)) {
            continue;
        }
        if (e.tipo == QLatin1String("LINE")) {
            AggiungiLinea(disegno.stelle, {e.primo, e.secondo});
        } else if (e.tipo == QLatin1String("TEXT") && !EtichettaIn(disegno.etichette, e.primo)) {
            disegno.etichette.push_back({e.primo, e.testo.leftJustified(LunghezzaTestoDxf, u' ')});
        }
    }
    for (Stella& stella : disegno.stelle) {
        Orienta(stella);
    }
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
