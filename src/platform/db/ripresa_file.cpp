#include "platform/db/ripresa_file.h"

#include "platform/db/giornale_lavoro.h"
#include "platform/file/temporanei_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtGlobal>

#include <cerrno>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#include <unistd.h>
#include <fcntl.h>
#endif

namespace gravo::db {

#ifdef Q_OS_WIN

int RiprendiFile(const QString&, const QString&) {
    return ENOTSUP;
}

QStringList CopieDiRipresa(const QString&) {
    return {};
}

void RimuoviRipreseAbbandonate(const QString&) {}

#else

namespace {

// The letters mkstemp puts after "<file>." in a take-over's copy.
constexpr int LettereRipresa = 6;

// Whether `nome` is the name of a take-over's copy of the file named `base`.
bool NomeDiRipresa(const QString& nome, const QString& base) {
    if (nome.size() != base.size() + 1 + LettereRipresa || !nome.startsWith(base + u'.'))
        return false;
    for (qsizetype i = base.size() + 1; i < nome.size(); ++i) {
        const char16_t c = nome[i].unicode();
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')))
            return false;
    }
    return true;
}

// Copies the whole content of `file` into `fd` and puts it on the disk; 0 or the system's
// error number.
int CopiaIn(const QString& file, int fd) {
    const int originale = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
    if (originale == -1)
        return errno;
    char blocco[65536];
    int errore = 0;
    while (errore == 0) {
        const ssize_t letti = ::read(originale, blocco, sizeof blocco);
        if (letti <= 0) {
            errore = letti < 0 ? errno : 0;
            break;
        }
        for (ssize_t scritti = 0; errore == 0 && scritti < letti;) {
            const ssize_t n =
                ::write(fd, blocco + scritti, static_cast<std::size_t>(letti - scritti));
            errore = n < 0 ? errno : n == 0 ? EIO : 0;
            scritti += n > 0 ? n : 0;
        }
    }
    ::close(originale);
    if (errore == 0 && ::fsync(fd) != 0)
        errore = errno;
    return errore;
}

} // namespace

// The copy is made and held first, then filled: a take-over killed at any step of its copy
// leaves a copy that nobody holds.
int RiprendiFile(const QString& file, const QString& percorso) {
    struct stat database {};
    if (::stat(QFile::encodeName(percorso).constData(), &database) != 0)
        return errno;
    QByteArray modello = QFile::encodeName(file) + ".XXXXXX";
    const int fd = ::mkstemp(modello.data());
    if (fd == -1)
        return errno;
    FileTrattenuto trattenuto;
    if (!trattenuto.trattieni(QFile::decodeName(modello))) {
        // Taken meanwhile for a dead take-over's: it is not this one's to finish.
        ::close(fd);
        return EBUSY;
    }
    if (::fchown(fd, static_cast<uid_t>(-1), database.st_gid) != 0) {
        // Not a group of this account's: the copy stays in its own.
    }
    ::fchmod(fd, database.st_mode & 0666);
    int errore = CopiaIn(file, fd);
    if (::close(fd) != 0 && errore == 0)
        errore = errno;
    if (errore == 0 && ::rename(modello.constData(), QFile::encodeName(file).constData()) != 0)
        errore = errno;
    if (errore != 0)
        ::unlink(modello.constData());
    return errore;
}

QStringList CopieDiRipresa(const QString& percorso) {
    QStringList copie;
    for (const QString& file : {FileGiornale(percorso), FileLog(percorso)}) {
        const QFileInfo ripreso(file);
        const QDir cartella = ripreso.absoluteDir();
        // No wildcard filter: the job's own name may hold the wildcards' characters.
        for (const QString& nome : cartella.entryList(
                 QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name))
            if (NomeDiRipresa(nome, ripreso.fileName()))
                copie.append(cartella.filePath(nome));
    }
    return copie;
}

void RimuoviRipreseAbbandonate(const QString& percorso) {
    for (const QString& copia : CopieDiRipresa(percorso)) {
        // Removed only while held here: a living take-over holds its copy while it makes it.
        FileTrattenuto trattenuto;
        if (trattenuto.trattieni(copia) && trattenuto.eAncora(copia))
            QFile::remove(copia);
    }
}

#endif

} // namespace gravo::db
