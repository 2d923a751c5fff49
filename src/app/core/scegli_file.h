// The program's one file chooser: every command that asks for a file comes here.
#pragma once

#include <QString>

namespace gravo {

class Interazione;

// The chosen file's path exactly as the user chose it, or the empty text on a cancel. The path
// is not put in upper case: on a case-sensitive file system that would name another file.
// A failure of the chooser puts the status back to "Pronto", shows the error box and gives the
// empty text, so the caller ends as on a cancel.
QString ScegliFile(Interazione& interazione, const QString& titolo, const QString& filtro,
                   const QString& cartella, bool salva = false);

} // namespace gravo
