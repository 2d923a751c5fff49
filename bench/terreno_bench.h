// The terrain files of genera_terreno.py, read alike by the mesh builder's benchmark and by
// its reference, so that both mesh the same numbers.
#pragma once

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace gravo::bench {

struct TerrenoBench {
    std::vector<std::array<double, 3>> punti;
    std::vector<std::array<double, 6>> linee;
};

// False, with a message on the error stream, when the file cannot be read or a line is not
// a point ("P x y z") or a fixed line ("L x1 y1 z1 x2 y2 z2").
inline bool LeggiTerreno(const std::string& percorso, TerrenoBench& terreno) {
    std::ifstream file(percorso);
    if (!file) {
        std::fprintf(stderr, "impossibile leggere %s\n", percorso.c_str());
        return false;
    }
    std::string riga;
    for (long numero = 1; std::getline(file, riga); ++numero) {
        std::istringstream campi(riga);
        std::string tipo;
        campi >> tipo;
        bool valida = false;
        if (tipo == "P") {
            std::array<double, 3> p{};
            valida = static_cast<bool>(campi >> p[0] >> p[1] >> p[2]);
            terreno.punti.push_back(p);
        } else if (tipo == "L") {
            std::array<double, 6> l{};
            valida = static_cast<bool>(campi >> l[0] >> l[1] >> l[2] >> l[3] >> l[4] >> l[5]);
            terreno.linee.push_back(l);
        }
        if (!valida) {
            std::fprintf(stderr, "%s, riga %ld: non e' un punto ne' una linea\n", percorso.c_str(),
                         numero);
            return false;
        }
    }
    return true;
}

} // namespace gravo::bench
