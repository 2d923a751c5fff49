#include "curve_bench.h"

#include "platform/errore.h"
#include "platform/interazione/interazione.h"
#include "platform/testo/file_testo.h"
#include "terrain/core/curve_livello.h"
#include "terrain/core/maglia_triangoli.h"
#include "terrain/core/modello_terreno.h"
#include "terreno_bench.h"

#include <QTextStream>
#include <chrono>
#include <ctime>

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

double SecondiProcessore() {
    timespec adesso{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &adesso);
    return static_cast<double>(adesso.tv_sec) + static_cast<double>(adesso.tv_nsec) * 1e-9;
}

} // namespace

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

        const auto inizio = std::chrono::steady_clock::now();
        const double processoreInizio = SecondiProcessore();
        InterazioneMuta muta;
        const EsitoCurve esito = ElaboraCurveLivello(
            triangoli, *equidistanza, PercorsiCurveLivello(argomenti.at(1), argomenti.at(1)),
            muta);
        const double processore = SecondiProcessore() - processoreInizio;
        const std::chrono::duration<double> parete = std::chrono::steady_clock::now() - inizio;

        QTextStream uscita(stdout);
        uscita << triangoli.size() << " triangoli, " << esito.curve << " curve su "
               << esito.livelli << " quote\n";
        uscita << "curve " << QString::number(parete.count(), 'f', 3) << ' '
               << QString::number(processore, 'f', 3) << '\n';
    } catch (const Errore& errore) {
        QTextStream(stderr) << "Errore " << errore.numero() << ": " << errore.descrizione() << '\n';
        return 1;
    }
    return 0;
}

} // namespace gravo::bench
