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
//   stand-in of fcntl, support/guasto_fcntl.cpp).
// The job's rows and soundness are read by Python's sqlite3, which plays a journal back.
#include "app/core/controlla_versione.h"
#include "app/core/file_lavoro.h"
#include "app/core/manutenzione_lavoro.h"
#include "platform/db/esclusiva_lavoro.h"
#include "processo_figlio.h"
#include "programma_prova.h"
#include "support/scrittore_esterno.h"
#include "support/strumento_sqlite3.h"

#include <QProcess>
#include <cerrno>
#include <dlfcn.h>
#include <sys/stat.h>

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
// a line comes, a write of one row, and what the engine answered.
constexpr auto ScriptConnessioneAperta = R"py(
import sqlite3, sys
c = sqlite3.connect(sys.argv[1], isolation_level=None, timeout=30)
c.execute('SELECT count(*) FROM Punti_battuti').fetchone()
print('aperta', flush=True)
sys.stdin.readline()
try:
    c.execute('BEGIN IMMEDIATE')
    c.execute("INSERT INTO Punti_battuti (Chiave) VALUES ('E1')")
    c.execute('COMMIT')
    print('confermata', flush=True)
except sqlite3.Error as e:
    print(e, flush=True)
)py";

// A connection of another program open on the job, idle, keeps no command from going on: once
// the job is replaced or removed, its write is refused by the engine, which finds its file
// moved, and lands nowhere.
TEST_F(ManutenzioneEsclusivaTest, UnaConnessioneApertaSulVecchioFileNonScrivePiu) {
    for (const Comando& c : Comandi) {
        SCOPED_TRACE(c.nome);
        prepara(QString::fromLatin1(c.nome));
        QProcess connessione;
        connessione.start(
            QStringLiteral("python3"),
            {QStringLiteral("-c"), QString::fromLatin1(ScriptConnessioneAperta), percorso});
        ASSERT_TRUE(connessione.waitForStarted(30000));
        QByteArray aperta;
        while (!aperta.contains('\n') && connessione.waitForReadyRead(60000))
            aperta += connessione.readAllStandardOutput();
        ASSERT_EQ(aperta, QByteArray("aperta\n"))
            << connessione.readAllStandardError().toStdString();

        scegliFile(c, elencoDomanda(c));
        scegli(Menu::File, c.voce);
        // The duplicate installs the copy as the open job.
        EXPECT_EQ(stato().PercorsoLavoro, c.voce == 2 ? percorso : QString());
        connessione.write("\n");
        ASSERT_TRUE(connessione.waitForFinished(60000));
        EXPECT_EQ(connessione.readAllStandardOutput(),
                  QByteArray("attempt to write a readonly database\n"));
        const char* atteso = c.voce == 3 ? "assente" : c.voce == 2 ? "ok 1" : "ok 2";
        EXPECT_EQ(StatoLavoro(percorso), QString::fromLatin1(atteso));
    }
}

// A compaction killed while it made the job's new file leaves "<job>.XXXXXX" and the engine's
// "<job>.XXXXXX.XXXXXX" with its journal, private to their maker. The next compaction removes
// them, and the delete lists them in its question and removes them with the job. Files that
// only look like them (open to others, or no database) stay.
TEST_F(ManutenzioneEsclusivaTest, QuelloCheUnaCompattazioneUccisaLasciaVaAlComandoSeguente) {
    const QStringList abbandonati = {"rilievo.MDB.pxfNwW", "rilievo.MDB.pxfNwW.igiaHg",
                                     "rilievo.MDB.pxfNwW.igiaHg-journal"};
    const QStringList estranei = {"rilievo.MDB.backup", "rilievo.MDB.Qw12Er",
                                  "rilievo.MDB.pxfNwW.txt", "rilievo.MDB.Zx98Yu"};
    for (const Comando& c : {Comandi[0], Comandi[2]}) {
        SCOPED_TRACE(c.nome);
        const QString nome = QString::fromLatin1(c.nome);
        prepara(nome);
        QFile::remove(sorgente);
        const QByteArray database = cartella.leggi(nome + "/rilievo.MDB");
        const auto scrivi = [&](const QString& file, const QByteArray& dati, mode_t modo) {
            cartella.scrivi(nome + "/" + file, dati);
            ASSERT_EQ(
                ::chmod(QFile::encodeName(cartella.file(nome + "/" + file)).constData(), modo), 0);
        };
        scrivi(abbandonati[0], database, 0600);
        scrivi(abbandonati[1], QByteArray(), 0600);
        scrivi(abbandonati[2], QByteArray(512, 'j'), 0600);
        scrivi(estranei[0], database, 0644); // a copy of the user's
        scrivi(estranei[1], database, 0664); // open to the group
        scrivi(estranei[2], database, 0600); // another name
        scrivi(estranei[3], "testo", 0600);  // no database

        ui->attendiFile(percorso);
        if (c.voce == 3) {
            QStringList elenco = {percorso};
            for (const QString& f : abbandonati)
                elenco.append(cartella.file(nome + "/" + f));
            ui->attendiDomanda(DomandaEliminazione(percorso, elenco), true);
        }
        scegli(Menu::File, c.voce);
        QStringList restano = estranei;
        if (c.voce == 6)
            restano += {"rilievo.BAK", "rilievo.MDB"};
        restano.sort();
        EXPECT_EQ(FileIn(cartella.file(nome)), restano);
        EXPECT_EQ(StatoLavoro(percorso), QString::fromLatin1(c.voce == 6 ? "ok 2" : "assente"));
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
    const QString asan = qEnvironmentVariable("ASAN_OPTIONS");
    for (std::size_t comando = 0; comando < std::size(Comandi); ++comando) {
        SCOPED_TRACE(Comandi[comando].nome);
        QProcess figlio;
        prova::AvviaFiglio(figlio, "GuastoBlocchiFiglio.*",
                           {{VariabileGuasto, QString::number(comando)},
                            {"ASAN_OPTIONS", asan + QStringLiteral(":verify_asan_link_order=0")}},
                           {QStringLiteral("env"), QStringLiteral("-C"), QDir::tempPath(),
                            QStringLiteral("LD_PRELOAD=") + QStringLiteral(GRAVO_GUASTO_FCNTL)});
        prova::AttendiFine(figlio);
    }
}

} // namespace
} // namespace gravo
