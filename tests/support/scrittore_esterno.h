// Tests: another program that writes a job, as users do with other tools: Python's sqlite3 in a
// write transaction of its own, with no part in the program's guard, optionally run under
// `strace` with a fault injected into its calls on the job.
#pragma once

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace gravo::prova {

// The rows the other program adds to the readings of the job.
inline constexpr int AggiunteEsterne = 3000;

// Its script: a write transaction of AggiunteEsterne rows, open ("aperta") until a line comes on
// its standard input; then its commit ("confermata").
inline constexpr auto ScriptScrittoreEsterno = R"(
import sqlite3, sys
c = sqlite3.connect(sys.argv[1], isolation_level=None, timeout=30)
c.execute('BEGIN IMMEDIATE')
c.executemany('INSERT INTO Punti_battuti (Chiave) VALUES (?)',
              [('E%d' % i,) for i in range(3000)])
print('aperta', flush=True)
sys.stdin.readline()
c.execute('COMMIT')
print('confermata', flush=True)
)";

// Starts it on the job, through `strace` with `guasto` injected into its writes of the job where
// given ("pwrite64:signal=KILL:when=2": killed at its second write, half-way through its
// commit), and waits for its transaction to be open, its journal beside the job.
inline void AvviaScrittoreEsterno(QProcess& scrittore, const QString& percorso,
                                  const QString& guasto = {}) {
    QStringList argomenti = {QStringLiteral("-c"), QString::fromLatin1(ScriptScrittoreEsterno),
                             percorso};
    QString programma = QStringLiteral("python3");
    if (!guasto.isEmpty()) {
        programma = QStandardPaths::findExecutable(QStringLiteral("strace"));
        ASSERT_FALSE(programma.isEmpty())
            << "strace assente: installare il pacchetto strace (scripts/install-deps.sh)";
        argomenti = QStringList{"-f", "-qq", "-o", "/dev/null", "-P", percorso, "-e",
                                "trace=pwrite64", "-e", "inject=" + guasto, "python3"} +
                    argomenti;
    }
    scrittore.start(programma, argomenti);
    ASSERT_TRUE(scrittore.waitForStarted(30000));
    QByteArray uscita;
    while (!uscita.contains('\n') && scrittore.waitForReadyRead(60000))
        uscita += scrittore.readAllStandardOutput();
    ASSERT_EQ(uscita, QByteArray("aperta\n")) << scrittore.readAllStandardError().toStdString();
    ASSERT_GT(QFileInfo(percorso + QStringLiteral("-journal")).size(), 0) << "its journal";
}

// Lets it commit and waits for its end.
inline QByteArray ConfermaScrittoreEsterno(QProcess& scrittore) {
    scrittore.write("\n");
    EXPECT_TRUE(scrittore.waitForFinished(60000));
    return scrittore.readAllStandardOutput() + scrittore.readAllStandardError();
}

// A journal that holds a write to undo beside the job: the other program killed half-way through
// its commit.
inline void GiornaleInterrotto(const QString& percorso) {
    QProcess scrittore;
    ASSERT_NO_FATAL_FAILURE(
        AvviaScrittoreEsterno(scrittore, percorso, QStringLiteral("pwrite64:signal=KILL:when=2")));
    EXPECT_FALSE(ConfermaScrittoreEsterno(scrittore).contains("confermata"));
    ASSERT_GT(QFileInfo(percorso + QStringLiteral("-journal")).size(), 0);
}

} // namespace gravo::prova
