// The composition root: what Gravo is made of beyond the application's frame. Every
// subsystem's commands, windows and start-up steps are registered here, and only here, so the
// frame knows no subsystem and no subsystem knows the ones above it.
#pragma once

namespace gravo {

class Applicazione;

// Registers every subsystem on the application; given to Applicazione as its composition.
void ComponiGravo(Applicazione& app);

} // namespace gravo
