// The workloads of gravo-bench: each runs the program's own code on files given on the
// command line, with no window, and gives the process's exit code.
#pragma once

#include <QStringList>

namespace gravo::bench {

// import-gsi FILE JOB: a new job JOB (which must not exist) in calculation mode "I", and the
// Leica GSI reader's import of FILE into its readings table, as the reader command runs it.
int ImportaGsi(const QStringList& argomenti);

} // namespace gravo::bench
