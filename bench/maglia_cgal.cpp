// gravo-bench-cgal TERRAIN: the reference of `gravo-bench mesh`, a constrained Delaunay
// triangulation of the same points and fixed lines by CGAL, timed in the same way: the
// counts, then "maglia WALL CPU" for the triangulation alone.
#include "terreno_bench.h"

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <utility>

namespace {

using Nucleo = CGAL::Exact_predicates_inexact_constructions_kernel;
using Triangolazione = CGAL::Constrained_Delaunay_triangulation_2<Nucleo>;
using Punto = Nucleo::Point_2;

double SecondiProcessore() {
    timespec adesso{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &adesso);
    return static_cast<double>(adesso.tv_sec) + static_cast<double>(adesso.tv_nsec) * 1e-9;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "uso: gravo-bench-cgal TERRENO\n");
        return 2;
    }
    gravo::bench::TerrenoBench terreno;
    if (!gravo::bench::LeggiTerreno(argv[1], terreno))
        return 1;

    const auto inizio = std::chrono::steady_clock::now();
    const double processoreInizio = SecondiProcessore();
    // The fixed lines' ends are points of the terrain: they join the points and the lines
    // refer to them by number, as the builder finds them.
    std::vector<Punto> punti;
    punti.reserve(terreno.punti.size() + 2 * terreno.linee.size());
    for (const auto& p : terreno.punti)
        punti.emplace_back(p[0], p[1]);
    std::vector<std::pair<std::size_t, std::size_t>> vincoli;
    vincoli.reserve(terreno.linee.size());
    for (const auto& l : terreno.linee) {
        punti.emplace_back(l[0], l[1]);
        punti.emplace_back(l[3], l[4]);
        vincoli.emplace_back(punti.size() - 2, punti.size() - 1);
    }
    Triangolazione triangolazione;
    triangolazione.insert_constraints(punti.begin(), punti.end(), vincoli.begin(), vincoli.end());
    const double processore = SecondiProcessore() - processoreInizio;
    const std::chrono::duration<double> parete = std::chrono::steady_clock::now() - inizio;

    std::size_t vincolati = 0;
    for (auto lato = triangolazione.finite_edges_begin(); lato != triangolazione.finite_edges_end();
         ++lato)
        vincolati += triangolazione.is_constrained(*lato);
    std::printf("%zu punti, %zu lati (%zu vincolati), %zu triangoli\n",
                triangolazione.number_of_vertices(),
                static_cast<std::size_t>(std::distance(triangolazione.finite_edges_begin(),
                                                       triangolazione.finite_edges_end())),
                vincolati, triangolazione.number_of_faces());
    std::printf("maglia %.3f %.3f\n", parete.count(), processore);
    return 0;
}
