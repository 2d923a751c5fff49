// The numbers a map shows in its status bar and the standard scales of its scale popup. The
// scale is the width of the extent shown over the width of the control on the screen, both in
// metres (56700 twips to the metre).
#pragma once

#include "platform/modello_mappa/rettangolo.h"

#include <QChar>
#include <QPointF>
#include <QString>
#include <array>

class QLocale;

namespace gravo {

inline constexpr double TwipsPerMetro = 56700;

// The scales the popup offers, in its order.
inline constexpr std::array<int, 7> ScaleStandard = {500, 1000, 2000, 5000, 10000, 25000, 50000};

// Width of the extent in metres over the control's width in metres; 0 for a control of no
// width.
double DenominatoreScala(double larghezzaEstensione, int larghezzaControlloTwips);

// The extent `r` scaled about its centre so that it shows the wanted scale where it shows
// `attuale` now; `r` unchanged when the current scale is not known (0).
Rettangolo EstensionePerScala(Rettangolo r, double voluta, double attuale);

// Panel 2: " Scala 1:" and the denominator rounded to a whole number, thousands grouped as
// Italian writes them (1:2.500) whatever the system's language.
QString TestoScala(double denominatore);
// Panel 1: the vertical coordinate (cadastral X), " ; ", the horizontal one (cadastral Y), each
// with three decimals and the locale's decimal separator, without grouping.
QString TestoPosizione(QPointF puntoMappa, QChar separatoreDecimale);
// Panel 3: the length of the line measured, in metres.
QString TestoDistanza(double metri, QChar separatoreDecimale);
// The popup's caption of a standard scale: " 1:2000 ".
QString VoceScala(int scala);

} // namespace gravo
