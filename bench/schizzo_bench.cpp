/*
 * Rebuilds the two workspace grids from what a job has stored, draws the survey sketch from them
 * and prints how many entries were left out. The book's grid and the points' grid are first laid
 * out, then filled from the stored area, and MemorizzaGrafica writes the result. No time is
 * measured here.
 */
#include "schizzo_bench.h"

#include "platform/db/db_engine.h"
#include "platform/errore.h"
#include "platform/modello_griglia/modello_griglia.h"
#include "pregeo/core/area_lavoro.h"
#include "pregeo/core/griglia_libretto.h"
#include "pregeo/core/impostazioni_pregeo8.h"
#include "pregeo/core/memorizza_grafica.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace gravo::bench {

int SchizzoBench(const QStringList& argomenti) {
    if (argomenti.isEmpty() || argomenti.size() > 2) {
        QTextStream(stderr) << "uso: gravo-bench schizzo LAVORO [CARTELLA_SHAPE]\n";
        return 2;
    }
    try {
        db::Database lavoro = db::OpenDatabase(argomenti.at(0));
        // Without a second argument the folder is the job's sibling: /a/b.mdb gives /a/shape.
        const QString shape =
            argomenti.size() == 2
                ? argomenti.at(1)
                : QFileInfo(argomenti.at(0)).dir().filePath(QStringLiteral("shape"));
        QDir().mkpath(shape);
        const std::optional<AreaLavoro> area = LetturaAreaLavoro(lavoro);
        // A job without a stored workspace has nothing to draw from, so it ends with 1 before the
        // grids are made.
        if (!area) {
            QTextStream(stderr) << "il lavoro non ha un'area di lavoro salvata\n";
            return 1;
        }
        // The grids as the workspace window restores them.
        ModelloGriglia libro;
        ModelloGriglia punti;
        ImpostaGrigliaLibretto(libro, 600, {});
        ImpostaGrigliaCoordPreg(punti, 600, {});
        RipristinaGrigliaArea(libro, area->libretto);
        RipristinaGrigliaArea(punti, area->coordinate);
        const EsitoGrafica esito =
            MemorizzaGrafica(lavoro, shape, punti, RigheDelLibretto(libro), 3, u'.');
        const SchemaRisolto& s = esito.schema;
        // Three kinds of entries are summed: 1, 0 and 2 print 3. The sum does not affect the exit
        // code, which depends on `scritta`.
        QTextStream(stdout) << s.fiducialiMancanti.size() + s.collegamentiAlterati.size() +
                                   s.confiniMancanti.size()
                            << '\n';
        return esito.scritta ? 0 : 1;
    } catch (const Errore& errore) {
        QTextStream(stderr) << "Errore " << errore.numero() << ": " << errore.descrizione() << '\n';
        return 1;
    }
}

} // namespace gravo::bench
