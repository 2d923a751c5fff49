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

namespace prova {
void ImpostaAperturaDiSistema(Apertura) {}
} // namespace prova

#else

namespace {

int AperturaPosix(const char* nome, int flags, int modo) {
    return ::open(nome, flags, modo);
}

std::atomic<prova::Apertura> AperturaSotto{&AperturaPosix};

int AperturaSenzaCreare(const char* nome, int flags, int modo) {
    const prova::Apertura sotto = AperturaSotto.load();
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
        sqlite3_vfs* unix = sqlite3_vfs_find("unix");
        if (unix == nullptr || unix->iVersion < 3 || unix->xSetSystemCall == nullptr)
            return;
        unix->xSetSystemCall(unix, "open",
                             reinterpret_cast<sqlite3_syscall_ptr>(&AperturaSenzaCreare));
    });
}

namespace prova {

void ImpostaAperturaDiSistema(Apertura apertura) {
    AperturaSotto.store(apertura != nullptr ? apertura : &AperturaPosix);
}

} // namespace prova

#endif

} // namespace gravo::db
