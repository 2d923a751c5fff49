// A duplicate over a job killed while it ran leaves its steps noted beside the job (see
// db::RiprendiDuplicazione): the next opening of the job, and the next duplicate over it, finish or
// undo them before the job is read or its files are listed, so that its database and its companions
// are those of one job.
#pragma once

#include <QString>

namespace gravo {

class BloccoFile;

// Puts right what a killed duplicate over the job `percorso` left, holding the job alone for the
// moment: the program's guard (`guardia`, held shared by the caller and given back shared, or one
// of its own where none is given) and the engine's lock. Nothing is done where another copy of the
// program or another program has the job open: the first to open it did it. Gives the words of what
// could not be done (a record that is not the program's, a step that failed), empty otherwise.
QString CompletaDuplicazioneInterrotta(const QString& percorso, BloccoFile* guardia = nullptr);

} // namespace gravo
