// The fonts the reports name (Arial, Times New Roman, Courier New) are served by the
// metric-compatible Liberation fonts installed with the program, so that texts keep the widths
// the report layouts were made for.
#pragma once

#include "platform/superficie/carattere.h"

#include <QFont>
#include <QString>

namespace gravo {

// The family that draws a font name; a name without a stand-in is kept (blanks around it
// removed). Letter case is ignored.
QString FamigliaCarattere(const QString& nome);

// The font of a report text with its size in twips (a point is 20 twips), for a painter that
// draws in twips of the page.
QFont FontDaCarattere(const Carattere& carattere);

} // namespace gravo
