/*
 * Runs operations that rewrite a whole job file and prints the job's size before and after with
 * the milliseconds spent. Four of the workloads pass their operation to SulLavoro, which takes the
 * exclusive hold, runs it, releases the hold and then reports. ConvertiBench instead fills a
 * program state by hand, because the conversion works on that state, and can end the process from
 * inside the conversion's step callback. Exit codes are 0 for done, 1 for a refused hold or a
 * failure, 2 for wrong arguments.
 */
#include "manutenzione_bench.h"

#include "app/core/conversione_lavoro.h"
#include "app/core/copia_file.h"
#include "app/core/file_lavoro.h"
#include "app/core/parametri_programma.h"
#include "app/core/stato_programma.h"
#include "platform/db/db_engine.h"
#include "platform/db/esclusiva_lavoro.h"
#include "platform/db/riscrittura_lavoro.h"
#include "platform/errore.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <cstdlib>
#include <functional>
#include <iostream>

namespace gravo::bench {

namespace {

// Holds the job as the command does, then runs `lavoro` on it; the time and the sizes printed.
int SulLavoro(const QString& percorso, const std::function<void(db::EsclusivaLavoro&)>& lavoro) {
    try {
        // Read before the work, since the operation changes the file under this same path; the
        // later size comes from a new QFileInfo, which asks the file system again.
        const qint64 prima = QFileInfo(percorso).size();
        QElapsedTimer tempo;
        // Started before the hold is requested, so taking and releasing it count in the printed
        // time.
        tempo.start();
        db::EsclusivaLavoro esclusiva(percorso);
        if (!esclusiva.Presa()) {
            QTextStream(stderr) << esclusiva.TestoRifiuto(QStringLiteral("scritto")) << '\n';
            return 1;
        }
        lavoro(esclusiva);
        // Released before the report, so that the release falls inside the measured time.
        esclusiva.Rilascia();
        QTextStream(stdout) << "lavoro da " << prima << " a " << QFileInfo(percorso).size()
                            << " byte in " << tempo.elapsed() << " ms\n";
    } catch (const Errore& errore) {
        QTextStream(stderr) << "Errore " << errore.numero() << ": " << errore.descrizione() << '\n';
        return 1;
    }
    return 0;
}

} // namespace

int CompattaBench(const QStringList& argomenti) {
    if (argomenti.size() != 1) {
        QTextStream(stderr) << "uso: gravo-bench compatta LAVORO\n";
        return 2;
    }
    return SulLavoro(argomenti.at(0), [&](db::EsclusivaLavoro& esclusiva) {
        db::CompattaLavoro(esclusiva, FileCopiaRiserva(argomenti.at(0)));
    });
}

int RiparaBench(const QStringList& argomenti) {
    if (argomenti.size() != 1) {
        QTextStream(stderr) << "uso: gravo-bench ripara LAVORO\n";
        return 2;
    }
    return SulLavoro(argomenti.at(0), [&](db::EsclusivaLavoro& esclusiva) {
        db::RiparaLavoro(esclusiva, FileCopiaRiserva(argomenti.at(0)));
    });
}

int RicostruisciBench(const QStringList& argomenti) {
    if (argomenti.size() != 2) {
        QTextStream(stderr) << "uso: gravo-bench ricostruisci LAVORO NUOVO\n";
        return 2;
    }
    // The sizes printed are those of LAVORO, the path given to SulLavoro; the size of NUOVO is not
    // reported.
    return SulLavoro(argomenti.at(0), [&](db::EsclusivaLavoro& esclusiva) {
        db::RepairDatabase(esclusiva, argomenti.at(1));
    });
}

int ConvertiBench(const QStringList& argomenti) {
    // True for exactly two arguments with this spelling of the second; another second argument
    // leaves it false and ends in the usage message.
    const bool aParte = argomenti.size() == 2 && argomenti.at(1) == QLatin1String("--a-parte");
    if (argomenti.size() != 1 && !aParte) {
        QTextStream(stderr) << "uso: gravo-bench converti LAVORO [--a-parte]\n";
        return 2;
    }
    const QString& percorso = argomenti.at(0);
    try {
        const qint64 prima = QFileInfo(percorso).size();
        QElapsedTimer tempo;
        tempo.start();
        StatoProgramma stato;
        InizializzaStato(stato);
        stato.PercorsoLavoro = percorso;
        stato.CartellaLavoro = QFileInfo(percorso).absolutePath();
        // The hold is requested as shared, unlike SulLavoro's exclusive one, and before the
        // database is opened.
        stato.PresaLavoro = BloccoFile(percorso, BloccoFile::Modo::Condiviso);
        stato.DbLavoro = db::OpenDatabase(percorso);
        // Called from two places, the callback below and the normal end, so both ways of
        // converting print the same line.
        const auto fine = [&] {
            QTextStream(stdout) << "lavoro da " << prima << " a " << QFileInfo(percorso).size()
                                << " byte in " << tempo.elapsed() << " ms\n";
        };
        // The rebuild as it replaced the job by renames: once the new file is filled and
        // checked, the job becomes the backup and the new file takes its name; the process
        // ends there, as the command's work is done.
        const PassoConversione rinomine = [&](FaseConversione fase) {
            // The callback ignores the other phases: the job keeps its name until the new rows are
            // verified.
            if (fase != FaseConversione::RigheVerificate)
                return;
            // The order matters: QFile::rename does not overwrite, so the job must leave its name
            // before the new file can take it. For the same reason a backup already present makes
            // the first rename fail, and the second is then not tried.
            if (!QFile::rename(percorso, PercorsoBackup(percorso)) ||
                !QFile::rename(PercorsoProvvisorio(percorso), percorso))
                std::_Exit(1);
            fine();
            // std::_Exit flushes no streams and runs no destructors, so pending output has to go
            // out first.
            std::cout.flush();
            std::_Exit(0);
        };
        ConvertiLavoro(stato, aParte ? rinomine : PassoConversione{});
        // Closed before the report, so the time includes the closing and the size is read after
        // it.
        stato.DbLavoro.reset();
        fine();
    } catch (const Errore& errore) {
        QTextStream(stderr) << "Errore " << errore.numero() << ": " << errore.descrizione() << '\n';
        return 1;
    }
    return 0;
}

int DuplicaBench(const QStringList& argomenti) {
    if (argomenti.size() != 2) {
        QTextStream(stderr) << "uso: gravo-bench duplica SORGENTE LAVORO\n";
        return 2;
    }
    // The hold and the printed sizes concern the destination: its old content before, the
    // duplicate after.
    const QString destinazione = argomenti.at(1);
    return SulLavoro(destinazione, [&](db::EsclusivaLavoro& esclusiva) {
        CopiaFileLavoro(argomenti.at(0), destinazione, FileDelLavoro(destinazione), esclusiva);
    });
}

} // namespace gravo::bench
