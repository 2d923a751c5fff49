// Readable failure messages: GoogleTest prints a QString as its text, not as its bytes.
#pragma once

#include <QString>
#include <QStringList>
#include <ostream>

inline void PrintTo(const QString& testo, std::ostream* os) {
    *os << '"' << testo.toStdString() << '"';
}

inline void PrintTo(const QStringList& testi, std::ostream* os) {
    *os << "{\"" << testi.join(QStringLiteral("\", \"")).toStdString() << "\"}";
}
