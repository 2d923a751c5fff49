// A wait for another copy of the program, or another program, shown while it lasts. The layers
// that wait (a commit for the readers of its job, a drawing's replacement for another writer's
// turn) call a view made by a hook that the application sets, and never know a window; without
// a hook they wait in silence, up to their limit.
#pragma once

#include <QString>

#include <chrono>
#include <functional>
#include <memory>

namespace gravo {

// The view of one wait, made at its first shown round and ended with it, whatever the outcome.
class VistaAttesa {
public:
    virtual ~VistaAttesa() = default;
    // Each round of the wait (a few a second), with the time waited so far: false gives the
    // wait up, and what waited is not done.
    virtual bool Prosegui(std::chrono::milliseconds trascorso) = 0;
};

// Makes the view of a wait for the file named (as the messages name it), which lasts at most
// `limite`.
using MostraVistaAttesa = std::function<std::unique_ptr<VistaAttesa>(
    const QString& file, std::chrono::milliseconds limite)>;

} // namespace gravo
