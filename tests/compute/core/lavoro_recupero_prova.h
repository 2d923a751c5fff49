// The job of the drawing-readings tests: one traverse station S between two ground tie-ins and
// an isolated vertex V1 launched from it, all at elevation 0 with instrument and prism at one
// height (horizontal sights). Readings are made from the true positions at nine decimals, so
// the traverse gives the positions back to a micrometre. "Punti_battuti" holds S's own row and
// its reading of P1 with circle reading 12.3456.
#pragma once

#include "support/lavoro_prova.h"
#include "compute/core/poligonale_sintetica.h"

namespace gravo::prova {

struct GeometriaRecupero {
    FuoriCentroVero apertura{{"PF01", 2000.0, 1000.0, 0}, {"T1", 2400.0, 1300.0, 0}};
    FuoriCentroVero chiusura{{"PF02", 2150.0, 1250.0, 0}, {"T2", 1900.0, 1600.0, 0}};
    StazioneVera s{{"S", 2105.0, 1110.0, 0}, 57.0, 1.3};
    StazioneVera v1{{"V1", 2200.0, 1200.0, 0}, 123.0, 1.3};
};

inline QString Preciso(double valore) {
    return QString::number(valore, 'f', 9).left(14);
}

inline double CerchioVero(const StazioneVera& da, const PuntoVero& a) {
    const double lettura = std::fmod(Lettura(da, a), 400.0);
    return lettura < 0 ? lettura + 400 : lettura;
}

// Prism height, distance, zenith angle, circle reading of a horizontal sight.
inline QStringList LettureOrizzontali(const StazioneVera& da, const PuntoVero& a) {
    return {"1.300", Preciso(Orizzontale(da.punto, a)), "100", Preciso(CerchioVero(da, a))};
}

inline void ScriviFuoriCentroEsatto(db::Database& lavoro, int chiave, const FuoriCentroVero& f,
                                    const StazioneVera& s) {
    ScriviFuoriCentro(lavoro, chiave, f.pf.nome, f.trig.nome,
                      {Metri(f.trig.x), Metri(f.pf.x), Metri(f.trig.y), Metri(f.pf.y),
                       Preciso(CerchioVero(s, f.pf)), Preciso(CerchioVero(s, f.trig)),
                       Preciso(Orizzontale(s.punto, f.pf))});
}

inline void ScriviLavoroRecupero(db::Database& lavoro, const GeometriaRecupero& g = {}) {
    ScriviFuoriCentroEsatto(lavoro, 1, g.apertura, g.s);
    ScriviFuoriCentroEsatto(lavoro, 2, g.chiusura, g.s);
    AggiungiStazione(lavoro, "S", {"1.300", "", "", "", "", "", "", "", ""});
    AggiungiVerticeIsolato(lavoro, "S", LettureOrizzontali(g.s, g.v1.punto), "V1", "1.300",
                           LettureOrizzontali(g.v1, g.s.punto));
    AggiungiLettura(lavoro, "S", "", "", {"1.300"});
    AggiungiLettura(lavoro, "S", "P1", "", {"1.300", "118.533", "100", "12.3456"});
}

} // namespace gravo::prova
