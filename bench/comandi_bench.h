// The workloads of gravo-bench: each runs the program's own code on files given on the
// command line, with no window, and gives the process's exit code.
#pragma once

#include <QStringList>

namespace gravo::bench {

// import-gsi FILE JOB: a new job JOB (which must not exist) in calculation mode "I", and the
// Leica GSI reader's import of FILE into its readings table, as the reader command runs it.
int ImportaGsi(const QStringList& argomenti);

// dxf-list DRAWING LIST: the entity list of DRAWING, every kind and layer, written to LIST.
int ElencoDxf(const QStringList& argomenti);

// dxf-scan DRAWING: the least work any reader of the drawing must do, the reference of
// dxf-list: the file read, cut into lines and paired as group code and value, the codes
// parsed, the entities counted. Nothing is decoded or written.
int ScansioneDxf(const QStringList& argomenti);

// map-drawing DRAWING: the map's reading of the drawing into its line and text layers, timed
// against dxf-scan.
int MappaDxf(const QStringList& argomenti);

// import-taf FILE ARCHIVE: a new archive ARCHIVE (which must not exist), as a first start
// makes it, and the catalogue import of FILE into its table `PF_Catasto`.
int ImportaCatalogoTaf(const QStringList& argomenti);

// import-dis FILE ARCHIVE: the measured distances of FILE into `Misurate` of ARCHIVE (a new
// archive when it does not exist), as the import command runs it.
int ImportaMisurateDis(const QStringList& argomenti);

// workspace JOB [FOLDER]: the field-book workspace of a large job saved into the job and restored
// into its grids; with FOLDER, the four stored texts written there for the sqlite3 shell.
int AreaLavoroBench(const QStringList& argomenti);

} // namespace gravo::bench
