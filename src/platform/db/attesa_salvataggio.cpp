// The hook of a commit's wait and its limit, set for the whole process.
#include "platform/db/attesa_salvataggio.h"

#include <atomic>

namespace gravo::db {

namespace {

// The program's longest read of a job is a copy of it (Duplica): one read transaction over
// every page. A job of 2 000 000 readings is read whole in a few seconds on a local disk and
// in about half a minute over a slow network share; longer than that, the reader is no read
// of this program's that will end by itself, and the job stays closed to every other copy's
// reads for the wait.
constexpr std::chrono::milliseconds LimitePredefinito{30000};

std::atomic<std::chrono::milliseconds::rep> limite{LimitePredefinito.count()};

MostraAttesaSalvataggio& Mostra() {
    static MostraAttesaSalvataggio mostra;
    return mostra;
}

} // namespace

void ImpostaAttesaSalvataggio(MostraAttesaSalvataggio mostra) {
    Mostra() = std::move(mostra);
}

const MostraAttesaSalvataggio& AttesaSalvataggioImpostata() {
    return Mostra();
}

std::chrono::milliseconds LimiteAttesaSalvataggio() {
    return std::chrono::milliseconds(limite.load());
}

void ImpostaLimiteAttesaSalvataggio(std::chrono::milliseconds nuovo) {
    limite.store(nuovo.count());
}

} // namespace gravo::db
