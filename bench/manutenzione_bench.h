// The File menu's commands that give a job new content, as gravo-bench workloads.
#pragma once

#include <QStringList>

namespace gravo::bench {

// compatta JOB: the compaction of JOB, its earlier content kept as JOB's backup (.BAK), as
// the command runs it once the job is held.
int CompattaBench(const QStringList& argomenti);

// ripara JOB: the repair of JOB in the same way.
int RiparaBench(const QStringList& argomenti);

// ricostruisci JOB NEW: the repair's rebuild of JOB into the new file NEW alone, as the repair
// made it before it replaced the job by renames (the reference of the repair).
int RicostruisciBench(const QStringList& argomenti);

// converti JOB [--a-parte]: the rebuild of JOB, made an older version's job beforehand, into
// the current format, as the opening runs it once the user has said yes; with --a-parte, as it
// replaced the job before: the same rebuild, then the job renamed to its backup and the new file
// to the job's name (the reference of the rebuild).
int ConvertiBench(const QStringList& argomenti);

// duplica SOURCE JOB: the duplicate of the job SOURCE over the existing job JOB.
int DuplicaBench(const QStringList& argomenti);

} // namespace gravo::bench
