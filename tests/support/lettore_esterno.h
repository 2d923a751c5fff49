// Tests: another program reading a database, Python's sqlite3 in a read transaction of its own
// that lasts until the test lets it go. A writer's commit waits for it.
#pragma once

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace gravo::prova {

class LettoreEsterno {
public:
    // Returns once the read transaction holds the file.
    explicit LettoreEsterno(const QString& percorso) {
        const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        if (python.isEmpty()) {
            ADD_FAILURE() << "python3 assente: installare il pacchetto python3";
            return;
        }
        processo_.start(python, {QStringLiteral("-c"), QString::fromUtf8(Script), percorso});
        const bool pronto = processo_.waitForReadyRead(30000);
        const QByteArray letto = processo_.readAllStandardOutput();
        EXPECT_TRUE(pronto && letto.startsWith("letto"))
            << letto.toStdString() << processo_.readAllStandardError().toStdString();
    }
    ~LettoreEsterno() { Rilascia(); }
    LettoreEsterno(const LettoreEsterno&) = delete;
    LettoreEsterno& operator=(const LettoreEsterno&) = delete;

    // Ends the read and the program.
    void Rilascia() {
        if (processo_.state() == QProcess::NotRunning)
            return;
        processo_.write("\n");
        processo_.closeWriteChannel();
        EXPECT_TRUE(processo_.waitForFinished(30000));
    }

private:
    static constexpr const char* Script =
        "import sqlite3, sys\n"
        "c = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
        "c.execute('BEGIN')\n"
        "c.execute('SELECT count(*) FROM sqlite_schema').fetchone()\n"
        "print('letto', flush=True)\n"
        "sys.stdin.readline()\n"
        "c.execute('COMMIT')\n";

    QProcess processo_;
};

// Whether another process holds the engine's pending byte of the file, as a writer does while
// its commit waits for the readers. Asked while this process holds no lock on the file (the
// descriptor's close would drop them).
inline bool CommitInCorso(const QString& percorso) {
    const int fd = ::open(QFile::encodeName(percorso).constData(), O_RDONLY | O_CLOEXEC);
    if (fd == -1)
        return false;
    struct flock blocco {};
    blocco.l_type = F_RDLCK;
    blocco.l_whence = SEEK_SET;
    blocco.l_start = 0x40000000;
    blocco.l_len = 1;
    const bool tenuto = ::fcntl(fd, F_GETLK, &blocco) == 0 && blocco.l_type == F_WRLCK;
    ::close(fd);
    return tenuto;
}

} // namespace gravo::prova
