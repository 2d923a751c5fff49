// The take-over of a file that the engine keeps beside a database and that another account
// left, readable but not writable here: the journal of a killed writer (GiornaleDaRiprendere),
// the log of an earlier version's copy (the conversion's). The engine would open such a file for
// reading only and refuse every write, so a copy of this account's takes its place. Only while
// this process holds the engine's exclusive lock on the database: no other process reads or
// writes the file between the copy and its rename, so the copy is never a stale one.
//
// The copy is made under a temporary name of the program's own beside the file
// ("<file>.000000.tmp", NomeTemporaneo), and held with a lock (FileTrattenuto) from its making to
// its rename into the file's place: a take-over killed in between leaves a copy that nobody holds,
// which the next opening that holds the job alone removes, and never one that a living take-over is
// still making.
#pragma once

#include <QString>
#include <QStringList>

namespace gravo::db {

// Copies the file open at `originale` (the file at `file`, beside the database `percorso`, as
// the caller opened and judged it), whole from its start into a new file of this account's in
// the database's group (where this account is in it) and with the database's rights, and puts
// the copy in the place of `file`. What is copied is read from that descriptor alone: a file
// put at the name after it was judged is never read. 0, or the system's error number, with nothing
// changed. For a caller that holds the engine's exclusive lock on the database, and no descriptor
// of it that it would close meanwhile (the database is only looked at, never opened).
int RiprendiFile(int originale, const QString& file, const QString& percorso);

// The copies that take-overs of the journal or of the log beside the database were making when
// they were killed, and that nobody holds: those of the journal, then those of the log.
QStringList CopieDiRipresa(const QString& percorso);
// Removes those that no living process holds; best effort.
void RimuoviRipreseAbbandonate(const QString& percorso);

} // namespace gravo::db
