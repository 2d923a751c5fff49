// What the tests of many processes at once share: a page of counts mapped by every process,
// and whether a process still runs.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace gravo::prova {

// The counts of the file at `percorso`, as large as T already, mapped for every process that
// maps it; nullptr when it cannot be.
template <class T> T* MappaCondivisa(const QString& percorso) {
    const int fd = ::open(QFile::encodeName(percorso).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    void* pagina = ::mmap(nullptr, sizeof(T), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    ::close(fd);
    return pagina == MAP_FAILED ? nullptr : static_cast<T*>(pagina);
}

// Whether the process runs and is not ending: a killed process's locks go with its files, which
// the system closes only once the process is on its way out (PF_EXITING in its flags) or later.
inline bool ProcessoVivo(int pid) {
    constexpr unsigned long InUscita = 0x4; // PF_EXITING
    QFile stato(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stato.open(QIODevice::ReadOnly))
        return false;
    const QByteArray riga = stato.readAll();
    // After the name in brackets: state, ppid, pgrp, session, tty, tpgid, flags.
    const QList<QByteArray> campi = riga.mid(riga.lastIndexOf(')') + 2).split(' ');
    return campi.size() > 6 && campi[0] != "Z" && campi[0] != "X" &&
           (campi[6].toULong() & InUscita) == 0;
}

} // namespace gravo::prova
