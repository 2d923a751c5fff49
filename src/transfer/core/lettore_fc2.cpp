/*
 * Supplies the two format-specific parts of a token file: how a height is written and what a
 * measurement token holds. LeggiFC2 bundles AltezzaFC2 and MisuraFC2 in a FormatoGettoni and
 * leaves the walk through the file to LeggiCicloGettoni.
 */
#include "transfer/core/lettore_fc2.h"

#include "platform/errore.h"
#include "platform/interazione/interazione.h"
#include "transfer/core/ciclo_gettoni.h"
#include "transfer/core/errori_importazione.h"

namespace gravo {

namespace {

// Heights come as millimetre digits: 1523 is 1.523, 150 and 15 are .150, the code alone .000.
// A single digit says nothing certain about its place, so it is refused.
QString AltezzaFC2(const Gettone& gettone) {
    QString cifre = gettone.valore();
    if (cifre.isEmpty())
        cifre = QStringLiteral("000");
    else if (cifre.size() == 2)
        cifre += u'0';
    else if (cifre.size() == 1)
        throw Errore(ErroreArgomento, QStringLiteral("l'altezza \"") + cifre +
                                          QStringLiteral("\" ha una sola cifra e non si "
                                                         "può leggere in millimetri"));
    // At least three digits are needed here: left with a negative count returns the whole string,
    // so an unpadded "15" would become "15.15". Padded to "150" it gives ".150".
    return cifre.left(cifre.size() - 3) + QStringLiteral(".") + cifre.right(3);
}

void MisuraFC2(const Gettone& gettone, LetturaStrumento& lettura, Interazione& interazione) {
    // The same columns are cut in two ways before the kind is known: an angle has its point after
    // column 6, a length after column 8. The letter in column 2 then decides which of the two is
    // kept.
    const QString angolo = NumeroGettone(gettone.colonne(4, 6), gettone.colonne(7, 10));
    const QString lunghezza = NumeroGettone(gettone.colonne(4, 8), gettone.colonne(9, 11));
    const QString tipo = gettone.colonne(2, 2);
    if (tipo == QStringLiteral("a"))
        lettura.azimut = angolo;
    else if (tipo == QStringLiteral("b"))
        lettura.zenit = angolo;
    else if (tipo == QStringLiteral("c"))
        lettura.distanza = lunghezza;
    else if (tipo == QStringLiteral("d"))
        lettura.distanzaOrizzontale = lunghezza;
    else
        interazione.beep();
}

} // namespace

void LeggiFC2(const QString& percorso, DestinazioneLetture& destinazione,
              Interazione& interazione) {
    const FormatoGettoni formato{AltezzaFC2,
                                 [&interazione](const Gettone& gettone, LetturaStrumento& lettura) {
                                     // The lambda carries interazione along because the format's
                                     // function receives just the token and the reading, while
                                     // MisuraFC2 needs it for the beep.
                                     MisuraFC2(gettone, lettura, interazione);
                                 }};
    LeggiCicloGettoni(percorso, formato, destinazione);
}

} // namespace gravo
