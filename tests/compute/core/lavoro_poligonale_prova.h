// The fixture job of the traverse listing: four stations between two ground tie-ins, two
// isolated vertices (the second launched from the first), a benchmark and radiated points, in
// mode "I", as a surveyor's instrument gives them (0.1 mgon, 1 mm). Station 3 is typed in lower
// case in the traverse table, as the readings' keys hold it in upper case.
#pragma once

#include "support/lavoro_prova.h"

namespace gravo::prova {

inline void ScriviLavoroPoligonale(db::Database& lavoro) {
    ScriviFuoriCentro(
        lavoro, 1, "PF01/0010/A123", "T12",
        {"1850.000", "1000.000", "2400.000", "2000.000", "135.5029", "304.3787", "5.193"});
    ScriviFuoriCentro(
        lavoro, 2, "PF02/0010/A123", "T13",
        {"1500.000", "1301.200", "3400.000", "2448.100", "83.4207", "236.6785", "4.887"});
    AggiungiStazione(lavoro, "S1",
                     {"1.550", "", "", "", "", "1.300", "187.786", "99.3042", "333.5984"});
    AggiungiStazione(lavoro, "S2",
                     {"1.480", "1.300", "187.792", "100.8417", "239.1648", "1.300", "180.745",
                      "99.4304", "50.8601"});
    AggiungiStazione(lavoro, "s3",
                     {"1.620", "1.300", "180.754", "100.7477", "366.1996", "1.300", "169.942",
                      "100.4571", "160.5158"});
    AggiungiStazione(lavoro, "S4",
                     {"1.500", "1.300", "169.935", "99.7363", "13.0665", "", "", "", ""});
    AggiungiVerticeIsolato(lavoro, "S2", {"1.300", "117.112", "100.8052", "316.1022"}, "V1",
                           "1.450", {"1.300", "117.104", "99.3764", "88.9938"});
    AggiungiVerticeIsolato(lavoro, "V1", {"1.300", "86.038", "101.2204", "315.5134"}, "V2", "1.520",
                           {"1.300", "86.035", "99.0512", "150.5138"});
    AggiungiLettura(lavoro, "S1", "", "", {"1.550"});
    AggiungiLettura(lavoro, "S1", "CQ1", "*cq 101,234", {"1.300", "15.765", "96.0121", "205.3540"});
    AggiungiLettura(lavoro, "S1", "1", "SPIGOLO FABBRICATO",
                    {"1.300", "45.243", "99.2302", "335.0677"});
    AggiungiLettura(lavoro, "S1", "2", "PF03/0010/A123 verifica",
                    {"1.600", "79.726", "100.5982", "12.6392"});
    AggiungiLettura(lavoro, "S1", "3", "RECINZIONE #", {"1.300", "52.737", "100.3017", "246.2596"});
    AggiungiLettura(lavoro, "S2", "4", QString::fromUtf8("Citt\u00E0 - confine"),
                    {"1.300", "49.674", "99.3327", "41.0655"});
    AggiungiLettura(lavoro, "S3", "5", "PALO ENEL", {"2.000", "38.846", "98.0600", "40.7129"});
    AggiungiLettura(lavoro, "V1", "6", "pf04 punto fiduciale",
                    {"1.300", "53.539", "99.8200", "36.3037"});
    AggiungiLettura(lavoro, "V1", "7", "P F non fiduciale",
                    {"1.300", "41.239", "101.0060", "239.4044"});
    AggiungiLettura(lavoro, "V2", "8", "MURO", {"1.300", "26.862", "101.7068", "316.8651"});
    AggiungiLettura(lavoro, "X9", "9", "di una stazione fuori poligonale",
                    {"1.300", "20.000", "100.0000", "0.0000"});
}

} // namespace gravo::prova
