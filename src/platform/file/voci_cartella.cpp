#include "platform/file/voci_cartella.h"

#include <QDir>
#include <QFile>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

namespace gravo {

bool CreaCartella(const QString& percorso) {
    return QDir().mkpath(percorso);
}

bool RimuoviFile(const QString& percorso) {
#ifdef Q_OS_WIN
    return QFile::remove(percorso);
#else
    return ::unlink(QFile::encodeName(percorso).constData()) == 0;
#endif
}

} // namespace gravo
