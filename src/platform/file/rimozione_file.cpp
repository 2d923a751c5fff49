/*
 * Predicts from owners and mode bits, without trying a removal, whether the system would refuse
 * it, and words the reason for the user. On POSIX systems the check looks at the file and its
 * folder, then names the owner by turning the file's uid into an account name. The answer holds
 * only for the moment of asking.
 */
#include "platform/file/rimozione_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifndef Q_OS_WIN
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace gravo {

#ifdef Q_OS_WIN

// No obstacle is ever reported on Windows: a refusal shows only when the removal itself is tried.
std::optional<FileNonRimovibile> OstacoloRimozione(const QString&) {
    return std::nullopt;
}

QString ProprietarioFile(const QString& file) {
    return QFileInfo(file).owner();
}

QString NomeAccount(unsigned utente) {
    return QString::number(utente);
}

#else

QString NomeAccount(unsigned utente) {
    // The entry's storage may be overwritten by a later lookup, so the name is copied out at once.
    const passwd* voce = ::getpwuid(utente);
    return voce != nullptr ? QString::fromLocal8Bit(voce->pw_name) : QString::number(utente);
}

QString ProprietarioFile(const QString& file) {
    struct stat info {};
    if (::lstat(QFile::encodeName(file).constData(), &info) != 0)
        return QString();
    return NomeAccount(info.st_uid);
}

std::optional<FileNonRimovibile> OstacoloRimozione(const QString& file) {
    const QString cartella = QFileInfo(file).absolutePath();
    const QByteArray nomeCartella = QFile::encodeName(cartella);
    struct stat info {};
    struct stat infoCartella {};
    // A link is judged as itself, since removing it leaves its target alone, but a linked folder
    // is followed to the real one.
    if (::lstat(QFile::encodeName(file).constData(), &info) != 0 ||
        ::stat(nomeCartella.constData(), &infoCartella) != 0)
        return std::nullopt;
    const QString nativa = QDir::toNativeSeparators(cartella);
    // Removal changes the folder, so the file's own mode plays no part.
    if (::access(nomeCartella.constData(), W_OK | X_OK) != 0)
        return FileNonRimovibile{ProprietarioFile(file),
                                 QStringLiteral("la cartella \"%1\" non consente a questo utente "
                                                "di eliminarvi file")
                                     .arg(nativa)};
    // The owner of the file or of the folder may, and an account with the right to change any
    // file's owner (root); the system tells only by trying, so root is taken to have it.
    const uid_t utente = ::geteuid();
    // In a 1777 folder of uid 0, uid 1000 is refused uid 1001's file but not its own.
    if ((infoCartella.st_mode & S_ISVTX) != 0 && info.st_uid != utente &&
        infoCartella.st_uid != utente && utente != 0)
        return FileNonRimovibile{ProprietarioFile(file),
                                 QStringLiteral("nella cartella \"%1\" solo il proprietario di un "
                                                "file può eliminarlo o sostituirlo")
                                     .arg(nativa)};
    return std::nullopt;
}

#endif

} // namespace gravo
