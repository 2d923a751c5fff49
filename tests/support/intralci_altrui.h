// What another account may leave at a name the program opens or replaces: a FIFO, a socket, a
// folder, symbolic links (to a file of the user's, to /dev/zero, to a FIFO, to nothing). Each is
// made as nobody's where the tests run as root, as another account of the office would make it.
#pragma once

#include "support/due_account.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QStringList>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

namespace gravo::prova {

struct IntralcioAltrui {
    const char* nome;
    // Makes the entry at the path; `fifo` is a FIFO beside it, `fileUtente` a file of the user's.
    std::function<void(const QString& voce, const QString& fifo, const QString& fileUtente)> crea;
    // Words the refusal or notice must hold to say truly what stands there.
    QString descrizione;
};

inline void CreaFifo(const QString& percorso) {
    ASSERT_EQ(::mkfifo(QFile::encodeName(percorso).constData(), 0666), 0);
}

inline void CreaSocket(const QString& percorso) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un indirizzo{};
    indirizzo.sun_family = AF_UNIX;
    const QByteArray nome = QFile::encodeName(percorso);
    ASSERT_LT(static_cast<std::size_t>(nome.size()), sizeof indirizzo.sun_path);
    std::memcpy(indirizzo.sun_path, nome.constData(), static_cast<std::size_t>(nome.size()));
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&indirizzo), sizeof indirizzo), 0);
    ::close(fd);
}

inline void CreaCollegamento(const QString& meta, const QString& percorso) {
    ASSERT_EQ(
        ::symlink(QFile::encodeName(meta).constData(), QFile::encodeName(percorso).constData()), 0);
}

// The entries, each handed to nobody; the words are those the system's kinds go by.
inline std::vector<IntralcioAltrui> IntralciAltrui() {
    const auto diNobody = [](const QString& voce) { Cedi(voce, UtenteNobody, 0666); };
    return {
        {"FIFO",
         [=](const QString& v, const QString&, const QString&) {
             CreaFifo(v);
             diNobody(v);
         },
         QStringLiteral("una FIFO")},
        {"socket",
         [=](const QString& v, const QString&, const QString&) {
             CreaSocket(v);
             diNobody(v);
         },
         QStringLiteral("un socket")},
        {"collegamento a un file dell'utente",
         [=](const QString& v, const QString&, const QString& f) {
             CreaCollegamento(f, v);
             diNobody(v);
         },
         QStringLiteral("collegamento simbolico dell'utente \"nobody\"")},
        {"collegamento a /dev/zero",
         [=](const QString& v, const QString&, const QString&) {
             CreaCollegamento(QStringLiteral("/dev/zero"), v);
             diNobody(v);
         },
         QStringLiteral("collegamento simbolico dell'utente \"nobody\" che porta a \"/dev/zero\"")},
        {"collegamento a una FIFO",
         [=](const QString& v, const QString& fifo, const QString&) {
             CreaCollegamento(fifo, v);
             diNobody(v);
         },
         QStringLiteral("collegamento simbolico dell'utente \"nobody\"")},
        {"collegamento che non porta a nulla",
         [=](const QString& v, const QString&, const QString&) {
             CreaCollegamento(v + QStringLiteral(".mancante"), v);
             diNobody(v);
         },
         QStringLiteral("collegamento simbolico dell'utente \"nobody\"")},
    };
}

// The entry at a path as the system gives it, to tell that it stayed as it was.
inline struct stat Voce(const QString& percorso) {
    struct stat voce {};
    EXPECT_EQ(::lstat(QFile::encodeName(percorso).constData(), &voce), 0) << percorso.toStdString();
    return voce;
}

inline bool StessaVoce(const struct stat& a, const struct stat& b) {
    return a.st_ino == b.st_ino && a.st_dev == b.st_dev && a.st_mode == b.st_mode &&
           a.st_uid == b.st_uid;
}

// Runs `azione` and gives the seconds it took. A reader waiting at a FIFO of `fifo` is let go
// after `attesa`, so that a command that waits there ends (late) rather than hang the tests.
inline double SecondiCon(const QStringList& fifo, std::chrono::seconds attesa,
                         const std::function<void()>& azione) {
    std::mutex m;
    std::condition_variable fatto;
    bool finito = false;
    std::thread guardia([&] {
        std::unique_lock blocco(m);
        if (fatto.wait_for(blocco, attesa, [&] { return finito; }))
            return;
        // A writer's opening lets a waiting reader's opening return; it then reads the end.
        do {
            for (const QString& nome : fifo) {
                struct stat voce {};
                const QByteArray n = QFile::encodeName(nome);
                if (::stat(n.constData(), &voce) != 0 || !S_ISFIFO(voce.st_mode))
                    continue;
                const int fd = ::open(n.constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0)
                    ::close(fd);
            }
        } while (!fatto.wait_for(blocco, std::chrono::milliseconds(100), [&] { return finito; }));
    });
    QElapsedTimer tempo;
    tempo.start();
    try {
        azione();
    } catch (...) {
        {
            std::lock_guard blocco(m);
            finito = true;
        }
        fatto.notify_all();
        guardia.join();
        throw;
    }
    const double secondi = static_cast<double>(tempo.elapsed()) / 1000.0;
    {
        std::lock_guard blocco(m);
        finito = true;
    }
    fatto.notify_all();
    guardia.join();
    return secondi;
}

} // namespace gravo::prova
