// The file chooser's filter, written by the program as pairs "Descrizione (*.est)|*.est|...",
// turned into the list of name filters that Qt's dialog takes.
#pragma once

#include <QString>
#include <QStringList>

namespace gravo {

// One entry a pair, "Descrizione (*.est *.alt)": the pair's patterns (separated by ";" in the
// program's text) become the parenthesis at the end, the one Qt reads its patterns from. A
// description that already ends with the same patterns, in any letter case, is kept as it is.
// An incomplete last pair and a pair without patterns are left out.
QStringList FiltriDialogo(const QString& filtro);

} // namespace gravo
