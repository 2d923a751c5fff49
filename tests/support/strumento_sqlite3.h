// Tests: the sqlite3 command-line tool as an independent reader of the database files. Without
// the tool the check is skipped with a message (the CI set-up installs it).
#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <gtest/gtest.h>
#include <iostream>
#include <optional>

namespace gravo::prova {

// What sqlite3 writes on its standard output for `comandi` on the file; none without the tool.
inline std::optional<QString> Sqlite3(const QString& file, const QString& comandi) {
    const QString programma = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (programma.isEmpty()) {
        std::cout << "sqlite3 assente: controllo saltato\n";
        return std::nullopt;
    }
    QProcess processo;
    processo.start(programma, {QStringLiteral("-readonly"), file, comandi});
    EXPECT_TRUE(processo.waitForFinished(30000));
    EXPECT_EQ(processo.exitCode(), 0) << processo.readAllStandardError().toStdString();
    return QString::fromUtf8(processo.readAllStandardOutput());
}

} // namespace gravo::prova
