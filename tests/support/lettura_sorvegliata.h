// A reading that may never end (a FIFO waited on) or take all the memory there is (an endless
// device, a file of one huge line), run in a child process of the test: the child is stopped
// when it runs past its time or its memory, and the test hears which, instead of hanging or
// being killed with the machine's memory gone.
#pragma once

#include "platform/errore.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <csignal>
#include <exception>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace gravo::prova {

struct EsitoSorvegliato {
    bool finita = false;       // the child ended by itself, in time and within its memory
    bool oltreMemoria = false; // stopped for taking more memory than allowed
    QString parole;            // what the reading gave, or the Errore it threw ("Errore 75: ...")
};

// The resident memory of process `pid`, in kB; 0 when it cannot be read.
inline long MemoriaResidenteKb(pid_t pid) {
    std::ifstream stato("/proc/" + std::to_string(pid) + "/status");
    std::string parola;
    while (stato >> parola)
        if (parola == "VmRSS:") {
            long kb = 0;
            stato >> kb;
            return kb;
        }
    return 0;
}

// Runs `lettura` in a child of this process, which may take `secondi` and `megabyte` of memory
// beyond what this process holds now.
inline EsitoSorvegliato LetturaSorvegliata(const std::function<QString()>& lettura,
                                           int secondi = 20, long megabyte = 200) {
    EsitoSorvegliato esito;
    int tubo[2];
    if (::pipe(tubo) != 0)
        return esito;
    const long limiteKb = MemoriaResidenteKb(::getpid()) + megabyte * 1024;
    const pid_t figlio = ::fork();
    if (figlio == 0) {
        ::close(tubo[0]);
        QString parole;
        try {
            parole = lettura();
        } catch (const Errore& e) {
            parole = QStringLiteral("Errore %1: %2").arg(e.numero()).arg(e.descrizione());
        } catch (const std::exception& e) {
            parole = QStringLiteral("eccezione: ") + QString::fromUtf8(e.what());
        }
        const QByteArray byte = parole.toUtf8();
        qsizetype scritti = 0;
        while (scritti < byte.size()) {
            const ssize_t n = ::write(tubo[1], byte.constData() + scritti,
                                      static_cast<size_t>(byte.size() - scritti));
            if (n <= 0)
                break;
            scritti += n;
        }
        ::_exit(0); // no exit handlers, no leak check of the parent's state
    }
    ::close(tubo[1]);
    ::fcntl(tubo[0], F_SETFL, O_NONBLOCK);
    QByteArray uscita;
    const auto leggi = [&] {
        char blocco[4096];
        for (ssize_t n; (n = ::read(tubo[0], blocco, sizeof blocco)) > 0;)
            uscita.append(blocco, n);
    };
    const auto fine = std::chrono::steady_clock::now() + std::chrono::seconds(secondi);
    int stato = 0;
    for (;;) {
        leggi();
        if (::waitpid(figlio, &stato, WNOHANG) == figlio) {
            esito.finita = WIFEXITED(stato) && WEXITSTATUS(stato) == 0;
            break;
        }
        const bool troppa = MemoriaResidenteKb(figlio) > limiteKb;
        if (troppa || std::chrono::steady_clock::now() > fine) {
            esito.oltreMemoria = troppa;
            ::kill(figlio, SIGKILL);
            ::waitpid(figlio, &stato, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    leggi();
    ::close(tubo[0]);
    esito.parole = QString::fromUtf8(uscita);
    return esito;
}

} // namespace gravo::prova
