// A commit that waits for the copies reading the job. The engine writes a file only once every
// reader of it has ended its read, and from the commit's first try until its end no new reader
// may begin (each waits its 5 s, then is told that the job is in use). So the wait is shown,
// naming the job, with a way to give the save up, and it never lasts longer than the program's
// own longest read needs (LimiteAttesaSalvataggio). The view is the application's: the layer
// calls it through the hook below and never knows a window; without a hook the commit waits in
// silence up to the limit.
#pragma once

#include <QString>

#include <chrono>
#include <functional>
#include <memory>

namespace gravo::db {

// The view of one wait, made at its first round and ended with it, whatever the outcome.
class AttesaSalvataggio {
public:
    virtual ~AttesaSalvataggio() = default;
    // Each round of the wait (a few a second), with the time waited so far: false gives the
    // save up, and the transaction is undone.
    virtual bool Prosegui(std::chrono::milliseconds trascorso) = 0;
};

// Makes the view of a wait for the database file named (as the messages name it), which lasts
// at most `limite`.
using MostraAttesaSalvataggio = std::function<std::unique_ptr<AttesaSalvataggio>(
    const QString& file, std::chrono::milliseconds limite)>;

// The view of every commit's wait in this process; an empty one waits in silence.
void ImpostaAttesaSalvataggio(MostraAttesaSalvataggio mostra);
const MostraAttesaSalvataggio& AttesaSalvataggioImpostata();

// The longest a commit waits for readers; the tests shorten it.
std::chrono::milliseconds LimiteAttesaSalvataggio();
void ImpostaLimiteAttesaSalvataggio(std::chrono::milliseconds limite);

} // namespace gravo::db
