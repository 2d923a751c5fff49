// The File menu's commands that read a job whole and then replace or remove its file (the
// compaction, the repair, the delete, a duplicate over the job) beside another program that
// opens the job through the engine, which the program's guard does not see:
// - beside an outside write transaction (Python's sqlite3) each is refused before any work, and
//   so is the rebuild of an older version's job at its opening,
//   saying that another program or copy reads or writes the job; the writer's commit then lands
//   in the job, and, killed in that commit, leaves the job whole;
// - beside an outside connection open on the job with no transaction, each goes, and that
//   connection's write afterwards is refused by the engine: its file was moved;
// - what a killed compaction left beside the job goes at the next command that holds the job
//   alone, and the delete lists it; files that only look like it stay;
// - a lock call that fails with ENOLCK or EIO, on the job or on its guard's lock file, refuses
//   the command naming the job, the file and the error (a child of the test under a preloaded
//   stand-in of fcntl, support/guasto_fcntl.cpp);
// - in the folders an office shares (its group's without the setgid bit, open to all, sticky,
//   its group's with the setgid bit), each of these commands and both conversions, given by
//   one account beside an outside writer of the other, are refused in those words and change
//   nothing; the writer's commit then lands, or, killed in it, leaves the job whole;
// - the same beside a copy of this program that works without the guard (its account may not
//   open the lock file), in the middle of its write of readings: refused, and the copy's write
//   lands whole;
// - under load, copies of the program of both accounts compacting and repairing one job while
//   outside writers of both accounts commit into it, each killed at random instants: every
//   commit that returned is in the job, and the job is sound.
// The job's rows and soundness are read by Python's sqlite3 or the sqlite3 tool, which play a
// journal back.
#include "altra_copia.h"
#include "app/core/controlla_versione.h"
#include "app/core/file_lavoro.h"
#include "app/core/gestione_lavoro.h"
#include "app/core/manutenzione_lavoro.h"
#include "platform/db/esclusiva_lavoro.h"
#include "platform/db/transazione.h"
#include "processo_figlio.h"
#include "programma_prova.h"
#include "support/due_account.h"
#include "support/scrittore_esterno.h"
#include "support/strumento_sqlite3.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <cerrno>
#include <dlfcn.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace gravo {
namespace {

// A command of the File menu and what it would do to the job, as its refusal says it.
struct Comando {
    const char* nome;
    int voce;
    const char* azione;
};

const Comando Comandi[] = {
    {"compatta", 6, "compattato"},
    {"ripara", 5, "riparato"},
    {"elimina", 3, "eliminato"},
    {"sostituisci", 2, "sostituito"},
};

const QMap<QString, QString> LettureLavoro = {{"S1", "stazione"}, {"S1 P1", "punto"}};
const QMap<QString, QString> LettureSorgente = {{"S9", "altro"}};

// "<integrity> <rows>" of the job as Python's sqlite3 finds it, after playing back any journal
// beside it; "assente" where there is no job.
QString StatoLavoro(const QString& percorso) {
    if (!QFileInfo::exists(percorso))
        return QStringLiteral("assente");
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sqlite3, sys\n"
                                 "c = sqlite3.connect(sys.argv[1], timeout=30)\n"
                                 "print(c.execute('PRAGMA integrity_check').fetchone()[0],\n"
                                 "      c.execute('SELECT count(*) FROM Punti_battuti')"
                                 ".fetchone()[0])\n"),
                  percorso});
    EXPECT_TRUE(python.waitForFinished(60000));
    return QString::fromUtf8(python.readAllStandardOutput() + python.readAllStandardError())
        .trimmed();
}

QStringList FileIn(const QString& cartella) {
    QStringList file = QDir(cartella).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    file.removeIf([](const QString& f) { return f.endsWith(QLatin1String(".lock")); });
    return file;
}

class ManutenzioneEsclusivaTest : public prova::ProgrammaProva {
protected:
    // The job "<nome>/rilievo.MDB" and a duplicate's source "<nome>/altro.MDB".
    void prepara(const QString& nome) {
        QDir().mkpath(cartella.file(nome));
        percorso = lavoro(nome + "/rilievo.MDB", LettureLavoro);
        sorgente = lavoro(nome + "/altro.MDB", LettureSorgente);
    }
    // Scripts the choices of `c` on the job, with no job open, and its question (answered
    // "Sì"), which lists `elenco`.
    void scegliFile(const Comando& c, const QStringList& elenco) {
        if (c.voce == 2) {
            ui->attendiFile(sorgente);
            ui->attendiFile(percorso);
            ui->attendiDomanda(DomandaSostituzione(percorso, elenco), true);
            return;
        }
        ui->attendiFile(percorso);
        if (c.voce == 3)
            ui->attendiDomanda(DomandaEliminazione(percorso, elenco), true);
    }
    // The job's files as the questions list them: the database and, where there is one, its
    // journal.
    QStringList elencoDomanda(const Comando& c) const {
        QStringList elenco = {percorso};
        if (c.voce == 3 && QFileInfo::exists(percorso + "-journal"))
            elenco.append(percorso + "-journal");
        return elenco;
    }

    QString percorso;
    QString sorgente;
};

// Python's sqlite3 holds a write transaction of 3000 rows on the job. Each command is refused
// once it has waited its turn, naming the job, and changes nothing; the writer's commit then
// lands in the job. Killed half-way through that commit instead, the job is undone whole.
TEST_F(ManutenzioneEsclusivaTest,
       AccantoAUnoScrittoreEsternoIlComandoERifiutatoELaScritturaArriva) {
    for (const bool ucciso : {false, true}) {
        for (const Comando& c : Comandi) {
            const QString nome = QString::fromLatin1(c.nome) + (ucciso ? "-ucciso" : "-confermato");
            SCOPED_TRACE(nome.toStdString());
            prepara(nome);
            QProcess scrittore;
            ASSERT_NO_FATAL_FAILURE(prova::AvviaScrittoreEsterno(
                scrittore, percorso,
                ucciso ? QStringLiteral("pwrite64:signal=KILL:when=2") : QString()));
            const QStringList prima = FileIn(cartella.file(nome));

            scegliFile(c, elencoDomanda(c));
            ui->attendiMessaggio(
                db::TestoLavoroInUsoAltroProgramma(percorso, QString::fromLatin1(c.azione)));
            scegli(Menu::File, c.voce);
            EXPECT_EQ(stato().PercorsoLavoro, QString());
            EXPECT_EQ(FileIn(cartella.file(nome)), prima);

            const QByteArray uscita = prova::ConfermaScrittoreEsterno(scrittore);
            EXPECT_EQ(uscita.contains("confermata"), !ucciso) << uscita.toStdString();
            EXPECT_EQ(StatoLavoro(percorso),
                      QStringLiteral("ok %1").arg(ucciso ? 2 : 2 + prova::AggiunteEsterne));
            EXPECT_EQ(StatoLavoro(sorgente), QStringLiteral("ok 1"));
        }
    }
}

// The older version's job: the one the program makes, marked as written by version 4.00, which
// its opening offers to rebuild. Python's sqlite3 holds a write transaction on it meanwhile:
// the rebuild is refused before any work, saying so, the job stays open as it was, and the
// writer's commit lands in it.
TEST_F(ManutenzioneEsclusivaTest, AccantoAUnoScrittoreEsternoLaRicostruzioneERifiutata) {
    prepara(QStringLiteral("ricostruzione"));
    QProcess versione;
    versione.start(QStringLiteral("python3"),
                   {QStringLiteral("-c"),
                    QStringLiteral("import sqlite3, sys\n"
                                   "c = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
                                   "c.execute(\"UPDATE Gravo SET Versione = '4.00'\")\n"),
                    percorso});
    ASSERT_TRUE(versione.waitForFinished(60000));
    ASSERT_EQ(versione.exitCode(), 0) << versione.readAllStandardError().toStdString();
    QProcess scrittore;
    ASSERT_NO_FATAL_FAILURE(prova::AvviaScrittoreEsterno(scrittore, percorso));
    const QStringList prima = FileIn(cartella.file("ricostruzione"));

    ui->attendiFile(percorso);
    ui->attendiDomanda(QString::fromUtf8(DomandaConversione), true);
    ui->attendiMessaggio(prova::TestoErroreAtteso(
        75, db::TestoLavoroInUsoAltroProgramma(percorso, QStringLiteral("convertito"))));
    ui->attendiMessaggio(QString::fromUtf8(AvvisoConversioneAnnullata));
    scegli(Menu::File, 1);
    EXPECT_EQ(stato().PercorsoLavoro, percorso);
    EXPECT_EQ(FileIn(cartella.file("ricostruzione")), prima);

    EXPECT_TRUE(prova::ConfermaScrittoreEsterno(scrittore).contains("confermata"));
    EXPECT_EQ(StatoLavoro(percorso), QStringLiteral("ok %1").arg(2 + prova::AggiunteEsterne));
}

// Its script: a connection open on the job that has read it and holds no lock ("aperta"); once
// a line comes, it reads the job again ("<integrity> <rows>"), then writes one row and says
// what the engine answered.
constexpr auto ScriptConnessioneAperta = R"py(
import sqlite3, sys
c = sqlite3.connect(sys.argv[1], isolation_level=None, timeout=30)
c.execute('SELECT count(*) FROM Punti_battuti').fetchone()
print('aperta', flush=True)
sys.stdin.readline()
try:
    print(c.execute('PRAGMA integrity_check').fetchone()[0],
          c.execute('SELECT count(*) FROM Punti_battuti').fetchone()[0], flush=True)
    c.execute('BEGIN IMMEDIATE')
    c.execute("INSERT INTO Punti_battuti (Chiave) VALUES ('E1')")
    c.execute('COMMIT')
    print('confermata', flush=True)
except sqlite3.Error as e:
    print(e, flush=True)
)py";

// The job's file as the system knows it: which file, whose, with which rights.
struct FileDelLavoro {
    ino_t inode;
    uid_t proprietario;
    mode_t modo;
    bool operator==(const FileDelLavoro&) const = default;
};

FileDelLavoro Identita(const QString& percorso) {
    struct stat info {};
    EXPECT_EQ(::stat(QFile::encodeName(percorso).constData(), &info), 0);
    return {info.st_ino, info.st_uid, info.st_mode};
}

// A connection of another program open on the job, idle, keeps no command from going on, and
// the command keeps the job's own file: the connection then reads and writes the job itself.
// Another program's write killed half-way through its commit afterwards leaves its journal
// beside the job; the idle connection, reading next, plays it back into the job, whole. In the
// test's own folder, and (where the test may take other accounts) in a folder open to all and
// in one of the office's group with the setgid bit, where the job, the idle connection and the
// killed writer are the colleague's ("daemon") and the command another account's.
TEST_F(ManutenzioneEsclusivaTest, UnaConnessioneApertaRestaSulLavoroCheRestaIntegro) {
    struct Cartella {
        const char* nome;
        mode_t modo; // 0: the test's own folder, all the test's
    };
    const Cartella cartelle[] = {{"propria", 0}, {"aperta", 0777}, {"setgid", 02775}};
    for (const Cartella& dove : cartelle) {
        if (dove.modo != 0 && !prova::Amministratore())
            continue;
        const uint gruppo = dove.modo == 02775 ? 100 : prova::UtenteDaemon;
        const QStringList python = dove.modo == 0
                                       ? QStringList{QStringLiteral("python3")}
                                       : prova::ComeUtente(prova::UtenteDaemon, gruppo, {100});
        for (const Comando& c : {Comandi[0], Comandi[1], Comandi[3]}) {
            SCOPED_TRACE(std::string(dove.nome) + ", " + c.nome);
            const QString nome = QString::fromLatin1(dove.nome) + u'-' + c.nome;
            if (dove.modo != 0) {
                prova::CartellaComune(cartella.percorso(), nome, dove.modo);
                ASSERT_EQ(::chown(QFile::encodeName(cartella.file(nome)).constData(),
                                  prova::UtenteDaemon, gruppo),
                          0);
                ASSERT_EQ(::chmod(QFile::encodeName(cartella.file(nome)).constData(), dove.modo),
                          0);
            }
            prepara(nome);
            if (dove.modo != 0) {
                ASSERT_EQ(
                    ::chown(QFile::encodeName(percorso).constData(), prova::UtenteDaemon, gruppo),
                    0);
            }
            ASSERT_EQ(::chmod(QFile::encodeName(percorso).constData(), 0664), 0);
            const FileDelLavoro prima = Identita(percorso);
            QProcess connessione;
            connessione.start(python.first(),
                              python.mid(1) +
                                  QStringList{QStringLiteral("-c"),
                                              QString::fromLatin1(ScriptConnessioneAperta),
                                              percorso});
            ASSERT_TRUE(connessione.waitForStarted(30000));
            QByteArray aperta;
            while (!aperta.contains('\n') && connessione.waitForReadyRead(60000))
                aperta += connessione.readAllStandardOutput();
            ASSERT_EQ(aperta, QByteArray("aperta\n"))
                << connessione.readAllStandardError().toStdString();

            if (c.voce == 2) {
                // The open job is the one duplicated: the source, opened first.
                apri(sorgente);
                ui->attendiFile(percorso);
                ui->attendiDomanda(DomandaSostituzione(percorso, ConProprietari({percorso})), true);
            } else {
                scegliFile(c, ConProprietari(elencoDomanda(c)));
            }
            scegli(Menu::File, c.voce);
            if (c.voce == 2) {
                // The duplicate installs the copy as the open job.
                EXPECT_EQ(stato().PercorsoLavoro, percorso);
            }
            EXPECT_EQ(Identita(percorso), prima);

            QProcess scrittore;
            prova::AvviaScrittoreEsterno(scrittore, percorso,
                                         QStringLiteral("pwrite64:signal=KILL:when=2"), python);
            prova::ConfermaScrittoreEsterno(scrittore);
            ASSERT_EQ(scrittore.exitStatus(), QProcess::CrashExit) << "killed in its commit";

            const int righe = c.voce == 2 ? 1 : 2;
            connessione.write("\n");
            ASSERT_TRUE(connessione.waitForFinished(60000));
            EXPECT_EQ(QString::fromUtf8(connessione.readAllStandardOutput()),
                      QStringLiteral("ok %1\nconfermata\n").arg(righe));
            EXPECT_EQ(StatoLavoro(percorso), QStringLiteral("ok %1").arg(righe + 1));
            EXPECT_EQ(Identita(percorso), prima);
            if (c.voce != 2) {
                EXPECT_EQ(StatoLavoro(FileCopiaRiserva(percorso)), QStringLiteral("ok 2"));
            }
        }
    }
}

// What a command killed while it made a file beside the job left there, under the program's
// own temporary name (a database and its journal), goes at the next command that holds the
// job, and the delete lists it in its question. A user's files beside the job stay, whatever
// their names, rights or content: copies of the job under names of the user's own, private or
// not, and a journal-like file.
TEST_F(ManutenzioneEsclusivaTest, IFileDellUtenteAccantoAlLavoroRestanoITemporaneiVanno) {
    const QStringList abbandonati = {"rilievo.MDB.000000.tmp", "rilievo.MDB.000000.tmp-journal"};
    const QStringList estranei = {"rilievo.MDB.backup", "rilievo.MDB.copia1.copia2",
                                  "rilievo.MDB.giugno", "rilievo.MDB.luglio.agosto",
                                  "rilievo.MDB.marzo1", "rilievo.MDB.prova1-journal",
                                  "rilievo.MDB.pxfNwW"};
    for (const Comando& c : Comandi) {
        SCOPED_TRACE(c.nome);
        const QString nome = QString::fromLatin1(c.nome);
        prepara(nome);
        const QByteArray database = cartella.leggi(nome + "/rilievo.MDB");
        const auto scrivi = [&](const QString& file, const QByteArray& dati, mode_t modo) {
            cartella.scrivi(nome + "/" + file, dati);
            ASSERT_EQ(
                ::chmod(QFile::encodeName(cartella.file(nome + "/" + file)).constData(), modo), 0);
        };
        scrivi(abbandonati[0], database, 0600);
        scrivi(abbandonati[1], QByteArray(512, 'j'), 0600);
        for (int i = 0; i < estranei.size(); ++i)
            scrivi(estranei[i], estranei[i].contains("journal") ? QByteArray(512, 'j') : database,
                   i % 2 == 0 ? 0600 : 0644);

        QStringList elenco = {percorso};
        if (c.voce == 3)
            for (const QString& f : abbandonati)
                elenco.append(cartella.file(nome + "/" + f));
        scegliFile(c, elenco);
        scegli(Menu::File, c.voce);
        QStringList restano = estranei;
        if (c.voce == 6 || c.voce == 5)
            restano += QStringList{"altro.MDB", "rilievo.BAK", "rilievo.MDB"};
        if (c.voce == 2)
            restano += QStringList{"altro.MDB", "rilievo.MDB"};
        if (c.voce == 3)
            restano += QStringList{"altro.MDB"};
        restano.sort();
        EXPECT_EQ(FileIn(cartella.file(nome)), restano);
        for (const QString& f : estranei) {
            if (!f.contains("journal")) {
                EXPECT_EQ(cartella.leggi(nome + "/" + f), database) << f.toStdString();
            }
        }
    }
}

// The child's part, under the preloaded stand-in of fcntl: for the command the variable names
// (its place in Comandi), and each code and file, the lock calls on that file fail during it, which
// is refused naming the job, the file and the error; the job stays as it was.
const char* const VariabileGuasto = "GRAVO_GUASTO_BLOCCHI";

using ImpostaGuasto = void (*)(int, const char*);

class GuastoBlocchiFiglio : public ManutenzioneEsclusivaTest {
protected:
    void SetUp() override {
        if (!qEnvironmentVariableIsSet(VariabileGuasto))
            GTEST_SKIP() << "solo come processo figlio di ManutenzioneEsclusivaTest";
        ManutenzioneEsclusivaTest::SetUp();
    }
    void TearDown() override {
        if (ui != nullptr)
            ManutenzioneEsclusivaTest::TearDown();
    }
};

TEST_F(GuastoBlocchiFiglio, Scena) {
    const auto guasto =
        reinterpret_cast<ImpostaGuasto>(::dlsym(RTLD_DEFAULT, "gravo_guasto_fcntl"));
    ASSERT_NE(guasto, nullptr) << "the stand-in of fcntl is not preloaded";
    const Comando& c = Comandi[qEnvironmentVariable(VariabileGuasto).toInt()];
    for (const int codice : {ENOLCK, EIO}) {
        for (const bool guardia : {false, true}) {
            const QString nome = QStringLiteral("%1-%2-%3")
                                     .arg(QString::fromLatin1(c.nome))
                                     .arg(codice)
                                     .arg(guardia ? "guardia" : "lavoro");
            SCOPED_TRACE(nome.toStdString());
            prepara(nome);
            const QString proprio = QFileInfo(percorso).canonicalFilePath();
            const QString file = guardia ? proprio + ".lock" : proprio;
            const QStringList prima = FileIn(cartella.file(nome));
            scegliFile(c, {percorso});
            ui->attendiMessaggio(
                db::TestoBloccoNonRiuscito(percorso, QString::fromLatin1(c.azione), file, codice));
            guasto(codice, QFile::encodeName(file).constData());
            scegli(Menu::File, c.voce);
            guasto(0, "");
            EXPECT_EQ(stato().PercorsoLavoro, QString());
            EXPECT_EQ(FileIn(cartella.file(nome)), prima);
            EXPECT_EQ(StatoLavoro(percorso), QStringLiteral("ok 2"));
        }
    }
}

// One child for each command: each case whose lock calls fail on the job waits out the engine's
// busy time first.
TEST(ManutenzioneBlocchiNonRiusciti, UnaChiamataDiBloccoFallitaRifiutaIlComando) {
    for (std::size_t comando = 0; comando < std::size(Comandi); ++comando) {
        SCOPED_TRACE(Comandi[comando].nome);
        QProcess figlio;
        prova::AvviaFiglio(figlio, "GuastoBlocchiFiglio.*",
                           {{VariabileGuasto, QString::number(comando)}},
                           prova::ConSostituto(GRAVO_GUASTO_FCNTL, QDir::tempPath()));
        prova::AttendiFine(figlio);
    }
}

// The child's part for the opening, under the preloaded stand-in of fcntl. The engine's lock
// calls on the job fail with ENOLCK, which the engine takes for a lock held elsewhere: the
// opening is refused saying that the system refused the lock of the job's file. Then only the
// questions on the guard's lock file fail: the job opens, and the user is told that nobody
// can tell whether another copy has it open. Neither says that the job is in use.
const char* const VariabileGuastoApertura = "GRAVO_GUASTO_APERTURA";

class GuastoAperturaFiglio : public ManutenzioneEsclusivaTest {
protected:
    void SetUp() override {
        if (!qEnvironmentVariableIsSet(VariabileGuastoApertura))
            GTEST_SKIP() << "solo come processo figlio di ManutenzioneEsclusivaTest";
        ManutenzioneEsclusivaTest::SetUp();
    }
    void TearDown() override {
        if (ui != nullptr)
            ManutenzioneEsclusivaTest::TearDown();
    }
};

TEST_F(GuastoAperturaFiglio, Scena) {
    const auto guasto =
        reinterpret_cast<ImpostaGuasto>(::dlsym(RTLD_DEFAULT, "gravo_guasto_fcntl"));
    const auto guastoDomande =
        reinterpret_cast<ImpostaGuasto>(::dlsym(RTLD_DEFAULT, "gravo_guasto_fcntl_domande"));
    ASSERT_NE(guasto, nullptr) << "the stand-in of fcntl is not preloaded";
    ASSERT_NE(guastoDomande, nullptr);

    prepara("apertura-lavoro");
    const QString lavoro = QFileInfo(percorso).canonicalFilePath();
    ui->attendiFile(percorso);
    ui->attendiMessaggio(db::TestoBloccoNonRiuscito(percorso, "aperto", lavoro, ENOLCK));
    guasto(ENOLCK, QFile::encodeName(lavoro).constData());
    scegli(Menu::File, 1);
    guasto(0, "");
    EXPECT_EQ(stato().PercorsoLavoro, QString());

    prepara("apertura-guardia");
    const QString blocco = QFileInfo(percorso).canonicalFilePath() + ".lock";
    ui->attendiFile(percorso);
    ui->attendiMessaggio(TestoDomandaGuardiaNonRiuscita(percorso, blocco, ENOLCK));
    guastoDomande(ENOLCK, QFile::encodeName(blocco).constData());
    scegli(Menu::File, 1);
    guasto(0, "");
    EXPECT_EQ(stato().PercorsoLavoro, percorso);
    EXPECT_EQ(StatoLavoro(percorso), QStringLiteral("ok 2"));
}

TEST(ManutenzioneBlocchiNonRiusciti, UnaChiamataDiBloccoFallitaAllAperturaNonSiDiceLavoroInUso) {
    QProcess figlio;
    prova::AvviaFiglio(
        figlio, "GuastoAperturaFiglio.*",
        {{VariabileGuastoApertura, QStringLiteral("1")}},
        prova::ConSostituto(GRAVO_GUASTO_FCNTL, QDir::tempPath()));
    prova::AttendiFine(figlio);
}

// The commands given in the shared folders: those of the File menu, the rebuild of an older
// version's job at its opening, and the conversion of a version-3 set, which replaces the new
// job it has just made.
constexpr int Ricostruzione = -1;
constexpr int Versione3 = -2;

const Comando ComandiCondivisi[] = {
    {"versione3", Versione3, "sostituito"}, // first: its job is made by the command itself
    Comandi[0],
    Comandi[1],
    Comandi[2],
    Comandi[3],
    {"ricostruzione", Ricostruzione, "convertito"},
};

const char* const VariabileUtente = "GRAVO_ESCLUSIVA_UTENTE"; // "uid gid [supplementary...]"
const char* const VariabileCartella = "GRAVO_ESCLUSIVA_CARTELLA";
const char* const VariabileRuolo = "GRAVO_ESCLUSIVA_RUOLO";
const char* const VariabileSenzaGuardia = "GRAVO_ESCLUSIVA_SENZA_GUARDIA";

// The job of command `c` in a shared folder, for the scene `ruolo`; its duplicate's source is
// "altro.MDB" beside it.
QString LavoroCondiviso(const QString& cartella, const Comando& c, const QString& ruolo) {
    return QStringLiteral("%1/%2-%3.MDB").arg(cartella, QString::fromLatin1(c.nome), ruolo);
}

// Files as a question lists them: another account's with its name, read from the file system.
QStringList ConProprietariAttesi(const QStringList& file) {
    QStringList elenco;
    for (const QString& f : file) {
        struct stat info {};
        if (::stat(QFile::encodeName(f).constData(), &info) == 0 && info.st_uid != ::geteuid()) {
            const struct passwd* utente = ::getpwuid(info.st_uid);
            elenco.append(f + QStringLiteral(" (dell'utente \"%1\")")
                                  .arg(QString::fromLocal8Bit(utente->pw_name)));
        } else {
            elenco.append(f);
        }
    }
    return elenco;
}

// A child of the test under GRAVO_ESCLUSIVA_UTENTE: the whole program of that account.
class FiglioAccount : public prova::ProgrammaProva {
protected:
    void SetUp() override {
        if (qEnvironmentVariable(VariabileUtente).isEmpty() || !qEnvironmentVariableIsSet(scena()))
            GTEST_SKIP() << "solo come processo figlio di ManutenzioneEsclusivaTest";
        prova::DiventaUtenteDato(qEnvironmentVariable(VariabileUtente), cartella.percorso());
        ASSERT_FALSE(HasFatalFailure());
        ProgrammaProva::SetUp();
    }
    void TearDown() override {
        if (ui != nullptr)
            ProgrammaProva::TearDown();
    }
    virtual const char* scena() const = 0;
};

// The account that gives every command of ComandiCondivisi, in turn, on its job in the folder
// GRAVO_ESCLUSIVA_CARTELLA for the scene GRAVO_ESCLUSIVA_RUOLO, beside another process's write
// transaction: each is refused, saying that another program or copy reads or writes the job.
// The new job that the conversion makes is said ("creato") for the parent to start its writer
// there; the conversion goes on at the parent's line.
class ComandiFiglio : public FiglioAccount {
protected:
    const char* scena() const override { return VariabileCartella; }
    void PreparaAgganci(AgganciLavoro& agganci) override {
        agganci.MostraDatiGenerali = [] { prova::DiciEAttendi("creato"); };
    }
};

TEST_F(ComandiFiglio, Scena) {
    const QString cartellaLavori = qEnvironmentVariable(VariabileCartella);
    const QString ruolo = qEnvironmentVariable(VariabileRuolo);
    for (const Comando& c : ComandiCondivisi) {
        const QString percorso = LavoroCondiviso(cartellaLavori, c, ruolo);
        SCOPED_TRACE(percorso.toStdString());
        const QString rifiuto =
            db::TestoLavoroInUsoAltroProgramma(percorso, QString::fromLatin1(c.azione));
        if (c.voce == Versione3) {
            // The set of an earlier version, copied into this account's own folder.
            const QString set = cartella.file(QStringLiteral("RILIEVO"));
            const QDir origine(prova::fixture(QStringLiteral("v3")));
            for (const QString& nome : origine.entryList({QStringLiteral("RILIEVO.*")}))
                ASSERT_TRUE(QFile::copy(origine.filePath(nome), cartella.file(nome)));
            ui->attendiFile(percorso);
            ui->attendiFile(set + QStringLiteral(".rtd"));
            ui->attendiMessaggio(prova::TestoErroreAtteso(75, rifiuto));
            // Shown as the program's maintainers show it to run the conversion.
            voce(Menu::Utilita, 4)->setVisible(true);
            scegli(Menu::Utilita, 4);
            EXPECT_EQ(stato().PercorsoLavoro, percorso) << "the new job opened again as it was";
        } else if (c.voce == Ricostruzione) {
            ui->attendiFile(percorso);
            ui->attendiDomanda(QString::fromUtf8(DomandaConversione), true);
            ui->attendiMessaggio(prova::TestoErroreAtteso(75, rifiuto));
            ui->attendiMessaggio(QString::fromUtf8(AvvisoConversioneAnnullata));
            scegli(Menu::File, 1);
            EXPECT_EQ(stato().PercorsoLavoro, percorso) << "the job open as it was";
        } else {
            if (c.voce == 2) {
                ui->attendiFile(cartellaLavori + QStringLiteral("/altro.MDB"));
                ui->attendiFile(percorso);
                ui->attendiDomanda(DomandaSostituzione(percorso, ConProprietariAttesi({percorso})),
                                   true);
            } else {
                ui->attendiFile(percorso);
                if (c.voce == 3)
                    ui->attendiDomanda(
                        DomandaEliminazione(
                            percorso, ConProprietariAttesi({percorso, percorso + "-journal"})),
                        true);
            }
            ui->attendiMessaggio(rifiuto);
            scegli(Menu::File, c.voce);
            EXPECT_EQ(stato().PercorsoLavoro, QString());
        }
        if (!stato().PercorsoLavoro.isEmpty()) {
            ASSERT_TRUE(app->lavoro().ChiudiLavoro());
        }
    }
    finestra().close();
}

// A copy of the program under an account that may write the jobs but may not open their lock
// files (another account's, 0600): it works without the guard, as it is told at each opening.
// Its lines: "apri <job>" opens the job in a copy of its own ("aperto"); "scrivi <job>" writes
// AggiunteEsterne readings there in one transaction, kept open ("aperta"); "conferma" commits
// every transaction ("confermata").
class SenzaGuardiaFiglio : public FiglioAccount {
protected:
    const char* scena() const override { return VariabileSenzaGuardia; }
};

TEST_F(SenzaGuardiaFiglio, Scrive) {
    std::vector<std::unique_ptr<prova::AltraCopia>> copie;
    std::vector<std::unique_ptr<db::Transazione>> scritture;
    for (std::string riga; std::getline(std::cin, riga);) {
        const QString linea = QString::fromStdString(riga);
        const QString percorso = linea.section(u' ', 1);
        if (linea.startsWith(QLatin1String("apri "))) {
            auto copia = std::make_unique<prova::AltraCopia>();
            copia->ui.attendiFile(percorso);
            copia->ui.attendiMessaggio(TestoLavoroSenzaFileGuardia(percorso, false));
            copia->lavoro.ApriLavoro();
            ASSERT_EQ(copia->stato.PercorsoLavoro, percorso);
            copie.push_back(std::move(copia));
            std::cout << "aperto" << std::endl;
        } else if (linea.startsWith(QLatin1String("scrivi "))) {
            ASSERT_FALSE(copie.empty());
            ASSERT_EQ(copie.back()->stato.PercorsoLavoro, percorso);
            db::Database& db = *copie.back()->stato.DbLavoro;
            scritture.push_back(std::make_unique<db::Transazione>(db));
            for (int i = 0; i < prova::AggiunteEsterne; ++i)
                db.Execute(QStringLiteral("INSERT INTO Punti_battuti (Chiave) VALUES (?)"),
                           {QStringLiteral("A%1").arg(i)});
            std::cout << "aperta" << std::endl;
        } else if (linea == QLatin1String("conferma")) {
            for (const auto& scrittura : scritture)
                scrittura->Commit();
            std::cout << "confermata" << std::endl;
            break;
        }
    }
    scritture.clear();
    for (const auto& copia : copie) {
        EXPECT_TRUE(copia->ui.errori().isEmpty()) << copia->ui.errori().join('\n').toStdString();
        EXPECT_TRUE(copia->lavoro.ChiudiLavoro());
    }
    finestra().close();
}

// The group of the office: one the system lists, that both accounts take beside their own.
gid_t GruppoUfficio() {
    const struct group* gruppo = ::getgrnam("users");
    return gruppo != nullptr ? gruppo->gr_gid : 100;
}

// The folders an office shares: the job there is the owner's, open to the office's group,
// except in the sticky folder, where only a file's owner may replace or remove it, and the job
// is the commanding account's own, open to all.
struct CartellaCondivisa {
    const char* nome;
    mode_t modo;
    uid_t proprietario;
    bool gruppoUfficio;
};

const CartellaCondivisa CartelleCondivise[] = {
    {"ufficio", 0775, prova::UtenteDaemon, true},
    {"aperta", 0777, 0, false},
    {"comune", 01777, 0, false},
    {"setgid", 02775, prova::UtenteDaemon, true},
};

// An account of the office: the job's owner ("daemon") or its colleague ("nobody").
struct Account {
    const char* ruolo;
    uid_t uid;
};

const Account Accounts[] = {{"proprietario", prova::UtenteDaemon},
                            {"collega", prova::UtenteNobody}};

// A job beside another process's write, and the files of that job before the command.
struct LavoroAccanto {
    const Comando* comando;
    QString percorso;
    int righe; // before the write
    bool ucciso;
    QStringList prima;
    std::unique_ptr<QProcess> scrittore;
};

// "<integrity> <rows> <rows whose key begins with `prefisso` and a digit>" of the job, as the
// sqlite3 tool finds it once it has played back any journal beside it.
QString StatoSqlite3(const QString& percorso, const QString& prefisso) {
    QProcess sqlite3;
    sqlite3.start(prova::ProgrammaSqlite3(),
                  {percorso, QStringLiteral("PRAGMA integrity_check; SELECT count(*) FROM "
                                            "Punti_battuti; SELECT count(*) FROM Punti_battuti "
                                            "WHERE Chiave GLOB '%1[0-9]*';")
                                 .arg(prefisso)});
    EXPECT_TRUE(sqlite3.waitForFinished(60000));
    return QString::fromUtf8(sqlite3.readAllStandardOutput() + sqlite3.readAllStandardError())
        .simplified();
}

// Waits for the end of every child, each of whose one test passed, reading what each says
// meanwhile: a child whose output nobody reads stops once its pipe is full.
void AttendiTutti(const std::vector<std::unique_ptr<QProcess>>& figli) {
    std::vector<QByteArray> uscite(figli.size());
    QElapsedTimer tempo;
    tempo.start();
    for (bool inCorso = true; inCorso && tempo.elapsed() < 300000;) {
        inCorso = false;
        for (std::size_t i = 0; i < figli.size(); ++i) {
            if (!figli[i]->waitForReadyRead(20))
                figli[i]->waitForFinished(0);
            uscite[i] += figli[i]->readAll();
            inCorso = inCorso || figli[i]->state() != QProcess::NotRunning;
        }
    }
    for (std::size_t i = 0; i < figli.size(); ++i) {
        ASSERT_EQ(figli[i]->state(), QProcess::NotRunning) << uscite[i].toStdString();
        uscite[i] += figli[i]->readAll();
        EXPECT_EQ(figli[i]->exitCode(), 0) << uscite[i].toStdString();
        EXPECT_TRUE(uscite[i].contains("[  PASSED  ] 1 test")) << uscite[i].toStdString();
    }
}

class EsclusivaCondivisaTest : public ManutenzioneEsclusivaTest {
protected:
    void SetUp() override {
        ManutenzioneEsclusivaTest::SetUp();
        // The accounts reach the folders below the test's own.
        ASSERT_EQ(::chmod(QFile::encodeName(cartella.percorso()).constData(), 0755), 0);
    }
    QString utente(uid_t uid) const {
        return QStringLiteral("%1 %1 %2").arg(uid).arg(GruppoUfficio());
    }
    // The folder `f`, with the duplicates' source readable by all.
    QString cartellaCondivisa(const CartellaCondivisa& f) {
        const QString dove = cartella.file(QString::fromLatin1(f.nome));
        const QByteArray nome = QFile::encodeName(dove);
        EXPECT_TRUE(QDir().mkdir(dove));
        EXPECT_EQ(::chown(nome.constData(), f.proprietario,
                          f.gruppoUfficio ? GruppoUfficio() : f.proprietario),
                  0);
        EXPECT_EQ(::chmod(nome.constData(), f.modo), 0);
        const QString altro = lavoro(QString::fromLatin1(f.nome) + "/altro.MDB", LettureSorgente);
        EXPECT_EQ(::chmod(QFile::encodeName(altro).constData(), 0644), 0);
        return dove;
    }
    // The job as the office keeps it in `f`, for the commands of account `comanda`.
    void comeUfficio(const QString& lavoroUfficio, const CartellaCondivisa& f, uid_t comanda) {
        const QByteArray file = QFile::encodeName(lavoroUfficio);
        if ((f.modo & S_ISVTX) != 0) {
            EXPECT_EQ(::chown(file.constData(), comanda, comanda), 0);
            EXPECT_EQ(::chmod(file.constData(), 0666), 0);
        } else {
            EXPECT_EQ(::chown(file.constData(), prova::UtenteDaemon, GruppoUfficio()), 0);
            EXPECT_EQ(::chmod(file.constData(), 0664), 0);
        }
    }
    // The job's files (its name and what the engine and the commands put beside it), each with
    // its inode and size: a file replaced has another inode.
    static QStringList FileDelLavoroCondiviso(const QString& percorso) {
        const QFileInfo lavoro(percorso);
        QStringList elenco;
        for (const QString& nome : lavoro.dir().entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
            if (!nome.startsWith(lavoro.completeBaseName() + QLatin1Char('.')) ||
                nome.endsWith(QLatin1String(".lock")))
                continue;
            struct stat info {};
            ::lstat(QFile::encodeName(lavoro.dir().filePath(nome)).constData(), &info);
            elenco.append(QStringLiteral("%1 %2 %3")
                              .arg(nome)
                              .arg(static_cast<qulonglong>(info.st_ino))
                              .arg(static_cast<qlonglong>(info.st_size)));
        }
        return elenco;
    }
    void avviaComandi(QProcess& figlio, const QString& cartellaLavori, const QString& ruolo,
                      uid_t comanda) {
        prova::AvviaFiglio(figlio, "ComandiFiglio.*",
                           {{VariabileUtente, utente(comanda)},
                            {VariabileCartella, cartellaLavori},
                            {VariabileRuolo, ruolo}});
    }
};

// In each shared folder, each account gives every command on a job of its own scene while the
// other account's outside writer (Python's sqlite3, 3000 rows, in the office's group as the
// system's list of accounts would show it: its journals are judged by that) holds a write
// transaction on it; for the conversion of a set, on the new job the command has just made. Every command is
// refused in the program's words and leaves the job's files as they were (no file replaced,
// removed or added). The writer then commits, and its rows are in the job; or it is killed
// half-way through its commit (by turns, so that each command in each folder meets both), and
// the job is whole without them. Counted by the sqlite3 tool.
TEST_F(EsclusivaCondivisaTest, InOgniCartellaDelCollegaOgniComandoAspettaLoScrittoreEsterno) {
    if (!prova::Amministratore())
        GTEST_SKIP() << "servono due utenti diversi da root";
    const QString uccidi = QStringLiteral("pwrite64:signal=KILL:when=2");
    std::vector<LavoroAccanto> lavori;
    std::vector<std::unique_ptr<QProcess>> figli;
    // The conversions' new jobs: the account that writes there, and the job's scene.
    struct Nuovo {
        uid_t scrive;
        std::size_t lavoro;
    };
    std::vector<Nuovo> nuovi;
    lavori.reserve(std::size(CartelleCondivise) * std::size(Accounts) *
                   std::size(ComandiCondivisi));
    for (const CartellaCondivisa& f : CartelleCondivise) {
        const QString cartellaLavori = cartellaCondivisa(f);
        for (std::size_t a = 0; a < std::size(Accounts); ++a) {
            const uid_t comanda = Accounts[a].uid;
            const uid_t scrive = Accounts[1 - a].uid;
            const QString ruolo = QString::fromLatin1(Accounts[a].ruolo);
            for (std::size_t i = 0; i < std::size(ComandiCondivisi); ++i) {
                const Comando& c = ComandiCondivisi[i];
                LavoroAccanto l{&c, LavoroCondiviso(cartellaLavori, c, ruolo),
                                0,  (i + a) % 2 == 1,
                                {}, std::make_unique<QProcess>()};
                if (c.voce == Versione3) {
                    nuovi.push_back({scrive, lavori.size()});
                    lavori.push_back(std::move(l));
                    continue;
                }
                l.righe = 2;
                lavoro(QString::fromLatin1(f.nome) + "/" + QFileInfo(l.percorso).fileName(),
                       LettureLavoro);
                comeUfficio(l.percorso, f, comanda);
                if (c.voce == Ricostruzione) {
                    QProcess versione;
                    versione.start(prova::ProgrammaSqlite3(),
                                   {l.percorso, "UPDATE Gravo SET Versione = '4.00';"});
                    ASSERT_TRUE(versione.waitForFinished(60000));
                    ASSERT_EQ(versione.exitCode(), 0);
                }
                ASSERT_NO_FATAL_FAILURE(prova::AvviaScrittoreEsterno(
                    *l.scrittore, l.percorso, l.ucciso ? uccidi : QString(),
                    prova::ComeUtente(scrive, GruppoUfficio(), {scrive})));
                l.prima = FileDelLavoroCondiviso(l.percorso);
                lavori.push_back(std::move(l));
            }
            figli.push_back(std::make_unique<QProcess>());
            avviaComandi(*figli.back(), cartellaLavori, ruolo, comanda);
        }
    }
    // Each account's new job, made by the conversion, is given to the other's writer.
    for (std::size_t n = 0; n < nuovi.size(); ++n) {
        ASSERT_NO_FATAL_FAILURE(prova::AttendiParola(*figli[n], "creato"));
        LavoroAccanto& l = lavori[nuovi[n].lavoro];
        ASSERT_EQ(::chmod(QFile::encodeName(l.percorso).constData(), 0666), 0);
        ASSERT_NO_FATAL_FAILURE(prova::AvviaScrittoreEsterno(
            *l.scrittore, l.percorso, l.ucciso ? uccidi : QString(),
            prova::ComeUtente(nuovi[n].scrive, GruppoUfficio(), {nuovi[n].scrive})));
        l.prima = FileDelLavoroCondiviso(l.percorso);
        figli[n]->write("\n");
    }
    ASSERT_NO_FATAL_FAILURE(AttendiTutti(figli));
    for (LavoroAccanto& l : lavori) {
        SCOPED_TRACE(l.percorso.toStdString());
        EXPECT_EQ(FileDelLavoroCondiviso(l.percorso), l.prima) << "nothing changed";
        const QByteArray uscita = prova::ConfermaScrittoreEsterno(*l.scrittore);
        EXPECT_EQ(uscita.contains("confermata"), !l.ucciso) << uscita.toStdString();
        const int aggiunte = l.ucciso ? 0 : prova::AggiunteEsterne;
        EXPECT_EQ(StatoSqlite3(l.percorso, QStringLiteral("E")),
                  QStringLiteral("ok %1 %2").arg(l.righe + aggiunte).arg(aggiunte));
    }
}

// In each shared folder, a copy of the program that works without the guard ("nobody", kept
// from the owner's lock files) writes 3000 readings into each job in a transaction of its own,
// held open, while the job's owner gives every command of ComandiCondivisi there (the
// conversion of a set on the new job it has just made, which the copy then opens and writes).
// Every command is refused in the program's words and leaves the job's files as they were; the
// copy's writes then land whole. Counted by the sqlite3 tool.
TEST_F(EsclusivaCondivisaTest,
       AccantoAUnaCopiaSenzaGuardiaOgniComandoERifiutatoELaScritturaArriva) {
    if (!prova::Amministratore())
        GTEST_SKIP() << "servono due utenti diversi da root";
    const QString ruolo = QStringLiteral("senzaguardia");
    // The owner's lock file, that the copy may not open.
    const auto bloccoDelProprietario = [](const QString& lavoroCopia) {
        const QString blocco = lavoroCopia + QStringLiteral(".lock");
        if (!QFileInfo::exists(blocco)) {
            QFile file(blocco);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        }
        const QByteArray nome = QFile::encodeName(blocco);
        EXPECT_EQ(::chown(nome.constData(), prova::UtenteDaemon, prova::UtenteDaemon), 0);
        EXPECT_EQ(::chmod(nome.constData(), 0600), 0);
    };
    const auto scrivi = [](QProcess& copia, const QString& lavoroCopia, const auto& prima) {
        copia.write("apri " + QFile::encodeName(lavoroCopia) + "\n");
        ASSERT_NO_FATAL_FAILURE(prova::AttendiParola(copia, "aperto"));
        prima();
        copia.write("scrivi " + QFile::encodeName(lavoroCopia) + "\n");
        ASSERT_NO_FATAL_FAILURE(prova::AttendiParola(copia, "aperta"));
    };
    std::vector<LavoroAccanto> lavori;
    std::vector<std::unique_ptr<QProcess>> copie;
    std::vector<std::unique_ptr<QProcess>> figli;
    for (const CartellaCondivisa& f : CartelleCondivise) {
        const QString cartellaLavori = cartellaCondivisa(f);
        copie.push_back(std::make_unique<QProcess>());
        QProcess& copia = *copie.back();
        prova::AvviaFiglio(copia, "SenzaGuardiaFiglio.*",
                           {{VariabileUtente, utente(prova::UtenteNobody)},
                            {VariabileSenzaGuardia, QStringLiteral("1")}});
        for (const Comando& c : ComandiCondivisi) {
            if (c.voce == Versione3)
                continue;
            LavoroAccanto l{&c, LavoroCondiviso(cartellaLavori, c, ruolo), 2, false, {}, {}};
            lavoro(QString::fromLatin1(f.nome) + "/" + QFileInfo(l.percorso).fileName(),
                   LettureLavoro);
            comeUfficio(l.percorso, f, prova::UtenteDaemon);
            bloccoDelProprietario(l.percorso);
            // The older version's mark comes once the copy has the job open: its opening
            // would offer the rebuild.
            ASSERT_NO_FATAL_FAILURE(scrivi(copia, l.percorso, [&] {
                if (c.voce != Ricostruzione)
                    return;
                QProcess versione;
                versione.start(prova::ProgrammaSqlite3(),
                               {l.percorso, "UPDATE Gravo SET Versione = '4.00';"});
                ASSERT_TRUE(versione.waitForFinished(60000));
                ASSERT_EQ(versione.exitCode(), 0);
            }));
            l.prima = FileDelLavoroCondiviso(l.percorso);
            lavori.push_back(std::move(l));
        }
        figli.push_back(std::make_unique<QProcess>());
        avviaComandi(*figli.back(), cartellaLavori, ruolo, prova::UtenteDaemon);
    }
    for (std::size_t n = 0; n < figli.size(); ++n) {
        ASSERT_NO_FATAL_FAILURE(prova::AttendiParola(*figli[n], "creato"));
        const CartellaCondivisa& f = CartelleCondivise[n];
        LavoroAccanto l{
            &ComandiCondivisi[0],
            LavoroCondiviso(cartella.file(QString::fromLatin1(f.nome)), ComandiCondivisi[0], ruolo),
            0,
            false,
            {},
            {}};
        ASSERT_EQ(::chmod(QFile::encodeName(l.percorso).constData(), 0666), 0);
        bloccoDelProprietario(l.percorso);
        ASSERT_NO_FATAL_FAILURE(scrivi(*copie[n], l.percorso, [] {}));
        l.prima = FileDelLavoroCondiviso(l.percorso);
        lavori.push_back(std::move(l));
        figli[n]->write("\n");
    }
    ASSERT_NO_FATAL_FAILURE(AttendiTutti(figli));
    for (const LavoroAccanto& l : lavori) {
        SCOPED_TRACE(l.percorso.toStdString());
        EXPECT_EQ(FileDelLavoroCondiviso(l.percorso), l.prima) << "nothing changed";
    }
    for (const auto& copia : copie) {
        copia->write("conferma\n");
        ASSERT_NO_FATAL_FAILURE(prova::AttendiParola(*copia, "confermata"));
        prova::AttendiFine(*copia);
    }
    for (const LavoroAccanto& l : lavori) {
        SCOPED_TRACE(l.percorso.toStdString());
        EXPECT_EQ(StatoSqlite3(l.percorso, QStringLiteral("A")),
                  QStringLiteral("ok %1 %2")
                      .arg(l.righe + prova::AggiunteEsterne)
                      .arg(prova::AggiunteEsterne));
    }
}

// The load: copies of the program that compact and repair one job in turn, outside writers
// that commit into it, each killed at random instants and started again.
const char* const VariabileCarico = "GRAVO_ESCLUSIVA_CARICO";
constexpr int RigheLotto = 50;

// Its writer: batches of RigheLotto rows "<prefisso>_<n>_<i>", each in a transaction of its
// own through a connection of its own (the job may have been replaced meanwhile), never
// creating the job; a batch whose COMMIT returned is written down in the file `registro`.
constexpr auto ScriptScrittoreCarico = R"py(
import sqlite3, sys
percorso, registro, prefisso = sys.argv[1:4]
n = 0
while True:
    n += 1
    try:
        c = sqlite3.connect('file:' + percorso + '?mode=rw', uri=True, isolation_level=None,
                            timeout=5)
        c.execute('BEGIN IMMEDIATE')
        c.executemany('INSERT INTO Punti_battuti (Chiave) VALUES (?)',
                      [('%s_%d_%d' % (prefisso, n, i),) for i in range(50)])
        c.execute('COMMIT')
        c.close()
    except sqlite3.Error:
        continue
    with open(registro, 'a') as r:
        r.write('%s_%d\n' % (prefisso, n))
)py";

// The interaction of a copy under load: any message is taken as said, the job is chosen again
// at every command.
struct InterazioneCarico : InterazioneScritta {
    void messaggio(const QString&) override {}
};

using CopiaCarico = prova::CopiaCon<InterazioneCarico>;

// The copy of the program under load: compacts and repairs the job GRAVO_ESCLUSIVA_CARICO in
// turn until it is killed, saying "fatto" after each command that completed (its status says
// so, however it replaced the job).
class CaricoFiglio : public FiglioAccount {
protected:
    const char* scena() const override { return VariabileCarico; }
};

TEST_F(CaricoFiglio, Scena) {
    const QString percorso = qEnvironmentVariable(VariabileCarico);
    CopiaCarico copia;
    for (int volta = 0;; ++volta) {
        copia.ui.attendiFile(percorso);
        const qsizetype prima = copia.ui.stati().size();
        try {
            if (volta % 2 == 0)
                copia.manutenzione.CompattaArchivio();
            else
                copia.manutenzione.RiparaArchivio();
        } catch (const std::exception&) {
            // Refused or failed: the job stays as it was, which the parent checks.
        }
        const QString compattato = TestoCompattato(percorso, 0, 0).section(u':', 0, 0);
        const QString riparato = TestoRiparato(percorso, {}).section(u':', 0, 0);
        for (qsizetype i = prima; i < copia.ui.stati().size(); ++i)
            if (copia.ui.stati()[i].startsWith(compattato + u':') ||
                copia.ui.stati()[i].startsWith(riparato + u':'))
                std::cout << "fatto" << std::endl;
    }
}

// How long the load may go on past its 25 seconds until one compaction or repair has completed:
// on a machine busy with other work one may need many tries between the kills.
constexpr qint64 LimiteCaricoMs = 240000;

// Two copies of the program, one of each account, compact and repair one job in a folder open
// to all, in turn, while two outside writers (Python's sqlite3), one of each account, commit
// batches of rows into it; for about 25 seconds one of the four is killed at a random instant
// and started again, and after that only the writers are, until a copy has completed a
// compaction or a repair (however slow the machine). Then every batch whose commit returned is
// in the job whole, the job's own rows are there, and the sqlite3 tool finds it sound.
TEST_F(EsclusivaCondivisaTest, SottoCaricoNessunCommitSiPerdeEIlLavoroRestaIntegro) {
    if (!prova::Amministratore())
        GTEST_SKIP() << "servono due utenti diversi da root";
    const CartellaCondivisa aperta = CartelleCondivise[1];
    cartellaCondivisa(aperta);
    percorso = lavoro(QString::fromLatin1(aperta.nome) + "/carico.MDB", LettureLavoro);
    ASSERT_EQ(
        ::chown(QFile::encodeName(percorso).constData(), prova::UtenteDaemon, GruppoUfficio()), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(percorso).constData(), 0666), 0);
    const QString registri = prova::CartellaComune(cartella.percorso(), "registri", 0777);

    std::vector<std::unique_ptr<QProcess>> processi;
    std::vector<QByteArray> uscite;
    int incarnazione = 0;
    const auto avvia = [&](std::size_t i) {
        const uid_t account = Accounts[i % 2].uid;
        auto processo = std::make_unique<QProcess>();
        if (i < 2) {
            prova::AvviaFiglio(*processo, "CaricoFiglio.*",
                               {{VariabileUtente, utente(account)}, {VariabileCarico, percorso}});
        } else {
            const QString prefisso = QStringLiteral("W%1").arg(++incarnazione);
            processo->setProcessChannelMode(QProcess::MergedChannels);
            const QStringList comando =
                prova::ComeUtente(account, GruppoUfficio(), {account}) +
                QStringList{QStringLiteral("-c"), QString::fromLatin1(ScriptScrittoreCarico),
                            percorso, registri + "/" + prefisso, prefisso};
            processo->start(comando.first(), comando.mid(1));
            EXPECT_TRUE(processo->waitForStarted(30000));
        }
        processi[i] = std::move(processo);
    };
    processi.resize(4);
    uscite.resize(4);
    for (std::size_t i = 0; i < processi.size(); ++i)
        avvia(i);
    const auto fatti = [&uscite] {
        return uscite[0].count("fatto\n") + uscite[1].count("fatto\n");
    };
    QElapsedTimer tempo;
    tempo.start();
    auto* caso = QRandomGenerator::global();
    while (tempo.elapsed() < 25000 || (fatti() == 0 && tempo.elapsed() < LimiteCaricoMs)) {
        QElapsedTimer pausa;
        pausa.start();
        const int attesa = caso->bounded(100, 1200);
        while (pausa.elapsed() < attesa)
            for (std::size_t i = 0; i < processi.size(); ++i) {
                processi[i]->waitForReadyRead(5);
                uscite[i] += processi[i]->readAll();
            }
        // Past the 25 seconds the copies are left to end their command.
        const quint32 primo = tempo.elapsed() < 25000 ? 0 : 2;
        const std::size_t i = caso->bounded(primo, static_cast<quint32>(processi.size()));
        processi[i]->kill();
        processi[i]->waitForFinished(30000);
        uscite[i] += processi[i]->readAll();
        avvia(i);
    }
    for (std::size_t i = 0; i < processi.size(); ++i) {
        processi[i]->kill();
        processi[i]->waitForFinished(30000);
        uscite[i] += processi[i]->readAll();
    }
    EXPECT_GT(fatti(), 0) << "a compaction or a repair completed";
    for (std::size_t i = 0; i < 2; ++i)
        EXPECT_FALSE(uscite[i].contains("Failure")) << uscite[i].toStdString();

    QProcess sqlite3;
    sqlite3.start(prova::ProgrammaSqlite3(),
                  {percorso, QStringLiteral("PRAGMA integrity_check; SELECT Chiave FROM "
                                            "Punti_battuti;")});
    ASSERT_TRUE(sqlite3.waitForFinished(60000));
    QStringList righe = QString::fromUtf8(sqlite3.readAllStandardOutput()).split(u'\n');
    ASSERT_FALSE(righe.isEmpty());
    EXPECT_EQ(righe.takeFirst(), QStringLiteral("ok"));
    QMap<QString, int> perLotto;
    for (const QString& chiave : std::as_const(righe))
        if (chiave.startsWith(u'W'))
            ++perLotto[chiave.section(u'_', 0, 1)];
    EXPECT_TRUE(righe.contains(QStringLiteral("S1")));
    EXPECT_TRUE(righe.contains(QStringLiteral("S1 P1")));
    int confermati = 0;
    for (const QString& file : QDir(registri).entryList(QDir::Files)) {
        QFile registro(QDir(registri).filePath(file));
        ASSERT_TRUE(registro.open(QIODevice::ReadOnly));
        for (const QByteArray& lotto : registro.readAll().split('\n')) {
            if (lotto.isEmpty())
                continue;
            ++confermati;
            EXPECT_EQ(perLotto.value(QString::fromLatin1(lotto)), RigheLotto)
                << lotto.toStdString() << ": its COMMIT returned";
        }
    }
    EXPECT_GT(confermati, 0) << "the writers committed";
    EXPECT_TRUE(QFileInfo::exists(cartella.file(QStringLiteral("aperta/carico.BAK"))))
        << "a compaction or a repair kept the job's backup";
}

} // namespace
} // namespace gravo
