// Tests: a stand-in for the C library's fcntl, preloaded (LD_PRELOAD) into a child process of
// the tests, so that the lock calls of the program and of the database engine on some files fail
// as a network share's lock service fails: ENOLCK, EIO... The test turns it on and off through
// gravo_guasto_fcntl(codice, file): every lock call on the file at the path `file` then fails
// with `codice`; 0 turns it off. Every other call goes to the C library.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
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
char fileGuasto[PATH_MAX] = {};

bool ChiamataDiBlocco(int comando) {
    return comando == F_SETLK || comando == F_SETLKW || comando == F_GETLK ||
           comando == F_OFD_SETLK || comando == F_OFD_SETLKW || comando == F_OFD_GETLK;
}

// Whether the open file `fd` is one whose lock calls fail now: the file at the path, known by
// its device and inode, whatever name it was opened by (a lock file is made without a name and
// linked into place).
bool Guasto(int fd, int comando) {
    if (codiceGuasto.load() == 0 || !ChiamataDiBlocco(comando))
        return false;
    struct stat aperto {};
    struct stat bersaglio {};
    return ::fstat(fd, &aperto) == 0 && ::stat(fileGuasto, &bersaglio) == 0 &&
           aperto.st_dev == bersaglio.st_dev && aperto.st_ino == bersaglio.st_ino;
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

__attribute__((visibility("default"))) void gravo_guasto_fcntl(int codice, const char* file) {
    std::snprintf(fileGuasto, sizeof fileGuasto, "%s", file);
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
