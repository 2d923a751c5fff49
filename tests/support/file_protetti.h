// Tests: the rule of a kernel that protects files in sticky folders (fs.protected_regular = 2,
// as on a stock Debian), for the engine's own opening of files: asked to create a file that
// exists, the open is refused when the file is another account's in a sticky folder open to all
// or to its group, and the file's owner does not own the folder. Machines that keep the rule off
// still meet it here, once EmulaFileProtetti has put it in the engine's place, before the
// process opens any database.
#pragma once

#include <QByteArray>
#include <QFileInfo>
#include <sqlite3.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gravo::prova {

inline int AperturaFileProtetti(const char* nome, int flags, int modo) {
    struct stat file {};
    struct stat cartella {};
    const QByteArray nomeCartella =
        QFileInfo(QString::fromLocal8Bit(nome)).absolutePath().toLocal8Bit();
    if ((flags & O_CREAT) != 0 && (flags & O_EXCL) == 0 && ::stat(nome, &file) == 0 &&
        S_ISREG(file.st_mode) && ::stat(nomeCartella.constData(), &cartella) == 0 &&
        (cartella.st_mode & S_ISVTX) != 0 && (cartella.st_mode & (S_IWOTH | S_IWGRP)) != 0 &&
        file.st_uid != cartella.st_uid && file.st_uid != ::geteuid()) {
        errno = EACCES;
        return -1;
    }
    return ::open(nome, flags, modo);
}

inline void EmulaFileProtetti() {
    sqlite3_vfs* vfs = sqlite3_vfs_find("unix");
    vfs->xSetSystemCall(vfs, "open", reinterpret_cast<sqlite3_syscall_ptr>(&AperturaFileProtetti));
}

} // namespace gravo::prova
