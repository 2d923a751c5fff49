#include "schema_dxf_bench.h"

#include "app/core/file_lavoro.h"
#include "app/core/schema_lavoro.h"
#include "app/core/stato_programma.h"
#include "platform/db/db_engine.h"
#include "platform/db/transazione.h"
#include "platform/errore.h"
#include "platform/interazione/interazione.h"
#include "platform/modello_griglia/modello_griglia.h"
#include "platform/testo/file_testo.h"
#include "pregeo/core/area_lavoro.h"
#include "pregeo/core/punti_schizzo.h"
#include "pregeo/core/record_libretto.h"
#include "pregeo/core/schema_rilievo.h"

#include <QFileInfo>
#include <QTextStream>
#include <future>

namespace gravo::bench {

namespace {

// The command's messages on the standard output, which the timing discards.
class InterazioneSilenziosa : public Interazione {
public:
    void messaggio(const QString& testo) override { QTextStream(stdout) << testo << '\n'; }
    bool domanda(const QString&) override { return false; }
    void beep() override {}
    void stato(const QString&) override {}
    void cursoreAttesa() override {}
    void cursoreNormale() override {}
    QString scegliFile(const RichiestaFile&) override { return {}; }
};

// The points grid as the workspace holds it: a header row, then id, east, north, height in
// columns 1 to 4. The bench's own setup, not the command's work: each cell is cut from its
// line as it is, with no list made for the line, and the rows are filled in parts on threads
// of their own (each cell written once, by one thread, into a grid already of its size that no
// view shows).
void RiempiGriglia(ModelloGriglia& griglia, const QString& percorso) {
    const std::vector<RigaTesto> righe = LeggiFileTesto(percorso);
    griglia.setCols(5);
    griglia.setRows(static_cast<int>(righe.size()) + 1);
    const auto riempi = [&righe, &griglia](std::size_t da, std::size_t a) {
        for (std::size_t r = da; r < a; ++r) {
            int c = 1;
            for (const QStringView campo : QStringView(righe[r].testo).tokenize(u'\t')) {
                griglia.setTextMatrix(static_cast<int>(r) + 1, c, campo.toString());
                if (++c > 4)
                    break;
            }
        }
    };
    const std::size_t parti = PartiSchizzo(righe.size());
    std::vector<std::future<void>> riempite;
    for (std::size_t k = 0; k < parti; ++k)
        riempite.push_back(std::async(std::launch::async, riempi, righe.size() * k / parti,
                                      righe.size() * (k + 1) / parti));
    for (auto& riempita : riempite)
        riempita.get();
}

} // namespace

int SchemaDxfBench(const QStringList& argomenti) {
    if (argomenti.size() != 3) {
        QTextStream(stderr) << "uso: gravo-bench schema-dxf LAVORO LIBRETTO PUNTI\n";
        return 2;
    }
    try {
        StatoProgramma stato;
        stato.PercorsoLavoro = argomenti.at(0);
        stato.CartellaLavoro = QFileInfo(argomenti.at(0)).absolutePath();
        stato.NomeLavoro = NomeBaseLavoro(argomenti.at(0));
        stato.Separatori = {u'.', u','};
        if (!QFileInfo::exists(argomenti.at(0))) {
            db::Database nuovo = db::CreateDatabase(argomenti.at(0));
            db::Transazione tabelle(nuovo);
            CreaTabelleBase(nuovo, 0.03f, QStringLiteral("I"));
            tabelle.Commit();
            VerificaDBpregeo8(nuovo);
        }
        stato.DbLavoro.emplace(db::OpenDatabase(argomenti.at(0)));
        // The bench's own setup, not the command's work: the book is read on a thread of its
        // own while the grid is filled.
        auto lettura = std::async(std::launch::async, LeggiFileLibretto, argomenti.at(1));
        ModelloGriglia griglia;
        RiempiGriglia(griglia, argomenti.at(2));
        const LibrettoLetto libretto = lettura.get();
        InterazioneSilenziosa interazione;
        DisegnaSchemaRilievo(stato, libretto.righe, griglia,
                             {QStringLiteral("2000"),
                              {},
                              QStringLiteral("0.4"),
                              QStringLiteral("0.7"),
                              QStringLiteral("3"),
                              QStringLiteral("3")},
                             interazione);
        QTextStream(stdout) << griglia.Rows() - 1 << " punti in "
                            << FileCompagno(argomenti.at(0), QStringLiteral(".dxf")) << '\n';
    } catch (const Errore& errore) {
        QTextStream(stderr) << "Errore " << errore.numero() << ": " << errore.descrizione() << '\n';
        return 1;
    }
    return 0;
}

} // namespace gravo::bench
