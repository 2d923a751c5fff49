#include "compute/core/listato_poligonale.h"

#include "app/core/file_lavoro_altrui.h"
#include "app/core/messaggio_stato.h"
#include "app/core/mostra_errore.h"
#include "app/core/stato_programma.h"
#include "compute/core/calcola_poligonale.h"
#include "compute/core/listato_risultati.h"
#include "compute/core/punti_battuti.h"
#include "compute/core/testi_poligonale.h"
#include "platform/errore.h"
#include "platform/file/cartella_comando.h"
#include "platform/file/scrittura_file.h"

#include <QDir>
#include <QFileInfo>

namespace gravo {

namespace {

namespace T = testi_poligonale;

// Whether the computation found a traverse to compute.
bool CalcolaNelListato(const StatoProgramma& stato, Interazione& interazione,
                       ListatoRisultati& listato) {
    const ContestoCalcolo contesto{*stato.DbLavoro,           stato.ModoCalcolo, stato.Tolleranza,
                                   stato.Separatori.decimale, interazione,       &listato};
    MessaggioStato(interazione, QString::fromUtf8(T::StatoElaborazione), false);
    const auto poligonale = CalcolaPoligonale(contesto);
    if (poligonale) {
        MessaggioStato(interazione, QString::fromUtf8(T::StatoPuntiBattuti), false);
        ElencoPuntiBattuti(*poligonale, contesto,
                           QDir(stato.CartellaProgramma).filePath(QStringLiteral("PUNTI")));
    }
    listato.rigaVuota();
    listato.rigaVuota();
    return poligonale.has_value();
}

} // namespace

QString PercorsoListato(const StatoProgramma& stato) {
    return QDir(stato.CartellaLavoro).filePath(stato.NomeLavoro + QStringLiteral(".out"));
}

std::optional<QString> ScriviListato(const StatoProgramma& stato, Interazione& interazione,
                                     const CalcoloListato& calcolo) {
    Q_ASSERT(stato.DbLavoro.has_value());
    try {
        VerificaFileDelLavoro(stato.PercorsoLavoro);
        const QString percorso = PercorsoListato(stato);
        // The computation writes into a folder of the command's own: it stops at the user's
        // messages and may fail or be cut short anywhere, and nothing of it may stand in the
        // job's folder meanwhile. The listing takes its place there once the computation is
        // over, whole, in one short write.
        const CartellaComando cartella;
        const QString provvisorio = cartella.file(QFileInfo(percorso).fileName());
        bool calcolata = false;
        std::optional<Errore> guasto;
        {
            ListatoRisultati listato(provvisorio);
            try {
                calcolata = calcolo(stato, interazione, listato);
            } catch (const Errore& errore) {
                guasto = errore;
            }
            // What was written stays, so that the file never holds an earlier run's result; its
            // last line says it is incomplete, so no export or drawing is made from it.
            if (guasto) {
                listato.riga(QString::fromLatin1(SegnoCalcoloInterrotto) + u' ' +
                             guasto->descrizione() + QStringLiteral(" ***"));
            }
            listato.conferma();
        }
        CopiaFileControllata(provvisorio, percorso);
        if (guasto) {
            throw *guasto;
        }
        MessaggioStato(interazione, QString(), false);
        if (!calcolata) {
            return std::nullopt;
        }
        return percorso;
    } catch (const Errore& errore) {
        MessaggioStato(interazione, QString(), false);
        MostraErrore(interazione, errore);
        return std::nullopt;
    }
}

std::optional<QString> ScriviListatoPoligonale(const StatoProgramma& stato,
                                               Interazione& interazione) {
    return ScriviListato(stato, interazione, CalcolaNelListato);
}

} // namespace gravo
