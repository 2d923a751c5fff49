// Tests: a stand-in for the C library's fcntl, preloaded (LD_PRELOAD) into a child process of
// the tests, so that the lock calls of the program and of the database engine on some files fail
// as a network share's lock service fails: ENOLCK, EIO... The test turns it on and off through
// gravo_guasto_fcntl(codice, file): every lock call on the file at the path `file` (fcntl's and
// flock's), or on any file in it where it is a folder, then fails with `codice`; 0 turns it
// off. Every other call goes to the C library.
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
// Only the questions fail (F_GETLK, F_OFD_GETLK), the locks themselves are taken.
std::atomic<bool> soloDomande{false};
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
    if (soloDomande.load() && comando != F_GETLK && comando != F_OFD_GETLK)
        return false;
    struct stat aperto {};
    struct stat bersaglio {};
    return ::fstat(fd, &aperto) == 0 && ::stat(fileGuasto, &bersaglio) == 0 &&
           aperto.st_dev == bersaglio.st_dev && aperto.st_ino == bersaglio.st_ino;
}

// Whether the open file `fd` lies in the folder at the path: its name, as the system keeps it,
// has that folder for its parent. A temporary file is locked under a name found only then.
bool NellaCartella(int fd) {
    char collegamento[64];
    std::snprintf(collegamento, sizeof collegamento, "/proc/self/fd/%d", fd);
    char nome[PATH_MAX] = {};
    const ssize_t lunghezza = ::readlink(collegamento, nome, sizeof nome - 1);
    if (lunghezza <= 0)
        return false;
    nome[lunghezza] = '\0';
    char* barra = std::strrchr(nome, '/');
    if (barra == nullptr)
        return false;
    *barra = '\0';
    struct stat cartella {};
    struct stat bersaglio {};
    return ::stat(nome, &cartella) == 0 && ::stat(fileGuasto, &bersaglio) == 0 &&
           S_ISDIR(bersaglio.st_mode) && cartella.st_dev == bersaglio.st_dev &&
           cartella.st_ino == bersaglio.st_ino;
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
    soloDomande.store(false);
    codiceGuasto.store(codice);
}

// As gravo_guasto_fcntl, for the questions alone.
__attribute__((visibility("default"))) void gravo_guasto_fcntl_domande(int codice,
                                                                      const char* file) {
    std::snprintf(fileGuasto, sizeof fileGuasto, "%s", file);
    soloDomande.store(true);
    codiceGuasto.store(codice);
}

__attribute__((visibility("default"))) int fcntl(int fd, int comando, ...) {
    va_list argomenti;
    va_start(argomenti, comando);
    void* argomento = va_arg(argomenti, void*);
    va_end(argomenti);
    return Inoltra("fcntl", fd, comando, argomento);
}

__attribute__((visibility("default"))) int flock(int fd, int operazione) {
    const auto sotto = reinterpret_cast<int (*)(int, int)>(::dlsym(RTLD_NEXT, "flock"));
    if (codiceGuasto.load() != 0 && !soloDomande.load() &&
        (Guasto(fd, F_SETLK) || NellaCartella(fd))) {
        errno = codiceGuasto.load();
        return -1;
    }
    return sotto(fd, operazione);
}

__attribute__((visibility("default"))) int fcntl64(int fd, int comando, ...) {
    va_list argomenti;
    va_start(argomenti, comando);
    void* argomento = va_arg(argomenti, void*);
    va_end(argomenti);
    return Inoltra("fcntl64", fd, comando, argomento);
}

} // extern "C"
