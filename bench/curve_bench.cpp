/*
 * Exercises the terrain code on triangles: the overlap check on generated strips, the making of
 * triangles from a terrain file, and the contour lines. ModelloCurve writes its triangle keys one
 * to a line, in the form that CurveLivelloBench reads back, so for a given terrain the first has
 * to run before the second. Vertices are handled as text keys from ChiaveVertice, and edges and
 * triangles as keys joined in sorted order. Exit code 2 stands for wrong arguments and 1 for a
 * failed run.
 */
#include "curve_bench.h"

#include "platform/errore.h"
#include "platform/interazione/interazione.h"
#include "platform/testo/file_testo.h"
#include "terrain/core/curve_livello.h"
#include "terrain/core/maglia_triangoli.h"
#include "terrain/core/modello_terreno.h"
#include "terrain/core/sovrapposizioni_triangoli.h"
#include "terreno_bench.h"

#include <QTextStream>
#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>
#include <vector>

namespace gravo::bench {

namespace {

// No user is there: nothing is shown, nothing asked.
class InterazioneMuta : public Interazione {
public:
    void messaggio(const QString&) override {}
    bool domanda(const QString&) override { return false; }
    void beep() override {}
    void stato(const QString&) override {}
    void cursoreAttesa() override {}
    void cursoreNormale() override {}
    QString scegliFile(const RichiestaFile&) override { return {}; }
};

// Processor time used by the whole process, with all its threads, as seconds: 2 s and 500000000 ns
// give 2.5. Callers subtract two readings to get the cost of a piece of work.
double SecondiProcessore() {
    timespec adesso{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &adesso);
    return static_cast<double>(adesso.tv_sec) + static_cast<double>(adesso.tv_nsec) * 1e-9;
}

// A strip of `quadrati` squares of 1 m, each halved by a diagonal, as the model's keys.
std::vector<QString> Striscia(int quadrati, bool nordSud) {
    // Swapping the two offsets turns the strip without changing its shape. For lungo 3 and largo 1
    // the vertex is (1500003, 5000001) east-west and (1500001, 5000003) north-south.
    const auto vertice = [nordSud](int lungo, int largo) {
        const double x = 1500000.0 + (nordSud ? largo : lungo);
        const double y = 5000000.0 + (nordSud ? lungo : largo);
        return ChiaveVertice(x, y, 100.0);
    };
    // The three keys are sorted before they are joined, so a triangle has the same key whichever
    // vertex is named first.
    const auto triangolo = [](QString a, QString b, QString c) {
        std::array<QString, 3> k{std::move(a), std::move(b), std::move(c)};
        std::sort(k.begin(), k.end());
        return k[0] + k[1] + k[2];
    };
    std::vector<QString> triangoli;
    triangoli.reserve(static_cast<std::size_t>(quadrati) * 2);
    for (int i = 0; i < quadrati; ++i) {
        // Both triangles of a square use the diagonal from (i, 0) to (i + 1, 1), and the next
        // square starts on the side where this one ends. The triangles touch but do not overlap,
        // which is why a found pair counts as a failure.
        triangoli.push_back(triangolo(vertice(i, 0), vertice(i + 1, 0), vertice(i + 1, 1)));
        triangoli.push_back(triangolo(vertice(i, 0), vertice(i + 1, 1), vertice(i, 1)));
    }
    return triangoli;
}

double SecondiSovrapposizioni(const std::vector<QString>& triangoli) {
    const auto inizio = std::chrono::steady_clock::now();
    const auto coppie = TrovaSovrapposizioni(triangoli);
    const double secondi =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
    // A measured time cannot be negative on a steady clock, so -1 is free to mean that an overlap
    // was found.
    return coppie.empty() ? secondi : -1.0;
}

} // namespace

int SovrapposizioniBench(const QStringList& argomenti) {
    bool numero = false;
    // With a wrong number of arguments numero stays false, so the one test below covers that case,
    // text that is no number, and values under 1.
    const int quadrati = argomenti.size() == 1 ? argomenti.at(0).toInt(&numero) : 0;
    QTextStream uscita(stdout);
    if (!numero || quadrati < 1) {
        QTextStream(stderr) << "uso: gravo-bench overlap QUADRATI\n";
        return 2;
    }
    // The strip is built as the argument, before the clock inside the called function starts, so
    // its making is not timed.
    const double estOvest = SecondiSovrapposizioni(Striscia(quadrati, false));
    const double nordSud = SecondiSovrapposizioni(Striscia(quadrati, true));
    uscita << "sovrapposizioni-est-ovest " << estOvest << '\n'
           << "sovrapposizioni-nord-sud " << nordSud << '\n';
    // This has to come before the ratio: a north-south result of -1 would otherwise pass as a very
    // short time.
    if (estOvest < 0 || nordSud < 0) {
        QTextStream(stderr) << "la striscia ha triangoli sovrapposti\n";
        return 1;
    }
    // With 0.10 s east-west, the north-south strip may take up to 0.20 s.
    return nordSud <= 2 * estOvest ? 0 : 1;
}

int ModelloCurve(const QStringList& argomenti) {
    if (argomenti.size() != 2) {
        QTextStream(stderr) << "uso: gravo-bench contour-model TERRENO TRIANG\n";
        return 2;
    }
    TerrenoBench terreno;
    if (!LeggiTerreno(argomenti.at(0).toStdString(), terreno))
        return 1;
    MagliaTriangoli maglia{ParametriMaglia{}};
    for (const auto& p : terreno.punti)
        maglia.AggiungiPunto({p[0], p[1], p[2]});
    for (const auto& l : terreno.linee)
        maglia.AggiungiLineaFissa({l[0], l[1], l[2]}, {l[3], l[4], l[5]});
    maglia.Costruisci();
    try {
        std::vector<QString> lati;
        for (const LatoMaglia& lato : maglia.Lati()) {
            const auto& [a, b] = lato.estremo;
            const QString ka = ChiaveVertice(a.X, a.Y, a.Z);
            const QString kb = ChiaveVertice(b.X, b.Y, b.Z);
            // The smaller key goes first, so an edge has one spelling whichever of its ends the
            // mesh lists first.
            lati.push_back(ka < kb ? ka + kb : kb + ka);
        }
        InterazioneMuta muta;
        const std::vector<QString> triangoli = CercaTriangoli(lati, muta);
        ScriviFileTesto(argomenti.at(1), QStringList(triangoli.begin(), triangoli.end()));
        QTextStream(stdout) << lati.size() << " lati, " << triangoli.size() << " triangoli\n";
    } catch (const Errore& errore) {
        QTextStream(stderr) << "Errore " << errore.numero() << ": " << errore.descrizione() << '\n';
        return 1;
    }
    return 0;
}

int CurveLivelloBench(const QStringList& argomenti) {
    // A wrong argument count gives an empty value just as an unreadable interval does, so both end
    // in the usage line.
    const std::optional<Equidistanza> equidistanza =
        argomenti.size() == 3 ? LeggiEquidistanza(argomenti.at(2)) : std::nullopt;
    if (!equidistanza) {
        QTextStream(stderr) << "uso: gravo-bench contour TRIANG CARTELLA EQUIDISTANZA\n";
        return 2;
    }
    try {
        std::vector<QString> triangoli;
        for (RigaTesto& riga : LeggiFileTesto(argomenti.at(0)))
            triangoli.push_back(std::move(riga.testo));

        // Both clocks start once the triangles are in memory and are read again before anything is
        // printed, so neither reading the keys nor the output counts.
        const auto inizio = std::chrono::steady_clock::now();
        const double processoreInizio = SecondiProcessore();
        InterazioneMuta muta;
        const EsitoCurve esito = ElaboraCurveLivello(
            triangoli, *equidistanza, PercorsiCurveLivello(argomenti.at(1), argomenti.at(1)), muta);
        const double processore = SecondiProcessore() - processoreInizio;
        const std::chrono::duration<double> parete = std::chrono::steady_clock::now() - inizio;

        QTextStream uscita(stdout);
        uscita << triangoli.size() << " triangoli, " << esito.curve << " curve su " << esito.livelli
               << " quote\n";
        // Wall seconds come first, then processor seconds. A second figure above the first means
        // that several threads worked at once.
        uscita << "curve " << QString::number(parete.count(), 'f', 3) << ' '
               << QString::number(processore, 'f', 3) << '\n';
    } catch (const Errore& errore) {
        QTextStream(stderr) << "Errore " << errore.numero() << ": " << errore.descrizione() << '\n';
        return 1;
    }
    return 0;
}

} // namespace gravo::bench
