/*
 * Removes a single directory entry once its type is judged, with errno telling why on refusal; the
 * two public functions differ only in whether a symbolic link may go.
 */
#include "platform/file/eliminazione_file.h"

#include "platform/file/file_blocco.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace gravo {

namespace {

// Removes the regular file at `percorso`, or a symbolic link there where `collegamento`.
bool Elimina(const QString& percorso, bool collegamento) {
#ifdef Q_OS_WIN
    const QFileInfo voce(percorso);
    // exists() follows links, so a link whose target is gone counts as present only through
    // isSymLink().
    if (!voce.exists() && !voce.isSymLink()) {
        errno = ENOENT;
        return false;
    }
    if (!(voce.isSymLink() ? collegamento : voce.isFile())) {
        errno = ErroreNonFileNormale;
        return false;
    }
    return QFile::remove(percorso);
#else
    const QByteArray nome = QFile::encodeName(percorso);
    const qsizetype barra = nome.lastIndexOf('/');
    // "a" gives ".", "/a" gives "/" and "/x/a" gives "/x".
    const QByteArray cartella = barra < 0 ? QByteArray(".") : barra == 0 ? "/" : nome.left(barra);
    const QByteArray voce = nome.mid(barra + 1);
    // O_PATH needs no read permission on the folder, so one that may be written but not listed
    // still works.
    const int fd = ::open(cartella.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat vista {};
    int esito = ::fstatat(fd, voce.constData(), &vista, AT_SYMLINK_NOFOLLOW);
    if (esito == 0 && !S_ISREG(vista.st_mode) && !(collegamento && S_ISLNK(vista.st_mode))) {
        errno = ErroreNonFileNormale;
        esito = -1;
    }
    if (esito == 0)
        esito = ::unlinkat(fd, voce.constData(), 0);
    // close may overwrite errno, which the caller reads after a false.
    const int numero = errno;
    ::close(fd);
    errno = numero;
    return esito == 0;
#endif
}

} // namespace

bool EliminaFileNormale(const QString& percorso) {
    return Elimina(percorso, false);
}

bool EliminaVoce(const QString& percorso) {
    return Elimina(percorso, true);
}

} // namespace gravo
