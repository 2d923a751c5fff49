// The survey sketch's workload of gravo-bench.
#pragma once

#include <QStringList>

namespace gravo::bench {

// schizzo JOB [SHAPE]: the survey sketch written as map themes from the job's stored workspace
// (its book and its points grid) into the job's tables of sketch points and entities and the
// theme files of the folder SHAPE ("shape" beside the job when not given); text height 3, "."
// as the heights' decimal separator. The count of the book's entries not drawn goes to the
// standard output.
int SchizzoBench(const QStringList& argomenti);

} // namespace gravo::bench
