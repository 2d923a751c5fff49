/*
 * Prints two kinds of listing as plain lines: a field book rebuilt from a job's readings, and the
 * books held in an archive. Both commands gather their lines in a list first and pass it to
 * ScriviLinee, so an Errore thrown while reading leaves the standard output empty.
 */
#include "libretto_bench.h"

#include "platform/db/db_engine.h"
#include "platform/errore.h"
#include "pregeo/core/archivio_pregeo.h"
#include "pregeo/core/libretto_da_letture.h"

#include <QFile>
#include <QTextStream>

namespace gravo::bench {

namespace {

// Returns the exit code as well, so a catch block can report and leave in one statement.
int ScriviErrore(const gravo::Errore& errore) {
    QTextStream(stderr) << "Errore " << errore.numero() << ": " << errore.descrizione() << '\n';
    return 1;
}

// The lines written to the standard output at once.
bool ScriviLinee(const QStringList& linee) {
    QByteArray testo;
    for (const QString& linea : linee) {
        testo += linea.toUtf8();
        testo += '\n';
    }
    QFile uscita;
    // The size compared is that of the UTF-8 bytes, not of the characters. The flush counts too,
    // since buffered data can still fail to go out. An empty list writes nothing and succeeds.
    return uscita.open(stdout, QIODevice::WriteOnly) && uscita.write(testo) == testo.size() &&
           uscita.flush();
}

} // namespace

int LibrettoBench(const QStringList& argomenti) {
    if (argomenti.size() != 1) {
        QTextStream(stderr) << "uso: gravo-bench libretto LAVORO\n";
        return 2;
    }
    try {
        const db::Database lavoro = db::OpenDatabase(argomenti.at(0));
        const LibrettoDaLetture libretto = CostruisciLibrettoDaLetture(lavoro, QStringLiteral("I"));
        QStringList linee;
        linee.reserve(static_cast<qsizetype>(libretto.righe.size()));
        for (const RigaLibretto& riga : libretto.righe)
            linee.append(LineaRecord(riga));
        return ScriviLinee(linee) ? 0 : 1;
    } catch (const gravo::Errore& errore) {
        return ScriviErrore(errore);
    }
}

int ElencoLibrettiBench(const QStringList& argomenti) {
    if (argomenti.size() != 1) {
        QTextStream(stderr) << "uso: gravo-bench elenco-libretti ARCHIVIO\n";
        return 2;
    }
    try {
        const std::vector<VoceArchivio> voci = LeggiLibretti(argomenti.at(0));
        QStringList linee;
        // An empty field still keeps its separator, so a line has seven fields and a reader can
        // find them by position.
        for (const VoceArchivio& v : voci)
            linee.append(QStringList{QString::number(v.id), v.protocollo, v.anno, v.codice,
                                     v.foglio, v.tecnico, v.stato}
                             .join(QLatin1Char('|')));
        return ScriviLinee(linee) ? 0 : 1;
    } catch (const gravo::Errore& errore) {
        return ScriviErrore(errore);
    }
}

} // namespace gravo::bench
