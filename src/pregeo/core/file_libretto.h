// The field book as a PREGEO field-book file chosen by the user: written from the book grid's
// rows, read back into them. One record line per line, Windows-1252, CR LF: what is written
// reads back to the same rows, byte for byte.
#pragma once

#include "platform/interazione/interazione.h"
#include "pregeo/core/record_libretto.h"

#include <QString>
#include <vector>

namespace gravo {

// The file chooser's request: "Indicare il nome di file di PREGEO", every file, from `cartella`.
RichiestaFile RichiestaFileLibretto(const QString& cartella, bool salva);

// Asks for a file and writes the book into it, replacing one of that name whole (the text
// file layer writes aside and renames). Nothing happens when no file is chosen; the path
// written otherwise. Failures of the file reach the caller.
QString SalvaLibretto(const std::vector<RigaLibretto>& righe, Interazione& interazione,
                      const QString& cartella);

// The message naming the lines of `origine` (a file, a book) that are no record.
QString MessaggioRigheScartate(const QString& origine, const QStringList& scarti);

} // namespace gravo
