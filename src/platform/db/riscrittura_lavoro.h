// A job's new content written into the job's own file: the compaction, the repair, a duplicate
// over a job and the conversions never put another file at the job's name.
//
// Another program may keep the job open between its transactions (the sqlite3 shell, a
// reporting script, a database browser) and holds no lock meanwhile, so no command can see it.
// Were the job replaced by a rename, that program would go on reading the old file, now the
// backup, and would take the new file's journal for its own, playing it into the wrong file:
// the job left damaged. Written in place, the job keeps its name, its file, its rights and its
// owner at every instant, and the engine's rollback journal makes the write whole or nothing,
// whenever the process is killed; an idle connection reads the new content at its next
// transaction.
//
// Each works through the connection that holds the engine's lock on the job (an EsclusivaLavoro,
// or the Database it gave up its connection to): nothing of this process opens the job's file by
// another descriptor, whose closing would drop that lock.
#pragma once

#include "platform/db/ricostruzione.h"
#include "platform/file/apertura_file.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

struct sqlite3;

namespace gravo::db {

class Database;
class EsclusivaLavoro;

// Writes the job's file, byte for byte as it is on the disk, to `riserva` (the backup JOB.BAK),
// which is replaced only once the copy is whole (ScritturaFile) and takes the job's rights.
// Read through the engine's own descriptor of the job, which holds its lock. Throws the
// writer's Errore (61 on a full disk) with `riserva` as it was.
void CopiaRiservaLavoro(const EsclusivaLavoro& esclusiva, const QString& riserva);
void CopiaRiservaLavoro(const Database& lavoro, const QString& riserva);

// Writes every page of the database read by `sorgente` (one read transaction: every write
// committed before it, none after) into the job held by `esclusiva`, in one journaled write of
// the engine; the job's file keeps its pages beyond the new end no longer. The lock stays held
// until the caller lets it go. A failure rolls the job back to what it was, and throws ErroreDb
// naming the job (a full disk, an error of the disk) or the source (unreadable).
void RiscriviLavoroDa(const EsclusivaLavoro& esclusiva, sqlite3* sorgente);

// The same from the database file `nuovo`, opened for the copy and closed after it.
void RiscriviLavoro(const EsclusivaLavoro& esclusiva, const QString& nuovo);
void RiscriviLavoro(const Database& lavoro, const QString& nuovo);

// The same from the file `nuovo` of the program's own that bears a mark of its own in its header
// (its application identifier, which the job must not take): once the file is open here,
// `togliNome` removes its name, so that a kill from then on leaves nothing of it behind, and a
// kill before leaves it whole under its name with its mark; the job keeps its own identifier.
// The file the engine opened at that name must be `proprio`, the one the program made and
// checked: where it is another (put at the name meanwhile), ErroreDb DatabaseEsistente naming
// `nuovo`, before anything is written.
void RiscriviLavoroDaMarcato(const Database& lavoro, const QString& nuovo,
                             const std::optional<IdentitaFile>& proprio,
                             const std::function<void()>& togliNome);

// The compaction and the repair of the job held by `esclusiva`: the new content is made in a
// scratch folder of the command's own and checked, the job copied as it is to `riserva`, and
// then the new content written into the job. The repair gives the rows it could not read.
void CompattaLavoro(const EsclusivaLavoro& esclusiva, const QString& riserva);
std::vector<RighePerse> RiparaLavoro(const EsclusivaLavoro& esclusiva, const QString& riserva);

} // namespace gravo::db
