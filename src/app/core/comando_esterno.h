// The two external commands of the utilities menu: the CAD program and PREGEO, started by the
// command lines of the settings. The program hands them nothing and does not wait for them.
#pragma once

#include <QString>

namespace gravo {

// The number the error box shows when an external command cannot start.
inline constexpr long ErroreComandoEsterno = 53;

// The settings that hold the two command lines, as the settings dialog captions them.
inline constexpr auto ImpostazioneComandoPregeo = "Attivazione PREGEO";
inline constexpr auto ImpostazioneComandoCad = "Attivazione CAD";

// The command lines a first start takes. The program's old defaults are Windows paths, which
// name nothing on other systems: there the user sets the commands first.
#ifdef Q_OS_WIN
inline constexpr auto ComandoPregeoPredefinito = "PREGEO.PIF";
inline constexpr auto ComandoCadPredefinito = "C:\\ACLTWIN\\ACLT.EXE";
inline constexpr auto FiltroProgrammi = "Programmi (*.EXE)|*.exe";
#else
inline constexpr auto ComandoPregeoPredefinito = "";
inline constexpr auto ComandoCadPredefinito = "";
// Programs carry no extension here: every file is listed and the choice is checked.
inline constexpr auto FiltroProgrammi = "Programmi (*)|*";
#endif

// Whether a chosen file can be run as a program; the message that refuses one that cannot.
bool ProgrammaEseguibile(const QString& percorso);
QString TestoNonEseguibile(const QString& percorso);

// Splits the command line into program and arguments (double quotes group words; no shell
// runs it; a line that names an existing file as it stands is that program alone) and starts it as a process of its own in the program folder. A program named without
// a folder is looked for in the program folder first, then where the system looks for
// programs. Throws Errore when the line is empty (naming the setting `impostazione` that holds
// it) or the program cannot start.
void AvviaComandoEsterno(const QString& rigaComando, const QString& cartellaProgramma,
                         const QString& impostazione);

} // namespace gravo
