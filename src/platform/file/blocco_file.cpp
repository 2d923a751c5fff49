#include "platform/file/blocco_file.h"

#include <QFile>
#include <QFileInfo>
#include <utility>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace gravo {

namespace {

// A holder may find the lock file removed by the last holder between opening and locking it:
// it opens the new one, a few times at most.
constexpr int Tentativi = 5;

#ifdef Q_OS_WIN

using Maniglia = HANDLE;
const Maniglia Nessuna = INVALID_HANDLE_VALUE;

// Others may open the file while it is held, but nobody may remove it: the last holder's
// removal fails while a newcomer has it open, which keeps the newcomer's lock on the file that
// every later holder opens.
Maniglia ApriBlocco(const QString& percorso) {
    return CreateFileW(reinterpret_cast<const wchar_t*>(percorso.utf16()),
                       GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

void ChiudiBlocco(Maniglia h) {
    CloseHandle(h);
}

bool Blocca(Maniglia h, bool esclusivo) {
    OVERLAPPED posizione{};
    const DWORD modo = LOCKFILE_FAIL_IMMEDIATELY | (esclusivo ? LOCKFILE_EXCLUSIVE_LOCK : 0);
    return LockFileEx(h, modo, 0, 1, 0, &posizione) != 0;
}

void Sblocca(Maniglia h) {
    OVERLAPPED posizione{};
    UnlockFileEx(h, 0, 1, 0, &posizione);
}

// The system cannot turn a lock into the other kind in one step: the old one goes first.
bool CambiaBlocco(Maniglia h, bool esclusivo) {
    Sblocca(h);
    if (Blocca(h, esclusivo))
        return true;
    Blocca(h, !esclusivo);
    return false;
}

bool StessoFile(Maniglia, const QString&) {
    return true; // a held lock file cannot be removed (see ApriBlocco)
}

void RimuoviBlocco(Maniglia h, const QString& percorso) {
    CloseHandle(h);
    DeleteFileW(reinterpret_cast<const wchar_t*>(percorso.utf16()));
}

#else

using Maniglia = int;
constexpr Maniglia Nessuna = -1;

Maniglia ApriBlocco(const QString& percorso) {
    return ::open(QFile::encodeName(percorso).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
}

void ChiudiBlocco(Maniglia fd) {
    ::close(fd);
}

#ifdef F_OFD_SETLK
// Locks of the open file, not of the process: a second opening in this process is another
// holder. A change of kind is one step, and a refused one keeps the lock held.
bool Blocca(Maniglia fd, bool esclusivo) {
    struct flock blocco {};
    blocco.l_type = esclusivo ? F_WRLCK : F_RDLCK;
    blocco.l_whence = SEEK_SET;
    blocco.l_start = 0;
    blocco.l_len = 1;
    return ::fcntl(fd, F_OFD_SETLK, &blocco) == 0;
}

bool CambiaBlocco(Maniglia fd, bool esclusivo) {
    return Blocca(fd, esclusivo);
}
#else
bool Blocca(Maniglia fd, bool esclusivo) {
    return ::flock(fd, (esclusivo ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0;
}

// flock may drop the old lock before it refuses the new one: it is taken again.
bool CambiaBlocco(Maniglia fd, bool esclusivo) {
    if (Blocca(fd, esclusivo))
        return true;
    Blocca(fd, !esclusivo);
    return false;
}
#endif

// Whether the file held is still the one at the path, not one that the last holder removed
// between our opening and our lock.
bool StessoFile(Maniglia fd, const QString& percorso) {
    struct stat aperto {};
    struct stat sulDisco {};
    return ::fstat(fd, &aperto) == 0 &&
           ::stat(QFile::encodeName(percorso).constData(), &sulDisco) == 0 &&
           aperto.st_dev == sulDisco.st_dev && aperto.st_ino == sulDisco.st_ino;
}

// Removed while still held alone, so that no newcomer's lock can be on it.
void RimuoviBlocco(Maniglia fd, const QString& percorso) {
    if (StessoFile(fd, percorso))
        ::unlink(QFile::encodeName(percorso).constData());
    ::close(fd);
}

#endif

} // namespace

QString BloccoFile::PercorsoBlocco(const QString& percorsoDatabase) {
    // A path spelled another way (relative, through a link) names the same guard.
    const QString canonico = QFileInfo(percorsoDatabase).canonicalFilePath();
    return (canonico.isEmpty() ? QFileInfo(percorsoDatabase).absoluteFilePath() : canonico) +
           QStringLiteral(".lock");
}

BloccoFile::BloccoFile(const QString& percorso, Modo modo)
    : blocco_(PercorsoBlocco(percorso)), esclusivo_(modo == Modo::Esclusivo) {
    const bool esclusivo = esclusivo_;
    for (int tentativo = 0; tentativo < Tentativi; ++tentativo) {
        const Maniglia h = ApriBlocco(blocco_);
        if (h == Nessuna) {
            esito_ = Esito::NonDisponibile;
            return;
        }
        // A shared guard first tries the file alone, to learn whether others hold it.
        bool preso = Blocca(h, true);
        altriAllaPresa_ = !preso;
        if (!esclusivo)
            preso = preso ? CambiaBlocco(h, false) : Blocca(h, false);
        if (!preso) {
            ChiudiBlocco(h);
            esito_ = Esito::Occupato;
            return;
        }
        if (StessoFile(h, blocco_)) {
#ifdef Q_OS_WIN
            handle_ = h;
#else
            fd_ = h;
#endif
            esito_ = Esito::Preso;
            return;
        }
        ChiudiBlocco(h);
    }
    esito_ = Esito::Occupato;
}

BloccoFile::~BloccoFile() {
    Rilascia();
}

BloccoFile::BloccoFile(BloccoFile&& altro) noexcept
    : blocco_(std::move(altro.blocco_)), esito_(altro.esito_), esclusivo_(altro.esclusivo_),
      altriAllaPresa_(altro.altriAllaPresa_) {
#ifdef Q_OS_WIN
    handle_ = std::exchange(altro.handle_, nullptr);
#else
    fd_ = std::exchange(altro.fd_, -1);
#endif
    altro.esito_ = Esito::NonDisponibile;
}

BloccoFile& BloccoFile::operator=(BloccoFile&& altro) noexcept {
    if (this != &altro) {
        Rilascia();
        blocco_ = std::move(altro.blocco_);
        esito_ = std::exchange(altro.esito_, Esito::NonDisponibile);
        esclusivo_ = altro.esclusivo_;
        altriAllaPresa_ = altro.altriAllaPresa_;
#ifdef Q_OS_WIN
        handle_ = std::exchange(altro.handle_, nullptr);
#else
        fd_ = std::exchange(altro.fd_, -1);
#endif
    }
    return *this;
}

bool BloccoFile::AltriUtenti() {
    if (!Preso() || esclusivo_)
        return false;
#ifdef Q_OS_WIN
    const Maniglia h = static_cast<Maniglia>(handle_);
#else
    const Maniglia h = fd_;
#endif
    if (!CambiaBlocco(h, true))
        return true;
    CambiaBlocco(h, false);
    return false;
}

void BloccoFile::Rilascia() {
    if (!Preso())
        return;
#ifdef Q_OS_WIN
    const Maniglia h = static_cast<Maniglia>(std::exchange(handle_, nullptr));
#else
    const Maniglia h = std::exchange(fd_, -1);
#endif
    esito_ = Esito::NonDisponibile;
    if (CambiaBlocco(h, true))
        RimuoviBlocco(h, blocco_);
    else
        ChiudiBlocco(h);
}

} // namespace gravo
