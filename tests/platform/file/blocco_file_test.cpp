// The guard of a database file: holders beside each other, a holder alone, and a holder that
// ended without letting go.
#include "platform/file/blocco_file.h"

#include "platform/file/posa_file.h"
#include "support/cartella_prova.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <atomic>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <optional>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace gravo {
namespace {

using Modo = BloccoFile::Modo;
using Esito = BloccoFile::Esito;
using namespace std::chrono_literals;

QStringList FileIn(const prova::CartellaProva& cartella) {
    return QDir(cartella.percorso()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Holders in one process see each other as another copy of the program would: a command that
// needs the file alone waits for the last of them, and the last one removes the lock file.
TEST(BloccoFile, TitolariCondivisiEDaSolo) {
    prova::CartellaProva cartella;
    cartella.scrivi("rilievo.MDB", "lavoro");
    const QString lavoro = cartella.file("rilievo.MDB");

    BloccoFile primo(lavoro, Modo::Condiviso);
    ASSERT_TRUE(primo.Preso());
    EXPECT_FALSE(primo.AltriUtenti());
    BloccoFile secondo(lavoro, Modo::Condiviso);
    ASSERT_TRUE(secondo.Preso());
    EXPECT_TRUE(secondo.AltriUtenti());
    EXPECT_TRUE(primo.AltriUtenti());
    EXPECT_TRUE(primo.AltriUtenti()) << "asking keeps the guard as it was";
    EXPECT_EQ(BloccoFile(lavoro, Modo::Esclusivo).esito(), Esito::Occupato);

    secondo.Rilascia();
    EXPECT_FALSE(primo.AltriUtenti());
    EXPECT_EQ(BloccoFile(lavoro, Modo::Esclusivo).esito(), Esito::Occupato);
    EXPECT_EQ(FileIn(cartella), QStringList({"rilievo.MDB", "rilievo.MDB.lock"}));
    primo.Rilascia();
    EXPECT_EQ(FileIn(cartella), QStringList({"rilievo.MDB"}));

    BloccoFile solo(lavoro, Modo::Esclusivo);
    ASSERT_TRUE(solo.Preso());
    EXPECT_EQ(BloccoFile(lavoro, Modo::Condiviso).esito(), Esito::Occupato);
    // The same file spelled another way is the same guard.
    const QString altroModo =
        cartella.file("./../" + QDir(cartella.percorso()).dirName() + "/rilievo.MDB");
    EXPECT_EQ(BloccoFile(altroModo, Modo::Condiviso).esito(), Esito::Occupato);
    solo.Rilascia();
    EXPECT_EQ(FileIn(cartella), QStringList({"rilievo.MDB"}));
    EXPECT_EQ(BloccoFile(lavoro, Modo::Condiviso).esito(), Esito::Preso);
}

// A shared holder changes to holding alone and back without ever letting go: while it holds
// the job alone nobody opens it, and a holder that meets another one stays shared.
TEST(BloccoFile, DaSoloECondivisoSenzaLasciare) {
    prova::CartellaProva cartella;
    cartella.scrivi("rilievo.MDB", "lavoro");
    const QString lavoro = cartella.file("rilievo.MDB");

    BloccoFile primo(lavoro, Modo::Condiviso);
    BloccoFile secondo(lavoro, Modo::Condiviso);
    EXPECT_EQ(primo.Escludi(), Esito::Occupato);
    EXPECT_TRUE(secondo.AltriUtenti()) << "the refused holder still holds it shared";
    EXPECT_EQ(BloccoFile(lavoro, Modo::Esclusivo).esito(), Esito::Occupato);

    secondo.Rilascia();
    EXPECT_EQ(primo.Escludi(), Esito::Preso);
    EXPECT_EQ(BloccoFile(lavoro, Modo::Condiviso).esito(), Esito::Occupato);
    primo.Condividi();
    BloccoFile terzo(lavoro, Modo::Condiviso);
    EXPECT_TRUE(terzo.Preso());
    EXPECT_TRUE(primo.AltriUtenti());
    EXPECT_EQ(BloccoFile(lavoro, Modo::Esclusivo).esito(), Esito::Occupato);
}

// Two copies opening and closing one job over and over, nobody else holding it: neither ever
// finds the guard held alone, as it would if a holder took it alone for a moment to learn about
// the others or to let go.
TEST(BloccoFile, AperturaEChiusuraNonLoTengonoMaiDaSole) {
    prova::CartellaProva cartella;
    cartella.scrivi("rilievo.MDB", "lavoro");
    const QString lavoro = cartella.file("rilievo.MDB");
    std::atomic<bool> fine = false;
    std::atomic<int> rifiutiAltraCopia = 0;
    std::thread altraCopia([&] {
        while (!fine) {
            BloccoFile guardia(lavoro, Modo::Condiviso);
            if (!guardia.Preso())
                ++rifiutiAltraCopia;
            guardia.AltriUtenti();
        }
    });
    int rifiuti = 0;
    for (int i = 0; i < 3000; ++i) {
        BloccoFile guardia(lavoro, Modo::Condiviso);
        if (!guardia.Preso())
            ++rifiuti;
        guardia.AltriUtenti();
    }
    fine = true;
    altraCopia.join();
    EXPECT_EQ(rifiuti, 0);
    EXPECT_EQ(rifiutiAltraCopia, 0);
    EXPECT_EQ(FileIn(cartella), QStringList({"rilievo.MDB"}));
}

// An opening that meets the guard held alone waits for it as long as it is told, and takes it
// once the holder has let go.
TEST(BloccoFile, UnAperturaAttendeChiLoTieneDaSolo) {
    prova::CartellaProva cartella;
    cartella.scrivi("rilievo.MDB", "lavoro");
    const QString lavoro = cartella.file("rilievo.MDB");

    BloccoFile solo(lavoro, Modo::Esclusivo);
    QElapsedTimer tempo;
    tempo.start();
    EXPECT_EQ(BloccoFile(lavoro, Modo::Condiviso, 150ms).esito(), Esito::Occupato);
    EXPECT_GE(tempo.elapsed(), 150);

    tempo.restart();
    std::thread finito([&solo] {
        QThread::msleep(300);
        solo.Rilascia();
    });
    BloccoFile aperto(lavoro, Modo::Condiviso, 20s);
    finito.join();
    EXPECT_TRUE(aperto.Preso());
    EXPECT_GE(tempo.elapsed(), 300);
    EXPECT_LT(tempo.elapsed(), 10000);
    EXPECT_EQ(BloccoFile(lavoro, Modo::Esclusivo).esito(), Esito::Occupato);
}

// Only a lock refused because someone holds it means "held elsewhere", and only a file system
// that says that it takes no locks means that there is no guard here. Any other failure of the
// lock call (a lock service failing for a moment, a failing disk) holds nothing and says
// nothing of the others: the guard is not available, with the error. The lock file made for
// nothing goes, and one that was there stays; after a conflict the file is the other holder's.
TEST(BloccoFile, SoloUnConflittoVuolDireOccupato) {
    prova::CartellaProva cartella;
    cartella.scrivi("rilievo.MDB", "lavoro");
    const QString lavoro = cartella.file("rilievo.MDB");
    const std::pair<int, Esito> casi[] = {
        {ENOLCK, Esito::NonDisponibile}, {EINVAL, Esito::NonDisponibile},
        {EIO, Esito::NonDisponibile},    {EOPNOTSUPP, Esito::SenzaBlocchi},
        {ENOSYS, Esito::SenzaBlocchi},   {EAGAIN, Esito::Occupato},
        {EWOULDBLOCK, Esito::Occupato},  {EACCES, Esito::Occupato},
    };
    for (const auto& [codice, atteso] : casi) {
        for (const Modo modo : {Modo::Condiviso, Modo::Esclusivo}) {
            SCOPED_TRACE(std::to_string(codice) +
                         (modo == Modo::Condiviso ? " condiviso" : " solo"));
            {
                const BloccoFile::GuastoSimulato guasto(codice);
                BloccoFile guardia(lavoro, modo);
                EXPECT_EQ(guardia.esito(), atteso);
                EXPECT_EQ(guardia.erroreBlocco(), atteso == Esito::NonDisponibile ? codice : 0);
                EXPECT_FALSE(guardia.AltriUtenti());
                EXPECT_EQ(guardia.Escludi(), atteso);
            }
            if (atteso != Esito::Occupato) {
                EXPECT_EQ(FileIn(cartella), QStringList({"rilievo.MDB"}));
            } else {
                EXPECT_EQ(FileIn(cartella), QStringList({"rilievo.MDB", "rilievo.MDB.lock"}));
                QFile::remove(cartella.file("rilievo.MDB.lock"));
            }
        }
    }
    cartella.scrivi("rilievo.MDB.lock", "");
    {
        const BloccoFile::GuastoSimulato guasto(EOPNOTSUPP);
        EXPECT_EQ(BloccoFile(lavoro, Modo::Condiviso).esito(), Esito::SenzaBlocchi);
    }
    {
        // The question whether anyone holds it fails as well: held, for all that is known.
        const BloccoFile::GuastoSimulato guasto(ENOLCK);
        EXPECT_TRUE(BloccoFile::Tenuto(lavoro));
        EXPECT_EQ(BloccoFile::ErroreInterrogazione(lavoro), ENOLCK);
    }
    EXPECT_EQ(FileIn(cartella), QStringList({"rilievo.MDB", "rilievo.MDB.lock"}));
}

// The rights of a lock file as the system reports them.
mode_t Permessi(const QString& percorso) {
    struct stat info {};
    return ::stat(QFile::encodeName(percorso).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

gid_t Gruppo(const QString& percorso) {
    struct stat info {};
    return ::stat(QFile::encodeName(percorso).constData(), &info) == 0 ? info.st_gid : 0;
}

void Imposta(const QString& percorso, mode_t modo) {
    ASSERT_EQ(::chmod(QFile::encodeName(percorso).constData(), modo), 0) << percorso.toStdString();
}

// A new lock file takes its folder's rights, not the job's, whatever the process's mask: every
// account that may write the folder may delete or replace the job, so it must be able to hold
// the guard. Its maker may always write it, and in a folder that hands its group down (setgid)
// the group may write it too.
TEST(BloccoFile, UnFileDiGuardiaNuovoHaIPermessiDellaCartella) {
    prova::CartellaProva cartella;
    const mode_t maschera = ::umask(022);
    struct Caso {
        mode_t cartella;
        std::optional<mode_t> lavoro; // none: the job is not made yet
        mode_t atteso;
        gid_t gruppo = 0; // the folder's group, given where the tests run as root
    };
    const bool root = ::geteuid() == 0;
    const Caso casi[] = {
        {0777, 0644, 0666}, {0777, 0666, 0666}, {0755, 0640, 0644}, {0755, 0444, 0644},
        {0777, {}, 0666},   {0750, {}, 0640},   {0700, {}, 0600},   {02775, 0644, 0664, 65534},
    };
    int n = 0;
    for (const Caso& caso : casi) {
        const QString sotto = cartella.file(QString::number(++n));
        if (caso.gruppo != 0 && !root)
            continue;
        ASSERT_TRUE(QDir().mkdir(sotto));
        if (caso.gruppo != 0) {
            ASSERT_EQ(::chown(QFile::encodeName(sotto).constData(), 0, caso.gruppo), 0);
        }
        Imposta(sotto, caso.cartella);
        const QString lavoro = QDir(sotto).filePath("rilievo.MDB");
        if (caso.lavoro) {
            cartella.scrivi(QString::number(n) + "/rilievo.MDB", "lavoro");
            Imposta(lavoro, *caso.lavoro);
        }
        const BloccoFile guardia(lavoro, Modo::Condiviso);
        ASSERT_TRUE(guardia.Preso());
        EXPECT_EQ(Permessi(lavoro + ".lock"), caso.atteso) << "caso " << n;
        if (caso.gruppo != 0) {
            EXPECT_EQ(Gruppo(lavoro + ".lock"), caso.gruppo) << "caso " << n;
        }
        EXPECT_EQ(QDir(sotto).entryList(QDir::Files | QDir::Hidden).size(), caso.lavoro ? 2 : 1)
            << "caso " << n << ": nothing but the lock file is left beside the job";
    }
    ::umask(maschera);
}

// Runs `passo` as a copy of another account reaches files: under "nobody" where the tests run
// as root (the rights of the files are checked for this thread alone), as this account
// elsewhere, where the test makes the lock file one it may only read.
void ComeAltroUtente(const std::function<void()>& passo) {
    std::thread altro([&passo] {
        if (::geteuid() == 0) {
            ::setfsgid(65534);
            ::setfsuid(65534);
        }
        passo();
    });
    altro.join();
}

// A lock file that another account may only read, as an earlier version left it under its
// maker's mask: that account holds the guard shared through it and sees who else holds it, but
// never holds it alone: refused as held while another holder has it, as unavailable once nobody
// does, since a lock on a file opened for reading excludes nobody. Its owner's next release
// removes it, and the next lock file, made with the folder's rights, serves both accounts.
TEST(BloccoFile, UnFileDiGuardiaCheSiPuoSoloLeggere) {
    prova::CartellaProva cartella;
    Imposta(cartella.percorso(), 0777);
    cartella.scrivi("rilievo.MDB", "lavoro");
    const QString lavoro = cartella.file("rilievo.MDB");
    Imposta(lavoro, 0666);
    cartella.scrivi("rilievo.MDB.lock", "");
    Imposta(lavoro + ".lock", ::geteuid() == 0 ? 0644 : 0444);

    BloccoFile altro;
    ComeAltroUtente([&] { altro = BloccoFile(lavoro, Modo::Condiviso); });
    ASSERT_TRUE(altro.Preso());
    EXPECT_FALSE(altro.AltriUtenti());
    EXPECT_TRUE(BloccoFile::Tenuto(lavoro));
    EXPECT_EQ(BloccoFile(lavoro, Modo::Esclusivo).esito(), Esito::Occupato);

    BloccoFile questo(lavoro, Modo::Condiviso);
    ASSERT_TRUE(questo.Preso());
    EXPECT_TRUE(questo.AltriUtenti());
    ComeAltroUtente([&] {
        EXPECT_TRUE(altro.AltriUtenti());
        EXPECT_EQ(altro.Escludi(), Esito::Occupato);
        EXPECT_EQ(BloccoFile(lavoro, Modo::Esclusivo).esito(), Esito::Occupato);
    });
    questo.Rilascia();
    ComeAltroUtente([&] {
        EXPECT_EQ(altro.Escludi(), Esito::NonDisponibile);
        EXPECT_TRUE(altro.Preso()) << "the refused holder still holds it shared";
        altro.Rilascia();
        EXPECT_EQ(BloccoFile(lavoro, Modo::Esclusivo).esito(), Esito::NonDisponibile);
    });
    EXPECT_EQ(FileIn(cartella), QStringList({"rilievo.MDB", "rilievo.MDB.lock"}))
        << "a reading holder cannot tell that it was the last";

    if (::geteuid() != 0)
        Imposta(lavoro + ".lock", 0644); // its owner may write it: only the other account may not
    BloccoFile(lavoro, Modo::Condiviso).Rilascia();
    EXPECT_EQ(FileIn(cartella), QStringList({"rilievo.MDB"})) << "its owner removed it";
    ComeAltroUtente([&] {
        altro = BloccoFile(lavoro, Modo::Esclusivo);
        EXPECT_EQ(altro.esito(), Esito::Preso);
    });
    EXPECT_EQ(Permessi(lavoro + ".lock"), 0666) << "the folder's rights";
    EXPECT_EQ(BloccoFile(lavoro, Modo::Esclusivo).esito(), Esito::Occupato);
    ComeAltroUtente([&] { altro.Rilascia(); });
    EXPECT_EQ(FileIn(cartella), QStringList({"rilievo.MDB"}));
}

// The child's part of the next test: it takes the guard of the file that GRAVO_BLOCCO_FIGLIO
// names, says so, and waits to be killed.
TEST(BloccoFileFiglio, TieneLaGuardiaFinoAllaFine) {
    const QString percorso = qEnvironmentVariable("GRAVO_BLOCCO_FIGLIO");
    if (percorso.isEmpty())
        GTEST_SKIP() << "solo come processo figlio di BloccoFile.UnProcessoFinitoMale...";
    const BloccoFile guardia(percorso, Modo::Condiviso);
    std::cout << (guardia.Preso() ? "preso" : "non preso") << std::endl;
    QThread::sleep(60);
}

// A copy of the program killed while it held the job: its guard goes with it, and the lock
// file it leaves behind holds nothing.
TEST(BloccoFile, UnProcessoFinitoMaleNonTrattieneIlFile) {
    prova::CartellaProva cartella;
    cartella.scrivi("rilievo.MDB", "lavoro");
    const QString lavoro = cartella.file("rilievo.MDB");
    QProcess figlio;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert("GRAVO_BLOCCO_FIGLIO", lavoro);
    figlio.setProcessEnvironment(ambiente);
    figlio.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=BloccoFileFiglio.*"});
    QByteArray uscita;
    while (!uscita.contains("preso") && figlio.waitForReadyRead(30000))
        uscita += figlio.readAllStandardOutput();
    ASSERT_TRUE(uscita.contains("\npreso")) << uscita.toStdString();

    EXPECT_EQ(BloccoFile(lavoro, Modo::Esclusivo).esito(), Esito::Occupato);
    figlio.kill();
    ASSERT_TRUE(figlio.waitForFinished(30000));
    EXPECT_TRUE(QFileInfo::exists(lavoro + ".lock"));
    BloccoFile solo(lavoro, Modo::Esclusivo);
    EXPECT_TRUE(solo.Preso());
}

// The child's part of the next test: it takes the guard of the file that
// GRAVO_BLOCCO_PROVVISORIO names, making its lock file under a provisional name as where the
// system makes no nameless file, says so once that file is made and held, and waits there to be
// killed.
TEST(BloccoFileFiglio, SiFermaColFileProvvisorio) {
    const QString percorso = qEnvironmentVariable("GRAVO_BLOCCO_PROVVISORIO");
    if (percorso.isEmpty())
        GTEST_SKIP() << "solo come processo figlio di BloccoFile.UnFileProvvisorio...";
    prova::SimulaSenzaFileSenzaNome(true);
    prova::OsservaNomeProvvisorio([] {
        std::cout << "provvisorio" << std::endl;
        QThread::sleep(60);
    });
    const BloccoFile guardia(percorso, Modo::Condiviso);
}

// Where the system makes no nameless file, a copy killed between the making of its lock file
// under a provisional name and its link leaves that file behind: the next guard removes it.
// While its maker lives it stays, whoever takes the guard meanwhile. A user's file beside the
// job stays too, also one whose name is the lock file's and six letters or digits, and files
// with content at every name a maker tries first (which sends it to a random name).
TEST(BloccoFile, UnFileProvvisorioAbbandonatoVaColProssimaGuardia) {
    prova::CartellaProva cartella;
    cartella.scrivi("rilievo.MDB", "lavoro");
    QStringList dellUtente = {"rilievo.MDB.lock.backup", "rilievo.MDB.lock.copia",
                              "rilievo.MDB.lock.old123"};
    for (int n = 0; n < 32; ++n)
        dellUtente.append(QString::asprintf("rilievo.MDB.lock.%06x", n));
    dellUtente.sort();
    for (const QString& nome : dellUtente)
        cartella.scrivi(nome, nome.endsWith("old123") ? "" : "dell'utente");
    const QString lavoro = cartella.file("rilievo.MDB");
    QProcess figlio;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert("GRAVO_BLOCCO_PROVVISORIO", lavoro);
    ambiente.insert("ASAN_OPTIONS", ambiente.value("ASAN_OPTIONS") + ":detect_leaks=0");
    figlio.setProcessEnvironment(ambiente);
    figlio.start(QCoreApplication::applicationFilePath(),
                 {"--gtest_filter=BloccoFileFiglio.SiFermaColFileProvvisorio"});
    QByteArray uscita;
    while (!uscita.contains("\nprovvisorio") && figlio.waitForReadyRead(30000))
        uscita += figlio.readAllStandardOutput();
    ASSERT_TRUE(uscita.contains("\nprovvisorio")) << uscita.toStdString();
    QStringList provvisori = FileIn(cartella);
    provvisori.removeOne("rilievo.MDB");
    for (const QString& nome : dellUtente)
        provvisori.removeOne(nome);
    ASSERT_EQ(provvisori.size(), 1) << FileIn(cartella).join(' ').toStdString();
    const QStringList dopo = QStringList{"rilievo.MDB"} + dellUtente;

    for (const Modo modo : {Modo::Condiviso, Modo::Esclusivo}) {
        const BloccoFile guardia(lavoro, modo);
        EXPECT_TRUE(guardia.Preso());
        EXPECT_TRUE(QFileInfo::exists(cartella.file(provvisori[0]))) << "its maker still lives";
    }
    figlio.kill();
    ASSERT_TRUE(figlio.waitForFinished(30000));
    const auto piu = [&dopo](const QString& nome) {
        QStringList file = dopo;
        file.append(nome);
        file.sort();
        return file;
    };
    EXPECT_EQ(FileIn(cartella), piu(provvisori[0]));
    {
        const BloccoFile guardia(lavoro, Modo::Condiviso);
        EXPECT_TRUE(guardia.Preso());
        EXPECT_EQ(FileIn(cartella), piu("rilievo.MDB.lock"));
    }
    EXPECT_EQ(FileIn(cartella), dopo);
}

} // namespace
} // namespace gravo
