#include "terrain/core/pagine_grandi.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace gravo {

void ChiediPagineGrandi(const void* inizio, std::size_t byte) {
#if defined(MADV_HUGEPAGE)
    // Only whole large pages inside the range can be given; smaller ranges are left alone.
    constexpr std::uintptr_t Pagina = std::uintptr_t{2} << 20;
    const auto da = (reinterpret_cast<std::uintptr_t>(inizio) + Pagina - 1) & ~(Pagina - 1);
    const auto a = (reinterpret_cast<std::uintptr_t>(inizio) + byte) & ~(Pagina - 1);
    if (a > da)
        madvise(reinterpret_cast<void*>(da), a - da, MADV_HUGEPAGE);
#else
    (void)inizio;
    (void)byte;
#endif
}

} // namespace gravo
