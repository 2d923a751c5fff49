// What another account leaves at the names of a job's journal ("J.MDB-journal") and of an
// earlier version's log ("J.MDB-wal"), in a shared folder, against the job's owner:
// - a journal forged by an account that may not write the job (built by the engine itself on a
//   copy, an uncommitted transaction's journal) is not played back: the job keeps its rows,
//   opens for reading, and the words name the file, its owner and who can remove it;
// - a second name of another file there is neither emptied nor removed, at the opening and at
//   the engine's exclusive hold of the job;
// - a FIFO, a socket, a folder or a link there is not waited on, followed or removed: the
//   opening ends at once, for reading, in words that name the entry.
//
// - a journal forged by an account that may not write the job is not played back into it while
//   that account exchanges the job's name with a copy of its own, over and over, as the job
//   opens: the engine plays a journal back only as judged against the file it holds.
//
// - nobody's journal that daemon takes over is copied from the file daemon judged: a link to a
//   private file of daemon's, renamed over the journal as the take-over's copy appears, never
//   puts that file's content where nobody can read it.
//
// The job's owner is "daemon", the other account "nobody", a third "bin": this process takes
// each account in turn (its saved user id stays root), so the tests are skipped where they do
// not run as root. The job's rows are read by the sqlite3 tool from a copy of the job's file.
#include "platform/db/db_engine.h"
#include "platform/db/errore_db.h"
#include "platform/db/esclusiva_lavoro.h"
#include "platform/db/giornale_lavoro.h"
#include "support/cartella_prova.h"
#include "support/come_utente.h"
#include "support/due_account.h"
#include "support/strumento_sqlite3.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace gravo::db {
namespace {

constexpr uid_t Daemon = prova::UtenteDaemon;
constexpr uid_t Nobody = prova::UtenteNobody;
constexpr uid_t Bin = 2;

using prova::ComeUtente;

QByteArray Nome(const QString& percorso) {
    return QFile::encodeName(percorso);
}

struct stat Voce(const QString& percorso) {
    struct stat voce {};
    EXPECT_EQ(::lstat(Nome(percorso).constData(), &voce), 0) << percorso.toStdString();
    return voce;
}

void Esegui(sqlite3* db, const char* sql) {
    char* errore = nullptr;
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &errore), SQLITE_OK) << errore;
}

class GiornaleEstraneo : public ::testing::Test {
protected:
    void SetUp() override {
        if (!prova::Amministratore())
            GTEST_SKIP() << "servono tre utenti diversi da root";
    }

    // daemon's job J.MDB with the rows 1, 2, 3 in the folder `comune`, with `modo`.
    QString lavoro(const QString& comune, mode_t modo) {
        const QString percorso = QDir(comune).filePath(QStringLiteral("J.MDB"));
        Database nuovo = CreateDatabase(percorso);
        nuovo.Execute(QStringLiteral("CREATE TABLE T (x INTEGER)"));
        nuovo.Execute(QStringLiteral("INSERT INTO T VALUES (1), (2), (3)"));
        nuovo.Close();
        prova::Cedi(percorso, Daemon, modo);
        return percorso;
    }

    // The job's rows, read by the sqlite3 tool from a copy of its file alone: beside the job
    // itself the tool would look at the journal too.
    std::optional<QString> righe(const QString& percorso) {
        const QString copia = cartella.file(QStringLiteral("copia_%1.mdb").arg(++copie));
        EXPECT_TRUE(QFile::copy(percorso, copia));
        return prova::Sqlite3(copia, QStringLiteral("SELECT group_concat(x) FROM T;"));
    }

    // A journal of an uncommitted transaction of the engine's over a copy of the job whose
    // rows were made 101, 102, 103: played back into the job it would make the job's rows
    // those. Its pages are spilled, so its header counts them, as a killed writer's does.
    QByteArray giornaleFalso(const QString& percorso) {
        const QString copia = cartella.file(QStringLiteral("falso_%1.mdb").arg(++copie));
        EXPECT_TRUE(QFile::copy(percorso, copia));
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(Nome(copia).constData(), &db), SQLITE_OK);
        Esegui(db, "UPDATE T SET x = x + 100");
        Esegui(db, "PRAGMA cache_size = 2");
        Esegui(db, "BEGIN");
        Esegui(db, "UPDATE T SET x = x + 1000");
        Esegui(db, "CREATE TABLE Riempitivo (b BLOB)");
        for (int i = 0; i < 50; ++i)
            Esegui(db, "INSERT INTO Riempitivo VALUES (zeroblob(3000))");
        QFile giornale(copia + QStringLiteral("-journal"));
        EXPECT_TRUE(giornale.open(QIODevice::ReadOnly));
        const QByteArray contenuto = giornale.readAll();
        giornale.close();
        Esegui(db, "ROLLBACK");
        sqlite3_close(db);
        EXPECT_GT(contenuto.size(), 1024);
        return contenuto;
    }

    prova::CartellaProva cartella;
    int copie = 0;
};

// nobody's journal beside daemon's 0644 job, which nobody may not write, in a folder where only
// a file's owner may remove it and in one where all may. daemon's opening leaves the job's rows
// and the file as they were, opens the job for reading, and says so naming the file and nobody;
// a write is refused in the same words.
TEST_F(GiornaleEstraneo, UnGiornaleDiChiNonPuoScrivereIlLavoroNonVieneRiprodotto) {
    for (const mode_t modoCartella : {mode_t{01777}, mode_t{0777}}) {
        SCOPED_TRACE(modoCartella);
        const QString comune = prova::CartellaComune(
            cartella.percorso(), QStringLiteral("comune%1").arg(modoCartella, 0, 8), modoCartella);
        const QString percorso = lavoro(comune, 0644);
        const QString giornale = percorso + QStringLiteral("-journal");
        const QByteArray falso = giornaleFalso(percorso);
        {
            QFile file(giornale);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(falso);
        }
        prova::Cedi(giornale, Nobody, 0666);
        QString parole;
        {
            ComeUtente daemon(Daemon);
            Database lavoro = OpenDatabase(percorso);
            EXPECT_TRUE(lavoro.SolaLettura());
            parole = TestoGiornaleEstraneo(percorso);
            try {
                lavoro.Execute(QStringLiteral("INSERT INTO T VALUES (4)"));
                ADD_FAILURE() << "la scrittura non è stata rifiutata";
            } catch (const ErroreDb& e) {
                EXPECT_TRUE(e.descrizione().contains(giornale)) << e.descrizione().toStdString();
                EXPECT_TRUE(e.descrizione().contains(QStringLiteral("\"nobody\"")));
            }
        }
        EXPECT_EQ(righe(percorso), QStringLiteral("1,2,3\n"));
        EXPECT_EQ(QFile(giornale).size(), falso.size());
        EXPECT_EQ(Voce(giornale).st_uid, Nobody);
        for (const QString& parte :
             {giornale, QStringLiteral("\"nobody\""), QStringLiteral("non è stato cambiato"),
              QStringLiteral("non può scrivere il lavoro")})
            EXPECT_TRUE(parole.contains(parte)) << parole.toStdString();
        // Who can remove it: in the sticky folder nobody or whoever manages the folder.
        EXPECT_EQ(parole.contains(QStringLiteral("chi gestisce la cartella")),
                  modoCartella == 01777)
            << parole.toStdString();
    }
}

// A second name of bin's 0666 file of 1000 bytes at the journal's name, in a sticky folder,
// beside a job bin may not write (0644) and beside one it may (0666): neither daemon's opening
// nor its exclusive hold of the job empties the file or removes the name.
TEST_F(GiornaleEstraneo, UnSecondoNomeDiUnAltroFileNonVieneSvuotato) {
    for (const mode_t modoLavoro : {mode_t{0644}, mode_t{0666}}) {
        SCOPED_TRACE(modoLavoro);
        const QString comune = prova::CartellaComune(
            cartella.percorso(), QStringLiteral("comune%1").arg(modoLavoro, 0, 8));
        const QString percorso = lavoro(comune, modoLavoro);
        const QString altro = QDir(comune).filePath(QStringLiteral("altro.dat"));
        const QByteArray contenuto(1000, 'x');
        cartella.scrivi(QStringLiteral("altro.dat"), contenuto);
        ASSERT_TRUE(QFile::rename(cartella.file(QStringLiteral("altro.dat")), altro));
        prova::Cedi(altro, Bin, 0666);
        const QString giornale = percorso + QStringLiteral("-journal");
        ASSERT_EQ(::link(Nome(altro).constData(), Nome(giornale).constData()), 0);
        {
            ComeUtente daemon(Daemon);
            try {
                OpenDatabase(percorso).Close();
                EsclusivaLavoro esclusiva(percorso);
                EXPECT_TRUE(esclusiva.Presa());
            } catch (const ErroreDb& e) {
                ADD_FAILURE() << e.descrizione().toStdString();
            }
            EXPECT_FALSE(TestoGiornaleEstraneo(percorso).isEmpty());
        }
        EXPECT_EQ(Voce(altro).st_nlink, 2u);
        QFile file(altro);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), contenuto);
        EXPECT_EQ(righe(percorso), QStringLiteral("1,2,3\n"));
    }
}

// What nobody may put at the name of the journal or of the log beside daemon's job in a sticky
// folder: each opening ends within seconds, in words that name the entry and its owner, for
// reading where the journal's name is taken (the log's stops no write); the entry stays as it
// was.
TEST_F(GiornaleEstraneo, NessunaVoceCheNonSiaUnFileFermaOIngannaLApertura) {
    const QString comune = prova::CartellaComune(cartella.percorso(), QStringLiteral("comune"));
    const QString percorso = lavoro(comune, 0644);
    const QString privato = cartella.file(QStringLiteral("privato.dat"));
    cartella.scrivi(QStringLiteral("privato.dat"), QByteArray(4096, 'p'));
    prova::Cedi(privato, Daemon, 0600);
    const QString fifoAltrove = QDir(comune).filePath(QStringLiteral("tubo"));
    ASSERT_EQ(::mkfifo(Nome(fifoAltrove).constData(), 0666), 0);
    const std::vector<std::pair<const char*, std::function<void(const QString&)>>> voci = {
        {"FIFO", [](const QString& v) { ASSERT_EQ(::mkfifo(Nome(v).constData(), 0666), 0); }},
        {"socket",
         [](const QString& v) {
             const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un indirizzo{};
             indirizzo.sun_family = AF_UNIX;
             std::strncpy(indirizzo.sun_path, Nome(v).constData(), sizeof indirizzo.sun_path - 1);
             ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&indirizzo), sizeof indirizzo), 0);
             ::close(s);
         }},
        {"cartella", [](const QString& v) { ASSERT_TRUE(QDir().mkdir(v)); }},
        {"collegamento al file di daemon",
         [&](const QString& v) { ASSERT_TRUE(QFile::link(privato, v)); }},
        {"collegamento a /dev/zero",
         [](const QString& v) { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), v)); }},
        {"collegamento a una FIFO",
         [&](const QString& v) { ASSERT_TRUE(QFile::link(fifoAltrove, v)); }},
        {"collegamento spezzato",
         [&](const QString& v) { ASSERT_TRUE(QFile::link(QDir(comune).filePath("nulla"), v)); }},
    };
    for (const char* coda : {"-journal", "-wal"}) {
        const QString nome = percorso + QString::fromLatin1(coda);
        for (const auto& [tipo, crea] : voci) {
            SCOPED_TRACE(std::string(coda) + " " + tipo);
            crea(nome);
            ASSERT_FALSE(HasFatalFailure());
            prova::Cedi(nome, Nobody, 0666);
            const struct stat prima = Voce(nome);
            // In a thread of its own, so that an opening that waits fails the test alone.
            auto esito = std::make_shared<std::promise<std::pair<bool, QString>>>();
            std::future<std::pair<bool, QString>> fine = esito->get_future();
            std::thread([esito, percorso] {
                std::pair<bool, QString> visto;
                {
                    ComeUtente daemon(Daemon);
                    try {
                        Database lavoro = OpenDatabase(percorso);
                        visto = {lavoro.SolaLettura(), TestoGiornaleEstraneo(percorso)};
                    } catch (const ErroreDb& e) {
                        visto = {false, QStringLiteral("errore: ") + e.descrizione()};
                    }
                }
                esito->set_value(visto);
            }).detach();
            if (fine.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
                ADD_FAILURE() << "l'apertura attende ancora";
                // Its other end, so that the waiting opening ends.
                const int altro = ::open(Nome(nome).constData(), O_RDWR | O_NONBLOCK);
                fine.wait();
                ::close(altro);
            }
            const auto [solaLettura, parole] = fine.get();
            EXPECT_EQ(solaLettura, std::string(coda) == "-journal") << parole.toStdString();
            EXPECT_TRUE(parole.contains(QDir::toNativeSeparators(nome))) << parole.toStdString();
            EXPECT_TRUE(parole.contains(QStringLiteral("\"nobody\""))) << parole.toStdString();
            EXPECT_TRUE(parole.contains(QStringLiteral("chi gestisce la cartella")))
                << parole.toStdString();
            const struct stat dopo = Voce(nome);
            EXPECT_EQ(dopo.st_ino, prima.st_ino);
            EXPECT_EQ(dopo.st_mode, prima.st_mode);
            EXPECT_EQ(righe(percorso), QStringLiteral("1,2,3\n"));
            if (S_ISDIR(dopo.st_mode))
                ASSERT_TRUE(QDir().rmdir(nome));
            else
                ASSERT_TRUE(QFile::remove(nome));
        }
    }
    EXPECT_EQ(QFile(privato).size(), 4096);
}

// nobody's forged journal beside daemon's 0644 job in a folder of daemon's group that nobody
// may write too (2775 with nobody in the group, 0777), and nobody's own 0666 copy of the job
// beside it: a child of nobody's exchanges the job's name with the copy's in a loop
// (renameat2 RENAME_EXCHANGE) while daemon opens the job, round after round. daemon's file,
// wherever the loop leaves it, keeps its rows in every round.
TEST_F(GiornaleEstraneo, UnGiornaleFalsoNonEntraNelLavoroMentreIlSuoNomeVieneScambiato) {
    constexpr gid_t GruppoComune = 1; // daemon's
    struct Caso {
        mode_t modoCartella;
        int giri;
    };
    for (const Caso& caso : {Caso{02775, 60}, Caso{0777, 40}}) {
        SCOPED_TRACE(caso.modoCartella);
        const QString comune = prova::CartellaComune(
            cartella.percorso(), QStringLiteral("scambio%1").arg(caso.modoCartella, 0, 8),
            caso.modoCartella);
        ASSERT_EQ(::chown(Nome(comune).constData(), 0, GruppoComune), 0);
        int entrati = 0;
        for (int giro = 0; giro < caso.giri; ++giro) {
            const QString percorso = lavoro(comune, 0644);
            const QString giornale = percorso + QStringLiteral("-journal");
            const QString copia = QDir(comune).filePath(QStringLiteral("copia.mdb"));
            QFile::remove(copia);
            ASSERT_TRUE(QFile::copy(percorso, copia));
            prova::Cedi(copia, Nobody, 0666);
            {
                QFile file(giornale);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                file.write(giornaleFalso(percorso));
            }
            prova::Cedi(giornale, Nobody, 0666);
            const ino_t proprio = Voce(percorso).st_ino;
            const pid_t figlio = ::fork();
            ASSERT_GE(figlio, 0);
            if (figlio == 0) {
                prova::DiventaUtente(Nobody, Nobody, {GruppoComune});
                for (;;)
                    ::syscall(SYS_renameat2, AT_FDCWD, Nome(percorso).constData(), AT_FDCWD,
                              Nome(copia).constData(), 2 /* RENAME_EXCHANGE */);
            }
            {
                ComeUtente daemon(Daemon);
                try {
                    Database aperto = OpenDatabase(percorso);
                    aperto.OpenRecordset(QStringLiteral("T")).Close();
                } catch (const ErroreDb&) {
                    // Refused or read-only: what counts is daemon's file.
                }
            }
            ::kill(figlio, SIGKILL);
            ::waitpid(figlio, nullptr, 0);
            const QString suo = Voce(percorso).st_ino == proprio ? percorso : copia;
            ASSERT_EQ(Voce(suo).st_ino, proprio);
            if (righe(suo) != QStringLiteral("1,2,3\n"))
                ++entrati;
            QFile::remove(percorso);
            QFile::remove(copia);
            QFile::remove(giornale);
        }
        EXPECT_EQ(entrati, 0) << "giri su " << caso.giri;
    }
}

// Whether a file whose name starts with `inizio` and ends with ".tmp" is in the folder.
bool CopiaComparsa(const QByteArray& cartella, const QByteArray& inizio) {
    DIR* elenco = ::opendir(cartella.constData());
    if (elenco == nullptr)
        return false;
    bool trovata = false;
    while (const dirent* voce = ::readdir(elenco)) {
        const QByteArray nome(voce->d_name);
        trovata = trovata || (nome.startsWith(inizio) && nome.endsWith(".tmp"));
    }
    ::closedir(elenco);
    return trovata;
}

// nobody's journal of a killed write (0644, nobody in the job's group, 0664) in a 2775 folder of
// that group: daemon's opening takes it over. A child of nobody's waits for the take-over's copy
// to appear, renames its link to daemon's private 0600 file over the journal, then reads the
// journal's name for a while: it never finds daemon's private words there.
TEST_F(GiornaleEstraneo, LaRipresaCopiaIlGiornaleGiudicatoNonQuelloCheLoSostituisce) {
    constexpr gid_t GruppoComune = 1; // daemon's
    constexpr int Giri = 25;
    const QString comune =
        prova::CartellaComune(cartella.percorso(), QStringLiteral("ripresa"), 02775);
    ASSERT_EQ(::chown(Nome(comune).constData(), 0, GruppoComune), 0);
    const QByteArray segreto = "PAROLE-PRIVATE-DI-DAEMON";
    const QString privato = cartella.file(QStringLiteral("privato.txt"));
    cartella.scrivi(QStringLiteral("privato.txt"), segreto.repeated(200));
    prova::Cedi(privato, Daemon, 0600);
    int letti = 0;
    for (int giro = 0; giro < Giri; ++giro) {
        const QString percorso = lavoro(comune, 0664);
        const QString giornale = percorso + QStringLiteral("-journal");
        {
            QFile file(giornale);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(giornaleFalso(percorso));
        }
        ASSERT_EQ(::chown(Nome(giornale).constData(), Nobody, GruppoComune), 0);
        ASSERT_EQ(::chmod(Nome(giornale).constData(), 0644), 0);
        const QString collegamento = QDir(comune).filePath(QStringLiteral("collegamento"));
        ASSERT_TRUE(QFile::link(privato, collegamento));
        ASSERT_EQ(::lchown(Nome(collegamento).constData(), Nobody, GruppoComune), 0);
        const pid_t figlio = ::fork();
        ASSERT_GE(figlio, 0);
        if (figlio == 0) {
            prova::DiventaUtente(Nobody, Nobody, {GruppoComune});
            const QByteArray inizio = QFileInfo(giornale).fileName().toLocal8Bit() + '.';
            const auto fine = std::chrono::steady_clock::now() + std::chrono::seconds(3);
            while (!CopiaComparsa(Nome(comune), inizio) &&
                   std::chrono::steady_clock::now() < fine) {
            }
            ::rename(Nome(collegamento).constData(), Nome(giornale).constData());
            const auto lettura = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
            while (std::chrono::steady_clock::now() < lettura) {
                QFile file(giornale);
                if (file.open(QIODevice::ReadOnly) && file.readAll().contains(segreto))
                    ::_exit(1);
            }
            ::_exit(0);
        }
        {
            ComeUtente daemon(Daemon);
            try {
                OpenDatabase(percorso).Close();
            } catch (const ErroreDb&) {
                // What counts is what nobody could read.
            }
        }
        int stato = 0;
        ASSERT_EQ(::waitpid(figlio, &stato, 0), figlio);
        ASSERT_TRUE(WIFEXITED(stato));
        letti += WEXITSTATUS(stato);
        QFile::remove(percorso);
        QFile::remove(giornale);
        QFile::remove(collegamento);
        for (const QString& resto : QDir(comune).entryList(QDir::Files | QDir::System))
            QFile::remove(QDir(comune).filePath(resto));
    }
    EXPECT_EQ(letti, 0) << "giri su " << Giri;
    QFile file(privato);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), segreto.repeated(200));
}

} // namespace
} // namespace gravo::db
