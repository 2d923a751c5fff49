/*
 * Pure functions that derive the scale denominator from extent and control width, resize an extent
 * by the ratio of two denominators, and word the captions.
 */
#include "map/core/scala_mappa.h"

#include "platform/testo/numeri_runtime.h"

#include <QLocale>
#include <cmath>

namespace gravo {

double DenominatoreScala(double larghezzaEstensione, int larghezzaControlloTwips) {
    if (larghezzaControlloTwips <= 0)
        return 0;
    // TwipsPerMetro is a double, so nothing truncates: 11340 twips give 0.2 m, and a 2000 m extent
    // gives 10000.
    return larghezzaEstensione / (larghezzaControlloTwips / TwipsPerMetro);
}

Rettangolo EstensionePerScala(Rettangolo r, double voluta, double attuale) {
    // From 1:1000 to 1:2000 the factor is 2; the guard also avoids dividing by zero.
    if (attuale > 0)
        r.ScalaRettangolo(voluta / attuale);
    return r;
}

QString TestoScala(double denominatore) {
    QLocale raggruppato(QLocale::Italian, QLocale::Italy);
    raggruppato.setNumberOptions(raggruppato.numberOptions() & ~QLocale::OmitGroupSeparator);
    return QStringLiteral(" Scala 1:") +
           raggruppato.toString(static_cast<qlonglong>(std::llround(denominatore)));
}

QString TestoPosizione(QPointF puntoMappa, QChar separatoreDecimale) {
    const QString figura = QStringLiteral("###.##0");
    return Format(puntoMappa.y(), figura, separatoreDecimale) + QStringLiteral(" ; ") +
           Format(puntoMappa.x(), figura, separatoreDecimale);
}

QString TestoDistanza(double metri, QChar separatoreDecimale) {
    return QStringLiteral("  Distanza (m) = ") +
           Format(metri, QStringLiteral("#######.##0"), separatoreDecimale);
}

QString VoceScala(int scala) {
    // A plain %1 ignores the locale, so 2000 stays ungrouped, unlike in TestoScala.
    return QStringLiteral(" 1:%1 ").arg(scala);
}

} // namespace gravo
