// The two external commands of the utilities menu: the CAD program and PREGEO, started by the
// command lines of the settings. The program hands them nothing and does not wait for them.
#pragma once

#include <QString>

namespace gravo {

// The number the error box shows when an external command cannot start.
inline constexpr long ErroreComandoEsterno = 53;

// Splits the command line into program and arguments (double quotes group words; no shell
// runs it) and starts it as a process of its own in the program folder. A program named without
// a folder is looked for in the program folder first, then where the system looks for
// programs. Throws Errore when the line is empty or the program cannot start.
void AvviaComandoEsterno(const QString& rigaComando, const QString& cartellaProgramma);

} // namespace gravo
