/*
 * Times two searches over a fiducial point archive and writes the rows they found to a text file.
 * Both workloads open the archive and prepare their grids before starting the timer, let the
 * search fill a grid, print count and time, and then pass the grid to ScriviRighe, so neither
 * setup nor file writing is timed. The exit code is 0 when the rows file was written, 1 on an
 * error and 2 for unusable arguments.
 */
#include "ricerche_pf_bench.h"

#include "fiducial/core/cerca_pf.h"
#include "fiducial/core/coppie_misurate.h"
#include "fiducial/core/elenco_pf_dati.h"
#include "platform/db/db_engine.h"
#include "platform/errore.h"
#include "platform/modello_griglia/modello_griglia.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QTextStream>

namespace gravo::bench {

namespace {

// Columns `colonne` of the grid's data rows, joined by "|", one row a line.
bool ScriviRighe(const QString& percorso, const ModelloGriglia& griglia, int righe,
                 std::initializer_list<int> colonne) {
    QFile file(percorso);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QTextStream uscita(&file);
    // Row 0 is the grid's header, so data runs from 1 to `righe` inclusive; with no rows found the
    // file is still created, empty.
    for (int r = 1; r <= righe; ++r) {
        QStringList celle;
        for (const int c : colonne)
            celle.append(griglia.TextMatrix(r, c));
        uscita << celle.join(u'|') << '\n';
    }
    // Pushes the buffered text to the file first, so that a failed write shows in the error tested
    // next.
    uscita.flush();
    return file.error() == QFile::NoError;
}

int Fallita(const Errore& errore) {
    QTextStream(stderr) << "Errore " << errore.numero() << ": " << errore.descrizione() << '\n';
    return 1;
}

} // namespace

int CercaPFBench(const QStringList& argomenti) {
    if (argomenti.size() != 5) {
        QTextStream(stderr) << "uso: gravo-bench cerca-pf ARCHIVIO X0 Y0 D RIGHE\n";
        return 2;
    }
    try {
        db::Database archivio = db::OpenDatabase(argomenti.at(0));
        const auto ricerca =
            LeggiRicercaDistanza(argomenti.at(1), argomenti.at(2), argomenti.at(3), {});
        // The texts X0, Y0 and D did not give a search: exit code 2, as for a wrong argument
        // count.
        if (!ricerca)
            return 2;
        ModelloGriglia lavori;
        ImpostaGrigliaLavori(lavori, {});
        QElapsedTimer tempo;
        tempo.start();
        // The C locale keeps the result independent of the machine's regional settings.
        const EsitoRicerca esito =
            CercaPFDistanza(lavori, archivio, *ricerca, QLocale::c(), [] { return true; });
        QTextStream(stdout) << esito.righe << " punti, " << esito.scartati << " scartati, "
                            << tempo.elapsed() << " ms\n";
        return ScriviRighe(argomenti.at(4), lavori, esito.righe, {0, 1, 2}) ? 0 : 1;
    } catch (const Errore& errore) {
        return Fallita(errore);
    }
}

int CoppiePFBench(const QStringList& argomenti) {
    if (argomenti.size() != 2) {
        QTextStream(stderr) << "uso: gravo-bench coppie-pf ARCHIVIO RIGHE\n";
        return 2;
    }
    try {
        db::Database archivio = db::OpenDatabase(argomenti.at(0));
        ModelloGriglia libro;
        libro.setCols(2);
        // One header row, the "0" row and 20 point rows: point i goes to row i + 1, so the last
        // one is row 21.
        libro.setRows(22);
        libro.setTextMatrix(1, 0, QStringLiteral("0"));
        for (int i = 1; i <= 20; ++i) {
            libro.setTextMatrix(i + 1, 0, QStringLiteral("8"));
            // The number is padded to two digits, and 5 and 15 get "B" in place of "0": i = 5
            // gives "PF05/012B/A001|", i = 12 gives "PF12/0120/A001|".
            libro.setTextMatrix(i + 1, 1,
                                QStringLiteral("PF%1/012%2/A001|")
                                    .arg(i, 2, 10, QLatin1Char('0'))
                                    .arg(i % 10 == 5 ? QStringLiteral("B") : QStringLiteral("0")));
        }
        ModelloGriglia flex1;
        ImpostaGrigliaMisurate(flex1, {});
        QElapsedTimer tempo;
        tempo.start();
        // Extracting the points from the book is timed together with the search.
        const PuntiLibretto punti = PuntiFiducialiLibretto(libro);
        const int righe = CercaMisurate(flex1, archivio, punti.punti, QLocale::c());
        QTextStream(stdout) << righe << " distanze, " << tempo.elapsed() << " ms\n";
        return ScriviRighe(argomenti.at(1), flex1, righe, {11}) ? 0 : 1;
    } catch (const Errore& errore) {
        return Fallita(errore);
    }
}

} // namespace gravo::bench
