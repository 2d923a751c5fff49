#include "platform/db/apertura_giornali.h"

#include <QtGlobal>
#include <sqlite3.h>

#include <atomic>
#include <mutex>

#ifndef Q_OS_WIN
#include <cerrno>
#include <fcntl.h>
#endif

namespace gravo::db {

#ifdef Q_OS_WIN

void InstallaAperturaGiornali() {}

#else

namespace {

using Apertura = int (*)(const char*, int, int);

// The engine's own call, or whatever stood in its place when the retry was put over it.
std::atomic<Apertura> AperturaSotto{nullptr};

int AperturaSenzaCreare(const char* nome, int flags, int modo) {
    const Apertura sotto = AperturaSotto.load();
    const int fd = sotto(nome, flags, modo);
    if (fd != -1 || errno != EACCES || (flags & O_CREAT) == 0 || (flags & O_EXCL) != 0)
        return fd;
    const int esistente = sotto(nome, flags & ~O_CREAT, modo);
    if (esistente == -1)
        errno = EACCES; // the first refusal is the one to tell: no file was there to open
    return esistente;
}

} // namespace

void InstallaAperturaGiornali() {
    static std::once_flag fatto;
    std::call_once(fatto, [] {
        sqlite3_vfs* vfs = sqlite3_vfs_find("unix");
        if (vfs == nullptr || vfs->iVersion < 3 || vfs->xSetSystemCall == nullptr)
            return;
        const sqlite3_syscall_ptr sotto = vfs->xGetSystemCall(vfs, "open");
        if (sotto == nullptr)
            return;
        AperturaSotto.store(reinterpret_cast<Apertura>(sotto));
        vfs->xSetSystemCall(vfs, "open",
                            reinterpret_cast<sqlite3_syscall_ptr>(&AperturaSenzaCreare));
    });
}

#endif

} // namespace gravo::db
