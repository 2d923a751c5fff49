// Tests of what another account leaves at the names of the files the user's program replaces, in
// an office's shared folders: open to everyone (0777), or to the office's group (2775, the
// set-group bit giving every new file the folder's group). The user, D, is "daemon"; the other
// account, N, is "nobody", a member of the office's group (daemon's) beside its own. The test
// process plays D for a scope (ComeUtente); N's files are made by root and handed to N.
#pragma once

#include "support/come_utente.h"
#include "support/due_account.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <csignal>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gravo::prova {

inline constexpr gid_t GruppoUfficio = 1; // daemon's group

struct CartellaCondivisa {
    const char* nome;
    mode_t modo;
};
inline constexpr CartellaCondivisa CartelleCondivise[] = {{"aperta", 0777}, {"gruppo", 02775}};

// The shared folder `c` made under `base`, root's, in the office's group.
inline QString CreaCartellaCondivisa(const QString& base, const CartellaCondivisa& c) {
    const QString percorso = CartellaComune(base, QString::fromLatin1(c.nome), c.modo);
    const QByteArray nome = QFile::encodeName(percorso);
    EXPECT_EQ(::chown(nome.constData(), 0, GruppoUfficio), 0);
    EXPECT_EQ(::chmod(nome.constData(), c.modo), 0);
    return percorso;
}

// This process as D, with the mask the office's accounts have (022), until the scope's end.
class ComeD {
public:
    ComeD() : maschera_(::umask(022)), utente_(UtenteDaemon, {GruppoUfficio}) {}
    ~ComeD() { ::umask(maschera_); }
    ComeD(const ComeD&) = delete;
    ComeD& operator=(const ComeD&) = delete;

private:
    mode_t maschera_;
    ComeUtente utente_;
};

// The file of N's at `percorso`: `contenuto`, made `sparso` bytes long where that is given (a
// sparse file: its size costs no disk), with `modo`.
inline void FileDiN(const QString& percorso, const QByteArray& contenuto, mode_t modo,
                    qint64 sparso = 0) {
    QFile file(percorso);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << percorso.toStdString();
    ASSERT_EQ(file.write(contenuto), contenuto.size());
    file.close();
    if (sparso > 0) {
        ASSERT_EQ(::truncate(QFile::encodeName(percorso).constData(), sparso), 0);
    }
    // Handed to N, then given its mode: a change of owner clears the set-id bits.
    ASSERT_EQ(::lchown(QFile::encodeName(percorso).constData(), UtenteNobody, UtenteNobody), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(percorso).constData(), modo), 0);
}

// The entries of `cartella` that are `utente`'s, looked at with lstat(2).
template <class Funzione>
void PerOgniVoceDi(const QString& cartella, uid_t utente, Funzione funzione) {
    for (const QString& nome : QDir(cartella).entryList(QDir::AllEntries | QDir::Hidden |
                                                        QDir::System | QDir::NoDotAndDotDot)) {
        struct stat voce {};
        if (::lstat(QFile::encodeName(cartella + u'/' + nome).constData(), &voce) == 0 &&
            voce.st_uid == utente)
            funzione(nome, voce);
    }
}

// The files of `utente` in `cartella` that carry set-user, set-group or sticky bits, each as
// "name mode".
inline QStringList ConBitSpeciali(const QString& cartella, uid_t utente) {
    QStringList trovati;
    PerOgniVoceDi(cartella, utente, [&](const QString& nome, const struct stat& voce) {
        if ((voce.st_mode & 07000) != 0)
            trovati << nome + QStringLiteral(" %1").arg(voce.st_mode & 07777, 0, 8);
    });
    return trovati;
}

// The disk that the files of `utente` in `cartella` take, in bytes (st_blocks).
inline qint64 DiscoOccupato(const QString& cartella, uid_t utente) {
    qint64 byte = 0;
    PerOgniVoceDi(cartella, utente, [&](const QString&, const struct stat& voce) {
        byte += static_cast<qint64>(voce.st_blocks) * 512;
    });
    return byte;
}

// No file this process writes grows past `byte` while the scope lasts (RLIMIT_FSIZE; the write
// past it fails with EFBIG): a copy of a file of gigabytes fails at once rather than fill the
// disk.
class ScrittureLimitate {
public:
    explicit ScrittureLimitate(qint64 byte) {
        ::getrlimit(RLIMIT_FSIZE, &prima_);
        segnale_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limite = prima_;
        limite.rlim_cur = static_cast<rlim_t>(byte);
        EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &limite), 0);
    }
    ~ScrittureLimitate() {
        ::setrlimit(RLIMIT_FSIZE, &prima_);
        std::signal(SIGXFSZ, segnale_);
    }
    ScrittureLimitate(const ScrittureLimitate&) = delete;
    ScrittureLimitate& operator=(const ScrittureLimitate&) = delete;

private:
    rlimit prima_{};
    void (*segnale_)(int) = SIG_DFL;
};

} // namespace gravo::prova
