// A connection that waits for a lock another process holds. While another copy's commit waits
// for the readers of a job, no new read may begin (see attesa_salvataggio.h): each read, and
// each opening, of this copy waits for the commit, and a write waits as well for another
// writer's transaction. The wait lasts up to 5 s; past half a second it is shown, naming the
// file, through the hook below, in the window of the commit's own wait. Giving it up ends it as
// running out does: the operation that waited is refused, as "in uso da un'altra copia"
// (3260), and nothing is done; the other waits on that file are refused at once until it would
// have run out (a command that reads through several connections asks once). The wait of a commit
// for the readers is the commit's own, shown by it (PuntoSalvataggio), and not this.
#pragma once

#include "platform/interazione/vista_attesa.h"

struct sqlite3;

namespace gravo::db {

// The view of every connection's wait for a lock in this process; an empty one waits in
// silence, as the engine's own wait does.
void ImpostaAttesaLettura(MostraVistaAttesa mostra);

// Puts the program's wait for a lock on the connection, in place of the engine's.
void AttendiBlocchi(sqlite3* db);

// Ends the view of a wait still shown in this thread: the operation that waited has gone on.
// Called after each step of a statement; cheap when there is none.
void FineAttesaBlocchi();

} // namespace gravo::db
