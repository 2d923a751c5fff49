// Paths compared as the file system compares them: letter case counts on Linux, not on
// Windows or macOS.
#pragma once

#include <QDir>
#include <QString>

namespace gravo {

inline Qt::CaseSensitivity SensibilitaFileSystem() {
#if defined(Q_OS_WIN) || defined(Q_OS_DARWIN)
    return Qt::CaseInsensitive;
#else
    return Qt::CaseSensitive;
#endif
}

inline bool StessoPercorso(const QString& a, const QString& b) {
    return QDir::cleanPath(a).compare(QDir::cleanPath(b), SensibilitaFileSystem()) == 0;
}

} // namespace gravo
