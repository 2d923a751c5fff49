// Files that only their owner may replace.
#include "platform/file/proprietario_file.h"

#include "platform/errore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifndef Q_OS_WIN
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#endif
#ifdef Q_OS_LINUX
#include <linux/capability.h>
#include <sys/syscall.h>
#endif

namespace gravo {

namespace {

// The code that VerificaSostituibile throws with, the same 75 that a refused replacement of a set
// carries.
constexpr long ErroreAccessoFile = 75;

#ifndef Q_OS_WIN

// Whether this process may replace and remove any file whatever its folder (the administrator,
// or a process given that right alone): the kernel's CAP_FOWNER. Where the rights cannot be
// read, the administrator is the one who has it.
bool SostituisceOgniFile() {
#ifdef Q_OS_LINUX
    // Process 0 means the caller itself. Version 3 of the call fills two 32-bit blocks, so the
    // array must keep that length or the kernel would write past its end.
    __user_cap_header_struct testa{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct diritti[_LINUX_CAPABILITY_U32S_3]{};
    if (::syscall(SYS_capget, &testa, diritti) != 0)
        return ::geteuid() == 0;
    // CAP_FOWNER is 3, so this tests bit 3 (value 8) of block 0. The effective set is read because
    // it is the one the kernel checks.
    return (diritti[CAP_FOWNER / 32].effective & (1U << (CAP_FOWNER % 32))) != 0;
#else
    return ::geteuid() == 0;
#endif
}

#endif

} // namespace

// An account of another machine on a shared disk has no name here.
QString NomeAccount(unsigned utente) {
#ifdef Q_OS_WIN
    return QString::number(utente);
#else
    // sysconf gives -1 where the system sets no limit, hence the fallback size.
    const long suggerita = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> spazio(suggerita > 0 ? static_cast<std::size_t>(suggerita) : 16384);
    passwd voce{};
    passwd* trovata = nullptr;
    // An unknown account is no error for getpwuid_r: it returns 0 and leaves the pointer null, so
    // both are tested. A failure, a buffer too small included, ends in the number too: account
    // 1004 becomes "1004".
    if (::getpwuid_r(utente, &voce, spazio.data(), spazio.size(), &trovata) == 0 && trovata &&
        trovata->pw_name && *trovata->pw_name)
        return QString::fromLocal8Bit(trovata->pw_name);
    return QString::number(utente);
#endif
}

namespace {

#ifndef Q_OS_WIN

// Whether a file of `proprietario` in the folder `cartella` is one this process may neither
// replace nor remove there.
bool Trattenuto(uid_t proprietario, const QString& cartella) {
    const uid_t io = ::geteuid();
    if (proprietario == io)
        return false;
    struct stat voce {};
    // The sticky bit lets only the file's owner, the folder's owner or a holder of CAP_FOWNER
    // remove an entry. In a folder of mode 1777 owned by root, account 1002 is held off a file of
    // 1001; with mode 0777 it is not. A folder that cannot be looked at counts as not holding.
    return ::stat(QFile::encodeName(cartella).constData(), &voce) == 0 &&
           (voce.st_mode & S_ISVTX) != 0 && voce.st_uid != io && !SostituisceOgniFile();
}
#endif

} // namespace

std::optional<QString> ProprietarioCheTrattiene(const QString& percorso) {
#ifdef Q_OS_WIN
    Q_UNUSED(percorso);
    return std::nullopt;
#else
    // The entry itself is what a rename replaces: a link is judged by its own owner.
    struct stat file {};
    if (::lstat(QFile::encodeName(percorso).constData(), &file) != 0 ||
        !Trattenuto(file.st_uid, QFileInfo(percorso).absolutePath()))
        return std::nullopt;
    return NomeAccount(file.st_uid);
#endif
}

std::optional<QString> ProprietarioCheSarebbeTrattenuto(const QString& percorso) {
#ifdef Q_OS_WIN
    Q_UNUSED(percorso);
    return std::nullopt;
#else
    const uid_t io = ::geteuid();
    struct stat file {};
    struct stat cartella {};
    // Unlike ProprietarioCheTrattiene this follows a link and judges the file it leads to.
    if (::stat(QFile::encodeName(percorso).constData(), &file) != 0 || file.st_uid == io ||
        ::stat(QFile::encodeName(QFileInfo(percorso).absolutePath()).constData(), &cartella) != 0)
        return std::nullopt;
    // Sticky alone is not enough: 1777 and 1770 count as shared, 1755 does not, since there only
    // the folder's owner can write. CAP_FOWNER is not consulted here.
    const bool comune = (cartella.st_mode & S_ISVTX) != 0 &&
                        (cartella.st_mode & (S_IWGRP | S_IWOTH)) != 0 && cartella.st_uid != io;
    if (!comune)
        return std::nullopt;
    return NomeAccount(file.st_uid);
#endif
}

QString ProprietarioFile(const QString& file) {
#ifdef Q_OS_WIN
    return QFileInfo(file).owner();
#else
    struct stat info {};
    if (::lstat(QFile::encodeName(file).constData(), &info) != 0)
        return QString();
    return NomeAccount(info.st_uid);
#endif
}

bool FileScrivibile(const QString& percorso) {
#ifdef Q_OS_WIN
    return QFileInfo(percorso).isWritable();
#else
    return ::access(QFile::encodeName(percorso).constData(), W_OK) == 0;
#endif
}

bool CartellaScrivibile(const QString& cartella) {
#ifdef Q_OS_WIN
    return QFileInfo(cartella).isWritable();
#else
    // Adding or removing an entry takes both write and search permission on the folder.
    return ::access(QFile::encodeName(cartella).constData(), W_OK | X_OK) == 0;
#endif
}

QString AltroProprietario(const QString& file) {
#ifdef Q_OS_WIN
    Q_UNUSED(file);
    return {};
#else
    struct stat info {};
    // Empty stands both for a file of this account and for one that cannot be looked at.
    if (::lstat(QFile::encodeName(file).constData(), &info) != 0 || info.st_uid == ::geteuid())
        return {};
    return NomeAccount(info.st_uid);
#endif
}

std::optional<FileNonRimovibile> OstacoloRimozione(const QString& file) {
    // exists() follows links and is false for a dangling one, which is still an entry to remove.
    if (!QFileInfo::exists(file) && !QFileInfo(file).isSymLink())
        return std::nullopt;
    const QString cartella = QDir::toNativeSeparators(QFileInfo(file).absolutePath());
#ifndef Q_OS_WIN
    // Tested before the owner because a folder closed to writing stops even the file's own owner;
    // the name returned may then be this account's.
    if (!CartellaScrivibile(QFileInfo(file).absolutePath()))
        return FileNonRimovibile{ProprietarioFile(file),
                                 QStringLiteral("la cartella \"%1\" non consente a questo utente "
                                                "di eliminarvi file")
                                     .arg(cartella)};
#endif
    if (const std::optional<QString> proprietario = ProprietarioCheTrattiene(file))
        return FileNonRimovibile{*proprietario,
                                 QStringLiteral("nella cartella \"%1\" solo il proprietario di un "
                                                "file può eliminarlo o sostituirlo")
                                     .arg(cartella)};
    return std::nullopt;
}

bool SecondoNomeTrattenuto(const QString& origine, const QString& cartella) {
#ifdef Q_OS_WIN
    Q_UNUSED(origine);
    Q_UNUSED(cartella);
    return false;
#else
    // A second name shares the owner of its origin, so that owner is judged against the folder
    // where the name would be made: true means this process could not remove it from there
    // afterwards.
    struct stat file {};
    return ::lstat(QFile::encodeName(origine).constData(), &file) == 0 &&
           Trattenuto(file.st_uid, cartella);
#endif
}

QString TestoTrattenuto(const QString& percorso, const QString& utente) {
    // Both values go in with one call, so a "%2" inside the path is not taken for the place of the
    // account's name.
    return QString::fromUtf8(TestoFileDiAltroUtente)
        .arg(QDir::toNativeSeparators(percorso), utente);
}

void VerificaSostituibile(const QString& percorso) {
    if (const std::optional<QString> utente = ProprietarioCheTrattiene(percorso))
        throw Errore(ErroreAccessoFile, TestoTrattenuto(percorso, *utente));
}

} // namespace gravo
