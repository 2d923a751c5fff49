/*
 * Loads the survey sketch's themes into the map and swaps the background drawing that goes with
 * them. A drawing is tracked only through the path in the caller's `disegno`: an import removes
 * the layers whose file names derive from it, empties it, and sets it again once a new drawing has
 * been added. A shapefile leaves it empty, so later imports do not take that layer away.
 */
#include "pregeo/ui/mappa_libretto.h"

#include "app/core/messaggio_stato.h"
#include "app/core/scegli_file.h"
#include "map/ui/strumenti_mappa.h"
#include "map/ui/temi_mappa.h"
#include "platform/interazione/interazione.h"
#include "platform/mappa/mappa.h"
#include "platform/modello_mappa/sorgente_layer.h"

namespace gravo {

void CaricaTemiLibretto(Mappa& mappa, StrumentiMappa& strumenti, Interazione& interazione,
                        const QString& cartellaShape) {
    const QStringList mancanze = CaricaTemiSchizzo(mappa, cartellaShape);
    strumenti.ImpostaEtichettePremute(true);
    if (!mancanze.isEmpty())
        interazione.messaggio(QStringLiteral("La mappa è incompleta:\n") +
                              mancanze.join(QLatin1Char('\n')));
}

void RimuoviDisegnoSfondo(Mappa& mappa, const QString& disegno) {
    if (disegno.isEmpty())
        return;
    const QString linee = disegno + QString::fromLatin1(SuffissoLineeDisegno);
    const QString testi = disegno + QString::fromLatin1(SuffissoTestiDisegno);
    // Goes from the last layer down: removing layer i moves only the layers after it, which have
    // been looked at already.
    for (int i = mappa.NumeroLayer() - 1; i >= 0; --i) {
        const QString file = mappa.Layer(i)->File();
        if (file == linee || file == testi)
            mappa.RimuoviLayer(i);
    }
}

void ImportaSfondoLibretto(Mappa& mappa, Interazione& interazione, const QString& cartellaLavoro,
                           QString& disegno) {
    // The old drawing goes before the file is asked for, so a cancelled choice leaves the map
    // without one.
    RimuoviDisegnoSfondo(mappa, disegno);
    disegno.clear();
    const QString scelto = ScegliFile(interazione, QString::fromUtf8(TitoloSfondoLibretto),
                                      QString::fromUtf8(FiltroSfondoLibretto), cartellaLavoro);
    if (scelto.isEmpty())
        return;
    QString nota;
    const QString errore = AggiungiSfondo(mappa, scelto, &nota);
    if (!errore.isEmpty()) {
        interazione.messaggio(errore + QStringLiteral("\nLo sfondo non è stato aggiunto."));
        return;
    }
    // Four characters take in the dot: "Pianta.DXF" gives ".dxf", while ".shp" matches neither
    // test.
    const QString estensione = scelto.right(4).toLower();
    if (estensione == QLatin1String(".dxf") || estensione == QLatin1String(".dwg"))
        disegno = scelto;
    if (!nota.isEmpty())
        MessaggioStato(interazione, nota, false);
}

} // namespace gravo
