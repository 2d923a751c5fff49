/*
 * Takes PREGEO's listing into the text box, rebuilds the points grid from that box, and writes the
 * survey sketch from the grid and the book. Each step reads what the one before left in the
 * window, so a new listing reaches the map only after the points are extracted and the sketch is
 * written. ScriviGrafica empties the map but does not fill it again; its caller must load the
 * themes. It also ends its own write failures in the error box, while the other commands rely on
 * the handler put around each button.
 */
#include "pregeo/ui/comandi_elaborazione.h"

#include "app/core/mostra_errore.h"
#include "app/core/stato_programma.h"
#include "map/core/scrittore_shp.h"
#include "map/core/temi_pf.h"
#include "platform/errore.h"
#include "platform/griglia/griglia.h"
#include "platform/interazione/interazione.h"
#include "platform/mappa/mappa.h"
#include "pregeo/core/griglia_libretto.h"
#include "pregeo/core/listato_pregeo.h"
#include "pregeo/core/memorizza_grafica.h"
#include "pregeo/ui/pregeo8.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <functional>

namespace gravo {

namespace {

// Whether the box may take a new listing: always when empty, else when the user says Yes.
bool PuoSostituireElaborazione(const Pregeo8& finestra, Interazione& interazione) {
    // An empty box short-circuits the test, so the user is asked only when there is text to lose.
    return finestra.DatiElab()->toPlainText().isEmpty() ||
           interazione.domanda(QString::fromUtf8(DomandaSostituisciElaborazione));
}

QString Conteggio(qsizetype numero, const char* uno, const char* molti) {
    // Only 1 takes the singular: "1 punto", but "0 punti" and "2 punti".
    return QString::number(numero) + u' ' + QString::fromUtf8(numero == 1 ? uno : molti);
}

// What "Scrivi" wrote, said at its end.
QString TestoGraficaScritta(const EsitoGrafica& esito, const QString& cartella) {
    return QStringLiteral("Grafica memorizzata nella cartella ") +
           QDir::toNativeSeparators(cartella) + QStringLiteral(": ") +
           Conteggio(esito.punti, "punto", "punti") + QStringLiteral(", ") +
           Conteggio(static_cast<qsizetype>(esito.schema.collegamenti.size()),
                     "collegamento tra stazioni", "collegamenti tra stazioni") +
           QStringLiteral(", ") +
           Conteggio(static_cast<qsizetype>(esito.schema.fiduciali.size()),
                     "linea tra punti fiduciali", "linee tra punti fiduciali") +
           QStringLiteral(", ") +
           Conteggio(static_cast<qsizetype>(esito.schema.confini.size()), "confine", "confini") +
           QStringLiteral(" e la cornice.");
}

} // namespace

void ImportaDaFile(Pregeo8& finestra, const StatoProgramma& stato, Interazione& interazione) {
    const QString percorso = interazione.scegliFile({QString::fromUtf8(TitoloFileElaborazione),
                                                     QString::fromUtf8(FiltroFileElaborazione),
                                                     stato.CartellaLavoro, false});
    if (percorso.isEmpty())
        return;
    // Read whole before the box is touched: a file that fails leaves it as it was.
    const QString testo = LeggiFileElaborazione(percorso);
    if (PuoSostituireElaborazione(finestra, interazione))
        finestra.DatiElab()->setPlainText(testo);
}

void ImportaDaAppunti(Pregeo8& finestra, Interazione& interazione) {
    // The clipboard is read after the answer. When it holds no text, Qt returns an empty string,
    // and that becomes the content of the box.
    if (PuoSostituireElaborazione(finestra, interazione))
        finestra.DatiElab()->setPlainText(QGuiApplication::clipboard()->text());
}

void EstraiCoordinate(Pregeo8& finestra, Interazione& interazione) {
    ModelloGriglia& griglia = finestra.CoordPreg()->modello();
    if (GrigliaPuntiOccupata(griglia) &&
        !interazione.domanda(QString::fromUtf8(DomandaSostituisciPunti)))
        return;
    // The points come from the text in the box at this moment, wherever it came from: a file, the
    // clipboard or an archived book.
    MettiPuntiInGriglia(griglia, PuntiDellElaborazione(finestra.DatiElab()->toPlainText()));
}

bool ScriviGrafica(Pregeo8& finestra, StatoProgramma& stato, Interazione& interazione,
                   bool resoconto) {
    const ModelloGriglia& punti = finestra.CoordPreg()->modello();
    // Tested before the map is touched, so a return of false means that the themes on show are
    // still in place.
    if (!GrigliaPuntiOccupata(punti)) {
        if (resoconto)
            interazione.messaggio(QString::fromUtf8(TestoGraficaSenzaPunti));
        return false;
    }
    // The map lets go of the theme files before they are replaced.
    finestra.Map1()->RimuoviTutti();
    // From here on the result is true even when the write fails: the map is already empty, and the
    // caller must load the themes again in either case.
    try {
        const QString cartella = CartellaShape(stato.CartellaProgramma);
        const EsitoGrafica esito = MemorizzaGrafica(
            *stato.DbLavoro, cartella, punti, RigheDelLibretto(finestra.Lavori()->modello()),
            AltezzaTestiMappa(finestra.Testo(Pregeo8::DimensioneTesto)), stato.Separatori.decimale);
        QStringList testi;
        if (resoconto)
            testi.append(esito.scritta ? TestoGraficaScritta(esito, cartella)
                                       : QString::fromUtf8(TestoGraficaSenzaPunti));
        // Entries that could not be drawn are reported even without `resoconto`, so opening an
        // archived book shows them too. The texts are gathered first so that the user gets one
        // message and not two.
        if (const QString mancanti = MessaggioSchemaIncompleto(esito.schema); !mancanti.isEmpty())
            testi.append(mancanti);
        if (!testi.isEmpty())
            interazione.messaggio(testi.join(u'\n'));
    } catch (const std::exception& eccezione) {
        ConcludiConErrore(interazione, ErroreDaEccezione(eccezione));
    }
    return true;
}

void AttivaComandiElaborazione(Pregeo8& finestra, StatoProgramma& stato, Interazione& interazione) {
    // The functions hold references to the window, the state and the interaction, not copies, so
    // the state and the interaction must live as long as the buttons can be pressed.
    const std::pair<const char*, std::function<void()>> comandi[] = {
        {"Elab", [&] { ImportaDaFile(finestra, stato, interazione); }},
        {"Appunti", [&] { ImportaDaAppunti(finestra, interazione); }},
        {"Punti", [&] { EstraiCoordinate(finestra, interazione); }},
        {"Scrivi",
         [&] {
             // On false the map was not emptied, so there is nothing to load again.
             if (ScriviGrafica(finestra, stato, interazione, true))
                 finestra.CaricaTemi();
         }},
    };
    for (const auto& [chiave, comando] : comandi) {
        QAction* pulsante = finestra.Pulsante(QString::fromUtf8(chiave));
        pulsante->setEnabled(true);
        // The command is copied into the handler because the array above ends with this function,
        // while the button may be pressed long after. Naming the window as context ends the
        // connection when the window is destroyed. The catch is needed because Qt does not support
        // exceptions that leave a slot and pass through its event loop.
        QObject::connect(pulsante, &QAction::triggered, &finestra,
                         [&interazione, comando = comando] {
                             try {
                                 comando();
                             } catch (const std::exception& eccezione) {
                                 ConcludiConErrore(interazione, ErroreDaEccezione(eccezione));
                             }
                         });
    }
}

} // namespace gravo
