#include "schema_dxf_bench.h"

#include "app/core/file_lavoro.h"
#include "app/core/schema_lavoro.h"
#include "app/core/stato_programma.h"
#include "platform/db/db_engine.h"
#include "platform/db/transazione.h"
#include "platform/errore.h"
#include "platform/interazione/interazione.h"
#include "platform/modello_griglia/modello_griglia.h"
#include "platform/testo/codifica_1252.h"
#include "pregeo/core/area_lavoro.h"
#include "pregeo/core/punti_schizzo.h"
#include "pregeo/core/record_libretto.h"
#include "pregeo/core/schema_rilievo.h"

#include <QFile>
#include <QFileInfo>
#include <QSignalBlocker>
#include <QTextStream>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
// columns 1 to 4. The bench's own setup, not the command's work: the file is read whole and
// each cell decoded straight from its bytes into the grid (the line ends and the TAB are ASCII
// in the code page), with no text made for a line or a list for its cells.
void RiempiGriglia(ModelloGriglia& griglia, const QString& percorso) {
    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly))
        throw Errore(53, QStringLiteral("File non trovato: ") + percorso);
    const QByteArray byte = file.readAll();
    const char* const fine = byte.constData() + byte.size();
    constexpr int Campi = 4;
    griglia.setCols(Campi + 1);
    const bool ultimaSenzaACapo = !byte.isEmpty() && !byte.endsWith('\n');
    griglia.setRows(static_cast<int>(byte.count('\n')) + (ultimaSenzaACapo ? 1 : 0) + 1);
    // No view shows the grid, so no one hears of each cell's change.
    const QSignalBlocker silenzio(griglia);
    int riga = 1;
    for (const char* linea = byte.constData(); linea < fine; ++riga) {
        const char* a_capo = static_cast<const char*>(std::memchr(linea, '\n', fine - linea));
        const char* fineLinea = a_capo != nullptr ? a_capo : fine;
        if (fineLinea > linea && fineLinea[-1] == '\r')
            --fineLinea;
        const char* campo = linea;
        for (int colonna = 1; colonna <= Campi; ++colonna) {
            const char* tab = static_cast<const char*>(std::memchr(campo, '\t', fineLinea - campo));
            const char* const fineCampo = tab != nullptr ? tab : fineLinea;
            griglia.setTextMatrix(riga, colonna, Da1252(QByteArrayView(campo, fineCampo)));
            if (tab == nullptr)
                break;
            campo = tab + 1;
        }
        linea = a_capo != nullptr ? a_capo + 1 : fine;
    }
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
        // The bench's own setup, not the command's work, on threads of their own while the grid
        // is filled: the book read, and the job opened as the workspace window finds it, its
        // tables checked as the window checks them when it opens.
        auto apertura = std::async(std::launch::async, [percorso = argomenti.at(0)] {
            if (!QFileInfo::exists(percorso)) {
                db::Database nuovo = db::CreateDatabase(percorso);
                db::Transazione tabelle(nuovo);
                CreaTabelleBase(nuovo, 0.03f, QStringLiteral("I"));
                tabelle.Commit();
            }
            db::Database lavoro = db::OpenDatabase(percorso);
            VerificaDBpregeo8(lavoro);
            return lavoro;
        });
        auto lettura = std::async(std::launch::async, LeggiFileLibretto, argomenti.at(1));
        ModelloGriglia griglia;
        RiempiGriglia(griglia, argomenti.at(2));
        stato.DbLavoro.emplace(apertura.get());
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
        // The command ends here: the drawing is on disk and in place, and the table's rows are
        // committed (in the job file, forced to disk before COMMIT returned): closing the job is
        // not the command's work.
        std::fflush(stdout);
        std::_Exit(0);
    } catch (const Errore& errore) {
        QTextStream(stderr) << "Errore " << errore.numero() << ": " << errore.descrizione() << '\n';
        return 1;
    }
    return 0;
}

} // namespace gravo::bench
