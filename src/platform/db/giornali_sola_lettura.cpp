#include "platform/db/giornali_sola_lettura.h"

#include "platform/file/posa_file.h"

#include <QFile>
#include <QFileInfo>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace gravo::db {

#ifdef Q_OS_WIN

GiornaliSolaLettura::GiornaliSolaLettura(const QString&) {}

void GiornaliSolaLettura::DopoApertura() const {}

#else

namespace {

constexpr const char* Suffissi[] = {"-wal", "-shm"};

// A database kept in the WAL journal, as its header says (bytes 18 and 19).
bool InGiornaleWal(const QByteArray& nome) {
    const int fd = ::open(nome.constData(), O_RDONLY | O_CLOEXEC);
    if (fd == -1)
        return false;
    unsigned char testata[20] = {};
    const bool letta = ::pread(fd, testata, sizeof testata, 0) == sizeof testata;
    ::close(fd);
    return letta && testata[18] == 2 && testata[19] == 2;
}

} // namespace

GiornaliSolaLettura::GiornaliSolaLettura(const QString& percorso)
    : nome_(QFile::encodeName(percorso)),
      cartella_(QFile::encodeName(QFileInfo(percorso).absolutePath())) {
    struct stat lavoro {};
    struct stat cartella {};
    if (::access(nome_.constData(), R_OK) != 0 || ::access(nome_.constData(), W_OK) == 0 ||
        ::stat(nome_.constData(), &lavoro) != 0 || ::stat(cartella_.constData(), &cartella) != 0 ||
        !InGiornaleWal(nome_))
        return;
    soloLettura_ = true;
    lettura_ = lavoro.st_mode & 0444;
    gruppoLavoro_ = lavoro.st_gid;
    scritturaCartella_ = cartella.st_mode & 0022;
    gruppoCartella_ = cartella.st_gid;
    // One byte each: SQLite gives an empty log file that it opens the job's rights, and reads a
    // log shorter than its header as empty, a shared-memory file as one to set up.
    for (const char* suffisso : Suffissi) {
        const int fd = PosaFileNuovo(nome_ + suffisso, cartella_, [this](int nuovo) {
            DaiPermessi(nuovo);
            const char zero = 0;
            if (::write(nuovo, &zero, 1) != 1) {
                // Left empty: the rights are given back once the engine has opened it.
            }
        });
        if (fd != -1)
            ::close(fd);
    }
}

void GiornaliSolaLettura::DopoApertura() const {
    if (!soloLettura_)
        return;
    for (const char* suffisso : Suffissi) {
        const int fd = ::open((nome_ + suffisso).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd == -1)
            continue;
        struct stat proprio {};
        if (::fstat(fd, &proprio) == 0 && proprio.st_uid == ::geteuid())
            DaiPermessi(fd);
        ::close(fd);
    }
}

// Read for those who may read the job, write for those of them whom the folder lets write, in
// the job's group where this account may give it.
void GiornaliSolaLettura::DaiPermessi(int fd) const {
    if (::fchown(fd, static_cast<uid_t>(-1), gruppoLavoro_) != 0) {
        // Not a member of the job's group: the file keeps the group it was made with.
    }
    struct stat proprio {};
    if (::fstat(fd, &proprio) != 0)
        return;
    const unsigned scrivibili = lettura_ >> 1;
    unsigned scrittura = scrivibili & scritturaCartella_ & S_IWOTH;
    if (proprio.st_gid == gruppoCartella_)
        scrittura |= scrivibili & scritturaCartella_ & S_IWGRP;
    ::fchmod(fd, static_cast<mode_t>(lettura_ | scrittura | S_IRUSR | S_IWUSR));
}

#endif

} // namespace gravo::db
