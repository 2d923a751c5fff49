// A job for the unoriented traverse made from a known geometry: the true positions come first,
// every station with a circle orientation of its own, and the readings are computed from them
// (see poligonale_sintetica.h). The surveyor gives S2's circle correction and S3's known
// coordinates in their station rows; V1 hangs from S2 and V2 from V1; the benchmark is read from
// S1; radiated points from S1, S3 and V1.
#pragma once

#include "compute/core/poligonale_sintetica.h"

namespace gravo::prova {

struct ScenaNonOrientata {
    std::vector<StazioneVera> stazioni{{{"S1", 5000.0, 2000.0, 50.0}, 37.1234, 1.55},
                                       {{"S2", 5120.4, 2146.8, 52.3}, 301.87, 1.48},
                                       {{"S3", 5205.6, 2310.2, 54.1}, 150.5, 1.62},
                                       {{"S4", 5298.75, 2452.33, 53.2}, 250.0, 1.50}};
    std::vector<StazioneVera> isolati{{{"V1", 5180.0, 2050.0, 51.0}, 45.0, 1.45},
                                      {{"V2", 5250.0, 2000.0, 49.5}, 10.0, 1.52}};
    PuntoVero caposaldo{"CQ1", 5010.0, 1990.0, 51.234};
    PuntoVero spigolo{"1", 5030.5, 2040.1, 50.8};
    PuntoVero fiduciale{"2", 5230.0, 2280.0, 54.9};
    PuntoVero muro{"3", 5195.5, 2101.25, 51.3};
};

// The stations of "Poligonale" from their true positions; no tie-ins.
inline void ScriviStazioniVere(db::Database& lavoro, const std::vector<StazioneVera>& stazioni,
                               bool modoI) {
    const double prisma = 1.3;
    const QStringList vuote{"", "", "", ""};
    for (size_t i = 0; i < stazioni.size(); ++i) {
        QStringList numeri{Metri(stazioni[i].altezza)};
        numeri += i > 0 ? Letture(stazioni[i], stazioni[i - 1].punto, prisma, modoI) : vuote;
        numeri += i + 1 < stazioni.size()
                      ? Letture(stazioni[i], stazioni[i + 1].punto, prisma, modoI)
                      : vuote;
        AggiungiStazione(lavoro, stazioni[i].punto.nome, numeri);
    }
}

inline void ScriviLavoroNonOrientato(db::Database& lavoro, const ScenaNonOrientata& s, bool modoI) {
    ScriviStazioniVere(lavoro, s.stazioni, modoI);
    const StazioneVera &s1 = s.stazioni[0], &s2 = s.stazioni[1], &s3 = s.stazioni[2];
    const StazioneVera &v1 = s.isolati[0], &v2 = s.isolati[1];
    AggiungiVerticeIsolato(lavoro, "S2", Letture(s2, v1.punto, 1.3, modoI), "V1", Metri(v1.altezza),
                           Letture(v1, s2.punto, 1.3, modoI));
    AggiungiVerticeIsolato(lavoro, "V1", Letture(v1, v2.punto, 1.3, modoI), "V2", Metri(v2.altezza),
                           Letture(v2, v1.punto, 1.3, modoI));
    // Station rows: instrument height, known X, known Y, circle correction.
    AggiungiLettura(lavoro, "S1", "", "", {Metri(s1.altezza)});
    AggiungiLettura(lavoro, "S1", "CQ1", "*cq 51,234", Letture(s1, s.caposaldo, 1.3, modoI));
    AggiungiLettura(lavoro, "S1", "1", "SPIGOLO", Letture(s1, s.spigolo, 1.3, modoI));
    AggiungiLettura(lavoro, "S2", "", "", {Metri(s2.altezza), "", "", Angolo(s2.orientamento)});
    AggiungiLettura(lavoro, "S3", "", "",
                    {Metri(s3.altezza), Metri(s3.punto.x), Metri(s3.punto.y), ""});
    AggiungiLettura(lavoro, "S3", "2", "PF05/0020/B999", Letture(s3, s.fiduciale, 1.6, modoI));
    AggiungiLettura(lavoro, "V1", "3", "MURO", Letture(v1, s.muro, 1.3, modoI));
}

} // namespace gravo::prova
