// The plain text of a drawing's texts as CAD shows them: the special codes of a TEXT ("%%d"
// degrees, "%%p" plus-minus, "%%c" diameter, "%%u" / "%%o" under- and overlining, which the
// map does not draw) and the format codes of an MTEXT taken out.
#pragma once

#include <QString>
#include <QStringList>

namespace gravo {

// A TEXT's value with its "%%" codes turned into their characters (or taken out).
QString TestoSemplice(const QString& testo);

// The lines of an MTEXT's value: broken at "\P" (and "\X"); fonts, heights, colours, widths,
// obliquing, tracking and alignment codes ("\f...;", "\H...;", "\C...;"...) and the braces of
// their groups taken out; "\~" a blank, "\\", "\{", "\}" the character itself, "\U+XXXX" its
// character, a stacked fraction "\S1^2;" as "1/2"; then the "%%" codes of a TEXT.
QStringList RigheMText(const QString& testo);

} // namespace gravo
