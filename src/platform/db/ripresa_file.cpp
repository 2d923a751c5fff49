#include "platform/db/ripresa_file.h"

#include "platform/db/giornale_lavoro.h"
#include "platform/file/temporanei_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtGlobal>

#include <cerrno>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace gravo::db {

#ifdef Q_OS_WIN

int RiprendiFile(int, const QString&, const QString&) {
    return ENOTSUP;
}

QStringList CopieDiRipresa(const QString&) {
    return {};
}

void RimuoviRipreseAbbandonate(const QString&) {}

#else

namespace {

// Copies the whole content of the file open at `originale`, from its start, into `fd` and puts
// it on the disk; 0 or the system's error number. Read through the descriptor that was judged:
// whatever stands at the file's name by now is not what is copied.
int CopiaIn(int originale, int fd) {
    char blocco[65536];
    int errore = 0;
    for (off_t posizione = 0; errore == 0;) {
        const ssize_t letti = ::pread(originale, blocco, sizeof blocco, posizione);
        if (letti < 0 && errno == EINTR)
            continue;
        if (letti <= 0) {
            errore = letti < 0 ? errno : 0;
            break;
        }
        posizione += letti;
        for (ssize_t scritti = 0; errore == 0 && scritti < letti;) {
            const ssize_t n =
                ::write(fd, blocco + scritti, static_cast<std::size_t>(letti - scritti));
            errore = n < 0 ? errno : n == 0 ? EIO : 0;
            scritti += n > 0 ? n : 0;
        }
    }
    if (errore == 0 && ::fsync(fd) != 0)
        errore = errno;
    return errore;
}

} // namespace

// The copy is made and held first, then filled: a take-over killed at any step of its copy
// leaves a copy that nobody holds.
int RiprendiFile(int originale, const QString& file, const QString& percorso) {
    struct stat database {};
    if (::stat(QFile::encodeName(percorso).constData(), &database) != 0)
        return errno;
    FileTrattenuto trattenuto;
    const QString copia = CreaTemporaneoTrattenuto(file, trattenuto);
    if (copia.isEmpty())
        return errno != 0 ? errno : EACCES;
    const QByteArray nome = QFile::encodeName(copia);
    const int fd = ::open(nome.constData(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd == -1) {
        const int errore = errno;
        ::unlink(nome.constData());
        return errore;
    }
    if (::fchown(fd, static_cast<uid_t>(-1), database.st_gid) != 0) {
        // Not a group of this account's: the copy stays in its own.
    }
    ::fchmod(fd, database.st_mode & 0666);
    int errore = CopiaIn(originale, fd);
    if (::close(fd) != 0 && errore == 0)
        errore = errno;
    if (errore == 0 && ::rename(nome.constData(), QFile::encodeName(file).constData()) != 0)
        errore = errno;
    if (errore != 0)
        ::unlink(nome.constData());
    return errore;
}

QStringList CopieDiRipresa(const QString& percorso) {
    QStringList copie;
    for (const QString& file : {FileGiornale(percorso), FileLog(percorso)})
        copie += Abbandonati(file, percorso);
    return copie;
}

void RimuoviRipreseAbbandonate(const QString& percorso) {
    for (const QString& file : {FileGiornale(percorso), FileLog(percorso)})
        RimuoviAbbandonati(file, percorso);
}

#endif

} // namespace gravo::db
