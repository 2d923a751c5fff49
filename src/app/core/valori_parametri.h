// The program's default parameters of section "Parametri" of the settings file, as the settings
// dialog reads and stores them: calculation mode, tolerance of reciprocal readings, the command
// lines of PREGEO and of the CAD program, and the CAD program's language.
//
// A job keeps its own mode and tolerance; these are the defaults that a new job takes. With no
// job open the values read become the program's at once; with a job open the saved mode and
// tolerance become the program's until the next job is opened.
#pragma once

#include <QString>

namespace gravo {

struct StatoProgramma;

struct ValoriParametri {
    QString modo;       // "TipoGRAVO": "R" or anything else, taken as "I"
    QString tolleranza; // "Tolleranza", as written in the file
    QString attivaPregeo;
    QString attivaCad;
    QString tipoCad; // "TipoCAD": "I" Italian, anything else English
};

inline constexpr auto SezioneParametri = "Parametri";

// Reads the section with its defaults ("I", "0.03", the platform's two commands, "I"),
// gives the program the three command values and, with no job open, the mode and tolerance.
ValoriParametri CaricaParametri(StatoProgramma& stato);

// Writes the five keys in order ("TipoGRAVO", "Tolleranza", "AttivaPREGEO", "AttivaCAD",
// "TipoCAD") and gives the program the command values and, with a job open, the mode and
// tolerance (a tolerance that is no number above 0 leaves the program's as it was). The mode is
// "R" or "I", the language "I" or "E"; the tolerance is written as typed.
void SalvaParametri(StatoProgramma& stato, const ValoriParametri& valori);

} // namespace gravo
