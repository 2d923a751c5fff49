#include "platform/db/giornali_lavoro.h"

#include <QFile>
#include <QFileInfo>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace gravo::db {

namespace {

// The WAL header: a log no longer than this holds no frame.
constexpr qint64 TestataGiornale = 32;

QString Wal(const QString& percorso) {
    return percorso + QStringLiteral("-wal");
}

QString Shm(const QString& percorso) {
    return percorso + QStringLiteral("-shm");
}

#ifndef Q_OS_WIN

// Whether another process holds one of the engine's locks on `file` in the bytes given: every
// connection to a WAL database holds a shared lock on the database's SHARED range and on the
// shared-memory file's "dead man switch" byte for as long as it is open.
bool BloccatoAltrove(const QString& file, off_t inizio, off_t lunghezza) {
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd == -1)
        return false;
    struct flock prova {};
    prova.l_type = F_WRLCK;
    prova.l_whence = SEEK_SET;
    prova.l_start = inizio;
    prova.l_len = lunghezza;
    const bool tenuto = ::fcntl(fd, F_GETLK, &prova) == 0 && prova.l_type != F_UNLCK;
    ::close(fd);
    return tenuto;
}

constexpr off_t InizioCondiviso = 0x40000000 + 2; // the engine's PENDING byte, then two
constexpr off_t LunghezzaCondiviso = 510;
constexpr off_t ByteVitaMemoria = 128;

bool Proprio(const QString& file) {
    struct stat info {};
    return ::lstat(QFile::encodeName(file).constData(), &info) == 0 && S_ISREG(info.st_mode) &&
           info.st_uid == ::geteuid();
}

#endif

} // namespace

bool InGiornaleWal(const QString& percorso) {
    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray testata = file.read(20); // bytes 18 and 19: the write and read versions
    return testata.size() == 20 && testata[18] == 2 && testata[19] == 2;
}

bool GiornaleConDati(const QString& percorso) {
    const QFileInfo wal(Wal(percorso));
    return wal.exists() && wal.size() > TestataGiornale;
}

void TogliGiornaliPropriVuoti(const QString& percorso) {
#ifndef Q_OS_WIN
    if (GiornaleConDati(percorso) || (!Proprio(Wal(percorso)) && !Proprio(Shm(percorso))))
        return;
    // A log of another account's beside ours, or of no one: the pair is left whole.
    for (const QString& file : {Wal(percorso), Shm(percorso)})
        if (QFileInfo::exists(file) && !Proprio(file))
            return;
    // Closing a descriptor of a file drops every lock this process holds on it: asked while
    // no connection of this process has the database open, as the caller's guard ensures.
    if (BloccatoAltrove(percorso, InizioCondiviso, LunghezzaCondiviso) ||
        BloccatoAltrove(Shm(percorso), ByteVitaMemoria, 1))
        return;
    QFile::remove(Wal(percorso));
    QFile::remove(Shm(percorso));
#else
    Q_UNUSED(percorso);
#endif
}

bool SvuotaGiornali(const QString& percorso) {
    // A log that still holds data was not folded: removed, its transactions would be lost.
    if (GiornaleConDati(percorso))
        return false;
    QFile::remove(Shm(percorso)); // rebuilt by the next connection from an empty log
    if (!QFileInfo::exists(Wal(percorso)) || QFile::remove(Wal(percorso)) ||
        QFileInfo(Wal(percorso)).size() == 0)
        return true;
#ifndef Q_OS_WIN
    // Another account's, in a folder where only its owner may remove it: emptied in place,
    // opened without asking to create it.
    const int fd =
        ::open(QFile::encodeName(Wal(percorso)).constData(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd != -1) {
        if (::ftruncate(fd, 0) != 0) {
            // Left as it is: shorter than a header, it holds nothing the engine would read.
        }
        ::close(fd);
    }
#endif
    return true;
}

} // namespace gravo::db
