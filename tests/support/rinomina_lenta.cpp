// Tests: a stand-in for the C library's rename, preloaded (LD_PRELOAD) into a child process of
// the tests, that holds every rename onto the file named by GRAVO_RINOMINA_LENTA for three
// seconds before it happens: the instant between a file's copy and its rename into place, made
// long enough for another process to act in it. strace's own delay cannot stand in for it here:
// its path filter does not see the target of the plain rename call. Every other call goes to the
// C library at once.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

using Rinomina = int (*)(const char*, const char*);
using RinominaDa = int (*)(int, const char*, int, const char*);
using RinominaDaCon = int (*)(int, const char*, int, const char*, unsigned int);

// Holds the caller when `nuovo` is the file named by the variable, as the program names it.
void AttendiSeLento(const char* nuovo) {
    const char* lento = std::getenv("GRAVO_RINOMINA_LENTA");
    if (lento != nullptr && *lento != '\0' && nuovo != nullptr && std::strcmp(nuovo, lento) == 0)
        ::sleep(3);
}

template <typename Funzione> Funzione Sotto(const char* nome) {
    return reinterpret_cast<Funzione>(::dlsym(RTLD_NEXT, nome));
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) int rename(const char* vecchio, const char* nuovo) {
    AttendiSeLento(nuovo);
    return Sotto<Rinomina>("rename")(vecchio, nuovo);
}

__attribute__((visibility("default"))) int renameat(int da, const char* vecchio, int a,
                                                    const char* nuovo) {
    AttendiSeLento(nuovo);
    return Sotto<RinominaDa>("renameat")(da, vecchio, a, nuovo);
}

__attribute__((visibility("default"))) int renameat2(int da, const char* vecchio, int a,
                                                     const char* nuovo, unsigned int modo) {
    AttendiSeLento(nuovo);
    return Sotto<RinominaDaCon>("renameat2")(da, vecchio, a, nuovo, modo);
}

} // extern "C"
