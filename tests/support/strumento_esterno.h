// Tests: independent readers of our outputs (ezdxf, ogrinfo...) run as external programs. The
// test set-up installs them all, so an absent tool fails the test with the Debian package that
// brings it: a missing reader is a broken set-up, never a pass.
#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <optional>

namespace gravo::prova {

struct UscitaStrumento {
    int codice = 0;
    QString testo; // standard output and standard error together
};

// Runs the program with the arguments; none, after a test failure naming `pacchetto`, when the
// program is not installed.
inline std::optional<UscitaStrumento> EseguiStrumento(const QString& programma,
                                                      const char* pacchetto,
                                                      const QStringList& argomenti) {
    const QString eseguibile = QStandardPaths::findExecutable(programma);
    if (eseguibile.isEmpty()) {
        ADD_FAILURE() << programma.toStdString() << " assente: installare il pacchetto "
                      << pacchetto << " (scripts/install-deps.sh)";
        return std::nullopt;
    }
    QProcess processo;
    processo.setProcessChannelMode(QProcess::MergedChannels);
    processo.start(eseguibile, argomenti);
    EXPECT_TRUE(processo.waitForFinished(60000)) << programma.toStdString();
    return UscitaStrumento{processo.exitCode(), QString::fromUtf8(processo.readAllStandardOutput())};
}

} // namespace gravo::prova
