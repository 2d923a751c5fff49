/*
 * Builds a triangle mesh from a terrain file stage by stage and prints its size, a fingerprint of
 * its edges and the processor time of each stage. The points and fixed lines go in first, then the
 * four building stages run in order on the same mesh object. Counts and fingerprint are taken
 * after the clocks have been read, so they add nothing to the times.
 */
#include "maglia_bench.h"

#include "terrain/core/maglia_triangoli.h"
#include "terreno_bench.h"

#include <QTextStream>
#include <bit>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <vector>

namespace gravo::bench {

namespace {

// Counts the processor time of all threads of the process, so waiting is left out and parallel
// work adds up.
double SecondiProcessore() {
    timespec adesso{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &adesso);
    return static_cast<double>(adesso.tv_sec) + static_cast<double>(adesso.tv_nsec) * 1e-9;
}

// A fingerprint of the edges: every coordinate bit for bit and the state, in order, so that two
// versions of the builder can be shown to give the same mesh.
std::uint64_t Impronta(const std::vector<LatoMaglia>& lati) {
    std::uint64_t h = 1469598103934665603ull;
    // The multiplication after each exclusive-or makes the result depend on the order of the
    // values. The unsigned product wraps on overflow, which is well defined and intended in a hash
    // of this kind.
    auto aggiungi = [&](std::uint64_t valore) { h = (h ^ valore) * 1099511628211ull; };
    for (const LatoMaglia& lato : lati) {
        for (const PosizioneMaglia& e : lato.estremo) {
            // Comparing bits is stricter than comparing numbers: 0.0 and -0.0 are equal as doubles
            // but give different fingerprints.
            aggiungi(std::bit_cast<std::uint64_t>(e.X));
            aggiungi(std::bit_cast<std::uint64_t>(e.Y));
            aggiungi(std::bit_cast<std::uint64_t>(e.Z));
        }
        aggiungi(static_cast<std::uint64_t>(static_cast<std::int64_t>(lato.stato)));
    }
    return h;
}

} // namespace

int MagliaTerreno(const QStringList& argomenti) {
    if (argomenti.size() != 1) {
        QTextStream(stderr) << "uso: gravo-bench mesh TERRENO\n";
        return 2;
    }
    TerrenoBench terreno;
    if (!LeggiTerreno(argomenti.at(0).toStdString(), terreno))
        return 1;

    // The stages one by one, as Costruisci runs them, each timed.
    const auto inizio = std::chrono::steady_clock::now();
    const double processoreInizio = SecondiProcessore();
    std::vector<double> tappe;
    // Stores the time since the start, not the length of the stage. The printing loop takes
    // differences: marks of 0.5 and 0.8 give stages of 0.5 and 0.3.
    auto fineTappa = [&] { tappe.push_back(SecondiProcessore() - processoreInizio); };
    MagliaTriangoli maglia{ParametriMaglia{}};
    for (const auto& p : terreno.punti)
        maglia.AggiungiPunto({p[0], p[1], p[2]});
    for (const auto& l : terreno.linee)
        maglia.AggiungiLineaFissa({l[0], l[1], l[2]}, {l[3], l[4], l[5]});
    // The first mark covers the making of the mesh object and the loading of points and lines.
    fineTappa();
    maglia.CollegaPunti();
    fineTappa();
    maglia.ComponiTriangoli();
    fineTappa();
    const auto incroci = maglia.ControllaIntersezioni();
    fineTappa();
    maglia.EvidenziaSottotriangoli();
    fineTappa();
    const double processore = SecondiProcessore() - processoreInizio;
    const std::chrono::duration<double> parete = std::chrono::steady_clock::now() - inizio;

    int fissi = 0, completi = 0;
    for (const LatoMaglia& lato : maglia.Lati()) {
        // A comparison adds 1 when true and 0 when false, so each sum is a count of edges in that
        // state.
        fissi += lato.stato == StatoLato::Fisso;
        completi += lato.stato == StatoLato::Completo;
    }
    QTextStream uscita(stdout);
    uscita << maglia.Punti().size() << " punti, " << maglia.Lati().size() << " lati (" << fissi
           << " fissi, " << completi << " completi), " << incroci.size()
           << " incroci di linee fisse, impronta " << Qt::hex << Impronta(maglia.Lati()) << Qt::dec
           << '\n';
    // One name for each call of fineTappa, in the same order. A stage added above needs its name
    // here, or the loop reads past the end of the array.
    const char* nomi[] = {"acquisizione", "collegamento", "composizione", "intersezioni",
                          "sottotriangoli"};
    uscita << "tempo di processore per tappa:";
    for (std::size_t t = 0; t < tappe.size(); ++t)
        uscita << ' ' << nomi[t] << ' '
               << QString::number(tappe[t] - (t > 0 ? tappe[t - 1] : 0.0), 'f', 3);
    uscita << '\n';
    uscita << "maglia " << QString::number(parete.count(), 'f', 3) << ' '
           << QString::number(processore, 'f', 3) << '\n';
    return 0;
}

} // namespace gravo::bench
