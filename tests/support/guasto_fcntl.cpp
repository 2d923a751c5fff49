// Tests: a stand-in for the C library's fcntl, preloaded (LD_PRELOAD) into a child process of
// the tests, so that the lock calls of the program and of the database engine on some files fail
// as a network share's lock service fails: ENOLCK, EIO... The test turns it on and off through
// gravo_guasto_fcntl(codice, coda): every lock call on a file whose path ends with `coda` then
// fails with `codice`; 0 turns it off. Every other call goes to the C library.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

using Fcntl = int (*)(int, int, ...);

std::atomic<int> codiceGuasto{0};
char codaGuasto[PATH_MAX] = {};

bool ChiamataDiBlocco(int comando) {
    return comando == F_SETLK || comando == F_SETLKW || comando == F_GETLK ||
           comando == F_OFD_SETLK || comando == F_OFD_SETLKW || comando == F_OFD_GETLK;
}

// Whether the open file `fd` is one whose lock calls fail now.
bool Guasto(int fd, int comando) {
    if (codiceGuasto.load() == 0 || !ChiamataDiBlocco(comando))
        return false;
    char collegamento[64];
    std::snprintf(collegamento, sizeof collegamento, "/proc/self/fd/%d", fd);
    char percorso[PATH_MAX];
    const ssize_t lunghezza = ::readlink(collegamento, percorso, sizeof percorso - 1);
    if (lunghezza <= 0)
        return false;
    percorso[lunghezza] = '\0';
    const std::size_t coda = std::strlen(codaGuasto);
    return static_cast<std::size_t>(lunghezza) >= coda &&
           std::strcmp(percorso + lunghezza - coda, codaGuasto) == 0;
}

int Inoltra(const char* nome, int fd, int comando, void* argomento) {
    const auto sotto = reinterpret_cast<Fcntl>(::dlsym(RTLD_NEXT, nome));
    if (Guasto(fd, comando)) {
        errno = codiceGuasto.load();
        return -1;
    }
    return sotto(fd, comando, argomento);
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) void gravo_guasto_fcntl(int codice, const char* coda) {
    std::snprintf(codaGuasto, sizeof codaGuasto, "%s", coda);
    codiceGuasto.store(codice);
}

__attribute__((visibility("default"))) int fcntl(int fd, int comando, ...) {
    va_list argomenti;
    va_start(argomenti, comando);
    void* argomento = va_arg(argomenti, void*);
    va_end(argomenti);
    return Inoltra("fcntl", fd, comando, argomento);
}

__attribute__((visibility("default"))) int fcntl64(int fd, int comando, ...) {
    va_list argomenti;
    va_start(argomenti, comando);
    void* argomento = va_arg(argomenti, void*);
    va_end(argomenti);
    return Inoltra("fcntl64", fd, comando, argomento);
}

} // extern "C"
