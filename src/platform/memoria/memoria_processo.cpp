#include "platform/memoria/memoria_processo.h"

#include "platform/file/apertura_file.h"

#include <cstdlib> // names the C library (__GLIBC__) before it is asked for below

#if defined(__linux__) && defined(__GLIBC__)
#include <fcntl.h>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#endif

namespace gravo {

#if defined(__linux__) && defined(__GLIBC__)

namespace {

constexpr std::size_t PassoHeap = std::size_t{32} << 20;
constexpr std::uintptr_t PaginaGrande = std::uintptr_t{2} << 20;
// Below the C library's threshold for blocks of their own mapping, so it comes from the heap.
constexpr std::size_t BloccoDiCrescita = std::size_t{120} << 10;

struct Spazio {
    std::uintptr_t inizio = 0;
    std::uintptr_t fine = 0;
};

// The main heap's addresses, as the process's map gives them; empty when there is none (the
// C library then keeps its blocks in mappings of their own).
Spazio SpazioHeap() {
    Spazio heap;
    const int fd =
        ApriFileNormale(QByteArrayLiteral("/proc/self/maps"), O_RDONLY, Collegamento::Rifiuta);
    if (fd < 0)
        return heap;
    std::FILE* mappa = ::fdopen(fd, "r");
    if (mappa == nullptr) {
        ::close(fd);
        return heap;
    }
    std::array<char, 512> riga{};
    while (std::fgets(riga.data(), static_cast<int>(riga.size()), mappa) != nullptr) {
        if (std::strstr(riga.data(), "[heap]") == nullptr)
            continue;
        std::uintptr_t inizio = 0;
        std::uintptr_t fine = 0;
        if (std::sscanf(riga.data(), "%" SCNxPTR "-%" SCNxPTR, &inizio, &fine) == 2)
            heap = {inizio, fine};
        break;
    }
    std::fclose(mappa);
    return heap;
}

} // namespace

void PreparaMemoriaProcesso() {
    // This also keeps the threshold for blocks of their own mapping at its 128 KiB, where
    // glibc would otherwise raise it as such blocks are freed.
    if (mallopt(M_TOP_PAD, static_cast<int>(PassoHeap)) != 1)
        return;
    // The heap takes its step now: a couple of blocks make it grow (the first may fit in what
    // it already has), then they are given back and the heap keeps the step. The blocks pass
    // through volatile storage, or the compiler may drop them, being unused, with the growth.
    void* volatile blocchi[2] = {std::malloc(BloccoDiCrescita), std::malloc(BloccoDiCrescita)};
    for (void* blocco : blocchi)
        std::free(blocco);
    const Spazio heap = SpazioHeap();
    const std::uintptr_t inizio = (heap.inizio + PaginaGrande - 1) & ~(PaginaGrande - 1);
    const std::uintptr_t fine = heap.fine & ~(PaginaGrande - 1);
    if (fine > inizio)
        madvise(reinterpret_cast<void*>(inizio), fine - inizio, MADV_HUGEPAGE);
}

#else

void PreparaMemoriaProcesso() {}

#endif

} // namespace gravo
