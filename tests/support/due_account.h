// Tests of files that two user accounts share in one folder: each account is a child process of
// the test (see tests/app/ui/processo_figlio.h) that leaves root for the account it plays. Both
// accounts exist on every Debian system; the tests that need them are skipped where the tests
// do not run as root.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <vector>

#include <grp.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gravo::prova {

inline constexpr uid_t UtenteDaemon = 1;     // "daemon", group 1
inline constexpr uid_t UtenteNobody = 65534; // "nobody", group 65534

inline bool Amministratore() {
    return ::geteuid() == 0;
}

// This process becomes `utente` in the group `gruppo`, with `altriGruppi` beside it, for good;
// umask 022, as the accounts of the shared folders have.
inline void DiventaUtente(uid_t utente, gid_t gruppo, const std::vector<gid_t>& altriGruppi) {
    ASSERT_EQ(::setgroups(altriGruppi.size(), altriGruppi.data()), 0);
    ASSERT_EQ(::setgid(gruppo), 0);
    ASSERT_EQ(::setuid(utente), 0);
    ::umask(022);
    ::prctl(PR_SET_DUMPABLE, 1); // the sanitizers' leak check looks at the process
}

// The same in the group of the same number as the account, and no other.
inline void DiventaUtente(uid_t utente) {
    DiventaUtente(utente, static_cast<gid_t>(utente), {});
}

// The account a parent hands its child as "uid gid [supplementary groups...]": the child's
// test folder `cartella`, made before the account changed, becomes the account's own, with all
// it holds; then this process becomes that account.
inline void DiventaUtenteDato(const QString& utente, const QString& cartella) {
    const QStringList parti = utente.split(' ', Qt::SkipEmptyParts);
    ASSERT_GE(parti.size(), 2) << utente.toStdString();
    const uid_t uid = parti[0].toUInt();
    const gid_t gid = parti[1].toUInt();
    std::vector<gid_t> altri;
    for (qsizetype i = 2; i < parti.size(); ++i)
        altri.push_back(parti[i].toUInt());
    ASSERT_EQ(::chown(QFile::encodeName(cartella).constData(), uid, gid), 0);
    for (QDirIterator voce(cartella, QDir::AllEntries | QDir::NoDotAndDotDot,
                           QDirIterator::Subdirectories);
         voce.hasNext();)
        ASSERT_EQ(::chown(QFile::encodeName(voce.next()).constData(), uid, gid), 0);
    DiventaUtente(uid, gid, altri);
}

// The file (or link) at `percorso` handed to `utente`, with `modo`.
inline void Cedi(const QString& percorso, uid_t utente, mode_t modo) {
    const QByteArray nome = QFile::encodeName(percorso);
    ASSERT_EQ(::lchown(nome.constData(), utente, static_cast<gid_t>(utente)), 0) << nome.data();
    struct stat voce {};
    ASSERT_EQ(::lstat(nome.constData(), &voce), 0);
    if (!S_ISLNK(voce.st_mode)) {
        ASSERT_EQ(::chmod(nome.constData(), modo), 0) << nome.data();
    }
}

// A folder `nome` in `cartella` (opened to everyone for the way in) with `modo`: 01777 is a
// shared folder where only a file's owner may replace or remove it.
inline QString CartellaComune(const QString& cartella, const QString& nome, mode_t modo = 01777) {
    const QString percorso = QDir(cartella).filePath(nome);
    EXPECT_EQ(::chmod(QFile::encodeName(cartella).constData(), 0755), 0);
    EXPECT_TRUE(QDir().mkdir(percorso));
    EXPECT_EQ(::chmod(QFile::encodeName(percorso).constData(), modo), 0);
    return percorso;
}

// The owner of the file at `percorso`, -1 when there is none.
inline long Proprietario(const QString& percorso) {
    struct stat voce {};
    if (::lstat(QFile::encodeName(percorso).constData(), &voce) != 0)
        return -1;
    return static_cast<long>(voce.st_uid);
}

} // namespace gravo::prova
