// Sets of files that are only right together (a drawing and the scripts drawn from it, the
// sheets of one run), replaced as one: after a kill at any step the set is the earlier one or
// the new one, every file of it, never some files of each.
//
// A replacement notes its steps in a journal beside the set's first file before it makes them;
// the next holder of the set's turn (TurnoFile on that file) reads it and finishes the steps
// where every new file is still there to put in place, or undoes them, each earlier file back
// at its name, where one is gone (the next write of a file removes what a dead writer left of
// it, see temporanei_file.h). So each earlier file is kept under a second name of its own
// (NomeAccantonato's, which no writer takes for a dead one's temporary) until the new set is
// whole.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace gravo {

class ScritturaFile;

// The journal of the replacements of the set whose first file is `primo`: "<primo>.insieme",
// there only while a replacement runs or after one was killed.
QString GiornaleInsieme(const QString& primo);

// Replaces a set: the new files `file` (completed here where they are not yet) take their
// places and the files `rimossi` of the earlier set, which the new one lacks, go. The caller
// holds the turn of the set (TurnoFile on `primo`) from before it looks at the set, and this
// first puts right what a killed replacement left (RiprendiInsieme). A step that fails puts
// the earlier set back, the new files not yet in place dropped, and the writer's Errore goes
// on (61 or 75, naming the file).
void SostituisciInsieme(const QString& primo, const std::vector<ScritturaFile*>& file,
                        const QStringList& rimossi = {});

// What a replacement of the set of `primo` left when it was killed, put right: its journal's
// steps finished or undone, as above, then the journal and the second names of the earlier
// files removed; the second names and the temporary files (nobody holding them) that a
// replacement killed before its journal left beside the files `nomi` go too. Run by the
// holder of the set's turn before it looks at the set. Throws Errore 75 naming the journal
// when it cannot be read, or the file whose step fails, the journal kept for the next holder.
void RiprendiInsieme(const QString& primo, const QStringList& nomi = {});

} // namespace gravo
