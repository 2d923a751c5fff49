// The engine's file operations, as DAO's DBEngine: open, create, compact and repair a
// database file.
//
// - OpenDatabase never creates a file: a missing path fails with 3024, a file that is not a
//   database of this program's engine with 3343, and the file is left untouched.
// - CreateDatabase makes a new, empty database; when the path exists it fails with 3204 and
//   leaves the file as it was.
// - CompactDatabase writes a compact copy of `origine` (tables, rows, indexes, the counters'
//   next values) as the new file `destinazione`, which must not exist (3204); `origine` is only
//   read.
// - RepairDatabase rebuilds a damaged `origine` as the new file `destinazione` (which must not
//   exist, 3204): every table is created anew and filled row by row with what can still be
//   read, a row on a damaged page being skipped; the copy is checked. `origine` is only read;
//   it must not be open in this process, nor read or written by another while it is rebuilt
//   (3045). It gives the rows lost, by table.
// - CreaDatabaseIntero makes a new database at `percorso` (which must not exist, 3204) and has
//   `riempi` fill it before it takes that name.
// - CopyDatabase writes a copy of `origine` as the new file `destinazione` (which must not
//   exist, 3204): its pages read through the engine in one read transaction, so that the copy
//   holds every write committed before it began and none after, whoever writes it meanwhile.
//   `origine` is only read, by an account that may only read it too, also in a folder where it
//   may make no file.
// - VerifyDatabase fails as OpenDatabase does for a file that is no database of the engine's,
//   without opening it.
// - CompactDatabase and RepairDatabase given the job's EsclusivaLavoro, held, read the job
//   through the connection that holds the engine's lock on it, and leave it held: the caller
//   writes the new content into the job (riscrittura_lavoro.h) before it lets go, so that no
//   writer can come in between.
// All four write to a temporary name of the program's own beside the target (NomeTemporaneo)
// and give it the target's name only on success and only where nothing has taken that name, so
// a failure leaves no truncated file under the target's name and never replaces a file.
#pragma once

#include "platform/db/database.h"
#include "platform/db/ricostruzione.h"

#include <functional>
#include <vector>

namespace gravo::db {

class EsclusivaLavoro;

Database OpenDatabase(const QString& percorso);
Database CreateDatabase(const QString& percorso);
void CreaDatabaseIntero(const QString& percorso, const std::function<void(Database&)>& riempi);
void CompactDatabase(const QString& origine, const QString& destinazione);
std::vector<RighePerse> RepairDatabase(const QString& origine, const QString& destinazione);
void CompactDatabase(const EsclusivaLavoro& origine, const QString& destinazione);
std::vector<RighePerse> RepairDatabase(const EsclusivaLavoro& origine, const QString& destinazione);
void CopyDatabase(const QString& origine, const QString& destinazione);
void VerifyDatabase(const QString& percorso);

// An empty database whose header bears `marchio` as its application identifier, the whole file
// as bytes: written into a file as it is made, it gives the file the program's mark from its
// first write, before the file has a name.
QByteArray ImmagineDatabaseMarcato(quint32 marchio);
// Whether `intestazione`, the first bytes of a file, is the header of a database that bears
// `marchio`.
bool IntestazioneMarcata(const QByteArray& intestazione, quint32 marchio);
// Opens the new database that the caller made at `percorso` from ImmagineDatabaseMarcato as
// CreateDatabase gives one: with the tables that keep the fields' types and sizes. `proprio` is
// asked once the engine has the file open, before anything is written into it: false (the name
// leads to another file by now) fails with 3204, the file there left as it is.
Database CompletaDatabaseNuovo(const QString& percorso, const std::function<bool()>& proprio);

} // namespace gravo::db
