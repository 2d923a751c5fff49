// The survey sketch's drawing as gravo-bench runs it.
#pragma once

#include <QStringList>

namespace gravo::bench {

// schema-dxf JOB BOOK POINTS: the survey sketch of the field book BOOK (record lines) and of the
// points of POINTS (id TAB east TAB north TAB height, one a line) drawn into JOB's drawing, as
// "&Elabora" of the workspace's tab "DXF" does with its initial parameters, `Pregeo8_ORD`
// refilled. JOB is made as a new job when it does not exist.
int SchemaDxfBench(const QStringList& argomenti);

} // namespace gravo::bench
