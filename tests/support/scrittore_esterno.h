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
// commit), by the interpreter `python` (ComeUtente: under another account), and waits for its
// transaction to be open, its journal beside the job.
inline void AvviaScrittoreEsterno(QProcess& scrittore, const QString& percorso,
                                  const QString& guasto = {},
                                  const QStringList& python = {QStringLiteral("python3")}) {
    QStringList comando =
        python +
        QStringList{QStringLiteral("-c"), QString::fromLatin1(ScriptScrittoreEsterno), percorso};
    if (!guasto.isEmpty()) {
        const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
        ASSERT_FALSE(strace.isEmpty())
            << "strace assente: installare il pacchetto strace (scripts/install-deps.sh)";
        comando = QStringList{"-f", "-qq",
                              "-o", "/dev/null",
                              "-P", percorso,
                              "-e", "trace=pwrite64",
                              "-e", "inject=" + guasto} +
                  comando;
        comando.prepend(strace);
    }
    scrittore.start(comando.first(), comando.mid(1));
    ASSERT_TRUE(scrittore.waitForStarted(30000));
    QByteArray uscita;
    // Python under strace, at low priority on a busy machine, may take minutes to start.
    while (!uscita.contains('\n') && scrittore.waitForReadyRead(600000))
        uscita += scrittore.readAllStandardOutput();
    ASSERT_EQ(uscita, QByteArray("aperta\n")) << scrittore.readAllStandardError().toStdString();
    ASSERT_GT(QFileInfo(percorso + QStringLiteral("-journal")).size(), 0) << "its journal";
}

// The system's interpreter run as the account `utente` of group `gruppo`, with `altri` groups
// beside it (the test runs as root; the interpreter of root's own may be out of its reach).
inline QStringList ComeUtente(uint utente, uint gruppo, const QList<uint>& altri = {}) {
    QStringList gruppi = {QString::number(gruppo)};
    for (const uint altro : altri)
        gruppi.append(QString::number(altro));
    return {QStringLiteral("setpriv"), QStringLiteral("--reuid=%1").arg(utente),
            QStringLiteral("--regid=%1").arg(gruppo),
            QStringLiteral("--groups=") + gruppi.join(u','), QStringLiteral("/usr/bin/python3")};
}

// Lets it commit and waits for its end.
inline QByteArray ConfermaScrittoreEsterno(QProcess& scrittore) {
    scrittore.write("\n");
    EXPECT_TRUE(scrittore.waitForFinished(600000));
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
