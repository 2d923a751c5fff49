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

// The lines a message names: the first few, then how many more there are, so that a file of
// thousands of stray lines gives a message box that fits the screen.
inline constexpr int RigheNominate = 10;

// The message naming the lines of `origine` (a file, a book) that are no record.
QString MessaggioRigheScartate(const QString& origine, const QStringList& scarti);
// The message naming the records of `origine` kept with a count of fields their type does not
// take.
QString MessaggioRecordFuoriForma(const QString& origine, const QStringList& fuoriForma);
// A file that holds no record is refused: the book in the grid stays as it was. The lines
// that are no record follow, named as MessaggioRigheScartate names them.
QString MessaggioFileSenzaRecord(const QString& percorso, const QStringList& scarti);

} // namespace gravo
