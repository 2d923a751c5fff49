// Tests: the sqlite3 command-line tool as an independent reader of the database files. The test
// set-up installs it, so a missing tool is a broken set-up: the check fails, naming the package.
#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <gtest/gtest.h>
#include <optional>

namespace gravo::prova {

inline constexpr auto Sqlite3Assente =
    "sqlite3 assente: installare il pacchetto sqlite3 (scripts/install-deps.sh)";

// The tool's path; without the tool a failure of the running test and an empty text.
inline QString ProgrammaSqlite3() {
    const QString programma = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (programma.isEmpty())
        ADD_FAILURE() << Sqlite3Assente;
    return programma;
}

// What sqlite3 writes on its standard output for `comandi` on the file; none (and a failure of
// the running test) without the tool.
inline std::optional<QString> Sqlite3(const QString& file, const QString& comandi) {
    const QString programma = ProgrammaSqlite3();
    if (programma.isEmpty())
        return std::nullopt;
    QProcess processo;
    processo.start(programma, {QStringLiteral("-readonly"), file, comandi});
    EXPECT_TRUE(processo.waitForFinished(30000));
    EXPECT_EQ(processo.exitCode(), 0) << processo.readAllStandardError().toStdString();
    return QString::fromUtf8(processo.readAllStandardOutput());
}

// What sqlite3 did with `comandi` on the file opened for writing, as a user's shell opens it:
// its exit code, standard output and standard error. Stops at the first failing command.
struct EsitoSqlite3 {
    int codice = -1;
    QString uscita;
    QString errori;
};

inline EsitoSqlite3 Sqlite3Scrivi(const QString& file, const QString& comandi) {
    const QString programma = ProgrammaSqlite3();
    if (programma.isEmpty())
        return {};
    QProcess processo;
    processo.start(programma, {QStringLiteral("-bail"), file, comandi});
    EXPECT_TRUE(processo.waitForFinished(30000));
    return {processo.exitCode(), QString::fromUtf8(processo.readAllStandardOutput()),
            QString::fromUtf8(processo.readAllStandardError())};
}

} // namespace gravo::prova
