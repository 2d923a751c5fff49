// A commit that waits for the copies reading the job. The engine writes a file only once every
// reader of it has ended its read, and from the commit's first try until its end no new reader
// may begin (each waits its 5 s, then is told that the job is in use). So the wait is shown,
// naming the job, with a way to give the save up, and it never lasts longer than the program's
// own longest read needs (LimiteAttesaSalvataggio). The view is the application's: the layer
// calls it through the hook below and never knows a window; without a hook the commit waits in
// silence up to the limit.
#pragma once

#include "platform/interazione/vista_attesa.h"

#include <QString>

#include <chrono>

namespace gravo::db {

// The view of one wait: each round says whether to go on; false gives the save up, and the
// transaction is undone.
using AttesaSalvataggio = VistaAttesa;
// Makes the view of a wait for the database file named, which lasts at most its limit.
using MostraAttesaSalvataggio = MostraVistaAttesa;

// The view of every commit's wait in this process; an empty one waits in silence.
void ImpostaAttesaSalvataggio(MostraAttesaSalvataggio mostra);
const MostraAttesaSalvataggio& AttesaSalvataggioImpostata();

// The longest a commit waits for readers; the tests shorten it.
std::chrono::milliseconds LimiteAttesaSalvataggio();
void ImpostaLimiteAttesaSalvataggio(std::chrono::milliseconds limite);

} // namespace gravo::db
