// The PREGEO field book's workloads of gravo-bench.
#pragma once

#include <QStringList>

namespace gravo::bench {

// libretto JOB: the field book rebuilt from the job's readings (calculation mode "I"), its
// record lines written to the standard output.
int LibrettoBench(const QStringList& argomenti);

// elenco-libretti ARCHIVE: the list of the books of a PREGEO archive, one line per book
// (id|protocol|year|code|sheet|surveyor|state) on the standard output.
int ElencoLibrettiBench(const QStringList& argomenti);

} // namespace gravo::bench
