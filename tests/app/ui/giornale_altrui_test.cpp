// The journal of a writer outside the program, and what a killed take-over of a journal leaves:
// - another program (Python's sqlite3) holds a write transaction on the job while the program
//   opens it: its journal stays, and its commit lands; killed half-way through that commit, the
//   job is undone whole at the next opening;
// - the copies of a journal or of an earlier version's log that a take-over was making when it
//   was killed go at the next opening, those that a living process holds stay; the delete's
//   question lists every file it removes, the journal and such copies among them;
// - a job reached through a symbolic link: each maintenance command finds the journal beside the
//   job's own file, where the engine keeps it, and leaves none;
// - a copy of the program that works without the guard, its account kept from the lock file:
//   its write's journal stays through another copy's opening and its commit lands; killed in
//   its commit, the job rolls back whole.
// Checked by the sqlite3 tool.
#include "app/core/gestione_lavoro.h"
#include "app/core/manutenzione_lavoro.h"
#include "platform/db/giornale_lavoro.h"
#include "platform/db/transazione.h"
#include "processo_figlio.h"
#include "programma_prova.h"
#include "support/due_account.h"
#include "support/scrittore_esterno.h"
#include "support/strumento_sqlite3.h"

#include <QStandardPaths>
#include <sys/file.h>
#include <sys/stat.h>

#include <fcntl.h>
#include <unistd.h>

#include <iostream>
#include <vector>

namespace gravo {
namespace {

constexpr int RigheLavoro = 2;

const char* const VariabileSenzaGuardia = "GRAVO_SENZA_GUARDIA_LAVORO";
// The rows that the copy without the guard adds in its write.
constexpr int AggiunteSenzaGuardia = 3000;

// What the child runs: a copy of the program as "nobody", which may write the job
// GRAVO_SENZA_GUARDIA_LAVORO but may not open its lock file (another account's, 0600), so that it
// works without the guard, as it is told at the opening. It opens the job through File > Apri,
// writes AggiunteSenzaGuardia readings in one transaction, says "aperta" with the transaction
// open, waits for a line, commits and says "confermata".
class CopiaSenzaGuardia : public prova::ProgrammaProva {
protected:
    void SetUp() override {
        percorso = qEnvironmentVariable(VariabileSenzaGuardia);
        if (percorso.isEmpty())
            GTEST_SKIP() << "solo come processo figlio di GiornaleAltruiTest";
        prova::DiventaUtenteDato(QStringLiteral("65534 65534"), cartella.percorso());
        ASSERT_FALSE(HasFatalFailure());
        ProgrammaProva::SetUp();
    }
    void TearDown() override {
        if (ui != nullptr)
            ProgrammaProva::TearDown();
    }
    QString percorso;
};

TEST_F(CopiaSenzaGuardia, Scrive) {
    ui->attendiFile(percorso);
    ui->attendiMessaggio(TestoLavoroSenzaFileGuardia(percorso, false));
    scegli(Menu::File, 1);
    ASSERT_EQ(stato().PercorsoLavoro, percorso);
    {
        db::Transazione scrittura(*stato().DbLavoro);
        for (int i = 0; i < AggiunteSenzaGuardia; ++i)
            stato().DbLavoro->Execute(QStringLiteral("INSERT INTO Punti_battuti (Chiave) VALUES (?)"),
                                      {QStringLiteral("A%1").arg(i)});
        prova::DiciEAttendi("aperta");
        scrittura.Commit();
    }
    std::cout << "confermata" << std::endl;
    ASSERT_TRUE(app->lavoro().ChiudiLavoro());
    finestra().close();
}

class GiornaleAltruiTest : public prova::ProgrammaProva {
protected:
    static std::optional<QString> Conta(const QString& percorso) {
        return prova::Sqlite3(percorso, QStringLiteral("SELECT count(*) FROM Punti_battuti;"));
    }
    static std::optional<QString> Integrita(const QString& percorso) {
        return prova::Sqlite3(percorso, QStringLiteral("PRAGMA integrity_check;"));
    }
};

// While the other program's transaction is open the program opens the job (File > Apri) and has
// it open when that program commits. The journal stays through the opening and the commit lands
// whole. Then the same, the other program killed at its second write into the job, half-way
// through its commit: the program's next opening plays the journal back, and the job is as it
// was.
TEST_F(GiornaleAltruiTest, IlGiornaleDiUnAltroProgrammaCheScriveRestaEIlSuoCommitArriva) {
    const QString percorso = lavoro(QStringLiteral("rilievo.MDB"), {{"S1", "stazione"},
                                                                     {"S1 P1", "punto"}});
    const QString giornale = db::FileGiornale(percorso);
    {
        QProcess scrittore;
        ASSERT_NO_FATAL_FAILURE(prova::AvviaScrittoreEsterno(scrittore, percorso));
        apri(percorso);
        EXPECT_TRUE(QFileInfo::exists(giornale)) << "the opening left the writer's journal";
        EXPECT_EQ(prova::ConfermaScrittoreEsterno(scrittore), QByteArray("confermata\n"));
        EXPECT_EQ(scrittore.exitCode(), 0);
    }
    EXPECT_FALSE(QFileInfo::exists(giornale));
    EXPECT_EQ(Conta(percorso), QString::number(RigheLavoro + prova::AggiunteEsterne) + "\n");
    EXPECT_EQ(Integrita(percorso), QStringLiteral("ok\n"));
    ASSERT_TRUE(app->lavoro().ChiudiLavoro());

    const QString secondo = lavoro(QStringLiteral("secondo.MDB"), {{"S1", "stazione"},
                                                                    {"S1 P1", "punto"}});
    {
        QProcess scrittore;
        ASSERT_NO_FATAL_FAILURE(prova::AvviaScrittoreEsterno(
            scrittore, secondo, QStringLiteral("pwrite64:signal=KILL:when=2")));
        apri(secondo);
        ASSERT_TRUE(app->lavoro().ChiudiLavoro());
        EXPECT_FALSE(prova::ConfermaScrittoreEsterno(scrittore).contains("confermata"))
            << "killed in its commit";
    }
    ASSERT_TRUE(QFileInfo::exists(db::FileGiornale(secondo))) << "the killed commit's journal";
    apri(secondo);
    EXPECT_EQ(prova::LetturePunti(*stato().DbLavoro).size(), RigheLavoro);
    ASSERT_TRUE(app->lavoro().ChiudiLavoro());
    EXPECT_FALSE(QFileInfo::exists(db::FileGiornale(secondo)));
    EXPECT_EQ(Conta(secondo), QString::number(RigheLavoro) + "\n");
    EXPECT_EQ(Integrita(secondo), QStringLiteral("ok\n"));
}

// Two copies of a journal that a take-over was making beside the job, and two of an earlier
// version's log: one of each abandoned, one that a living process holds (this test, with the
// lock that the take-over holds). The opening removes the abandoned ones only. Once no one holds
// the others, File > Elimina lists the job, its journal and those copies, and removes them all.
TEST_F(GiornaleAltruiTest, LaCopiaDiUnaRipresaInterrottaSiTogliEdEliminaElencaOgniFile) {
    const QString percorso = lavoro(QStringLiteral("rilievo.MDB"), {{"S1", "stazione"}});
    const QString giornale = db::FileGiornale(percorso);
    QStringList abbandonate;
    QStringList tenute;
    for (const QString& ripreso : {giornale, percorso + QStringLiteral("-wal")}) {
        abbandonate.append(ripreso + QStringLiteral(".00000a.tmp"));
        tenute.append(ripreso + QStringLiteral(".00000b.tmp"));
    }
    std::vector<int> tenuti;
    for (const QString& copia : abbandonate + tenute) {
        QFile file(copia);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'j'));
    }
    for (const QString& copia : tenute) {
        const int fd = ::open(QFile::encodeName(copia).constData(), O_RDONLY | O_CLOEXEC);
        ASSERT_NE(fd, -1);
        ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
        tenuti.push_back(fd);
    }
    apri(percorso);
    for (const QString& copia : abbandonate)
        EXPECT_FALSE(QFileInfo::exists(copia)) << copia.toStdString();
    for (const QString& copia : tenute)
        EXPECT_TRUE(QFileInfo::exists(copia)) << copia.toStdString() << ": a living process holds it";
    ASSERT_TRUE(app->lavoro().ChiudiLavoro());
    for (const int fd : tenuti)
        ::close(fd);

    {
        QFile vuoto(giornale); // a journal that holds nothing to undo
        ASSERT_TRUE(vuoto.open(QIODevice::WriteOnly));
    }
    ui->attendiFile(percorso);
    ui->attendiDomanda(DomandaEliminazione(percorso, QStringList{percorso, giornale} + tenute),
                       true);
    scegli(Menu::File, 3);
    EXPECT_EQ(QDir(cartella.percorso()).entryList({QStringLiteral("rilievo.MDB*")}, QDir::Files),
              QStringList());
}

// A copy of the program that works without the guard (CopiaSenzaGuardia: its account, "nobody",
// may not open the job's lock file, root's with 0600) holds a write transaction of 3000 readings
// while this copy (root) opens the job through File > Apri. The writer's journal stays through
// the opening, and its commit lands whole. Then the same, the writer killed (strace) at its
// second write into the job, half-way through its commit, after this copy's opening: this copy's
// next reading undoes the killed write, and the job is as it was.
TEST_F(GiornaleAltruiTest, IlGiornaleDiUnaCopiaSenzaGuardiaRestaEIlSuoCommitArriva) {
    if (!prova::Amministratore())
        GTEST_SKIP() << "servono due utenti diversi da root";
    for (const bool uccisa : {false, true}) {
        const QString nome = uccisa ? QStringLiteral("uccisa") : QStringLiteral("intera");
        SCOPED_TRACE(nome.toStdString());
        prova::CartellaComune(cartella.percorso(), nome, 0777);
        const QString percorso =
            lavoro(nome + "/rilievo.MDB", {{"S1", "stazione"}, {"S1 P1", "punto"}});
        ASSERT_EQ(::chmod(QFile::encodeName(percorso).constData(), 0666), 0);
        const QString blocco = percorso + QStringLiteral(".lock");
        {
            QFile file(blocco);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        ASSERT_EQ(::chmod(QFile::encodeName(blocco).constData(), 0600), 0);
        QStringList davanti;
        if (uccisa) {
            const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
            ASSERT_FALSE(strace.isEmpty())
                << "strace assente: installare il pacchetto strace (scripts/install-deps.sh)";
            davanti = QStringList{strace, "-f", "-qq", "-o", "/dev/null", "-P", percorso,
                                  "-e", "trace=pwrite64", "-e",
                                  "inject=pwrite64:signal=KILL:when=2"};
        }
        QProcess scrittore;
        prova::AvviaFiglio(scrittore, "CopiaSenzaGuardia.*", {{VariabileSenzaGuardia, percorso}},
                           davanti);
        ASSERT_NO_FATAL_FAILURE(prova::AttendiParola(scrittore, "aperta"));
        const QString giornale = percorso + QStringLiteral("-journal");
        ASSERT_GT(QFileInfo(giornale).size(), 0) << "the writer's journal";
        apri(percorso);
        EXPECT_TRUE(QFileInfo::exists(giornale)) << "the opening left the writer's journal";
        scrittore.write("\n");
        if (!uccisa) {
            prova::AttendiFine(scrittore);
            ASSERT_TRUE(app->lavoro().ChiudiLavoro());
            EXPECT_FALSE(QFileInfo::exists(giornale));
            EXPECT_EQ(Conta(percorso), QString::number(RigheLavoro + AggiunteSenzaGuardia) + "\n");
            EXPECT_EQ(Integrita(percorso), QStringLiteral("ok\n"));
            continue;
        }
        ASSERT_TRUE(scrittore.waitForFinished(120000));
        EXPECT_FALSE(scrittore.readAll().contains("confermata")) << "killed in its commit";
        ASSERT_GT(QFileInfo(giornale).size(), 0) << "the killed commit's journal";
        EXPECT_EQ(prova::LetturePunti(*stato().DbLavoro).size(), RigheLavoro);
        ASSERT_TRUE(app->lavoro().ChiudiLavoro());
        EXPECT_FALSE(QFileInfo::exists(giornale));
        EXPECT_EQ(Conta(percorso), QString::number(RigheLavoro) + "\n");
        EXPECT_EQ(Integrita(percorso), QStringLiteral("ok\n"));
    }
}

// The files of a folder, without the guards' lock files.
QStringList NomiSenzaGuardia(const QString& cartella) {
    QStringList nomi = QDir(cartella).entryList(QDir::Files | QDir::Hidden | QDir::System,
                                                QDir::Name);
    nomi.removeIf([](const QString& nome) { return nome.endsWith(QStringLiteral(".lock")); });
    return nomi;
}

// A job reached through a symbolic link in another folder, beside whose own file another
// program killed half-way through its commit left its journal (where the engine keeps it). Each
// maintenance command given the link finds that journal there: the delete lists it with the link
// and the file the link leads to, and removes them all; the compaction and the repair replace
// the file the link leads to, the killed write undone, its old self kept beside it; a duplicate
// from the link copies the job without the killed write; a duplicate over the link replaces the
// file the link leads to, and the journal goes with the file it belonged to, never to be played
// back into the copy. The link stays a link to the job's file wherever the job stays, no
// journal is left, and nothing is made beside the link. Checked by the sqlite3 tool and by the
// folders' listings.
TEST_F(GiornaleAltruiTest, AttraversoUnCollegamentoOgniComandoTrovaIlGiornaleAccantoAlLavoro) {
    const struct {
        const char* comando;
        int voce;          // of the File menu
        int righe;         // the job's readings after it; 0: no job left
        const char* reali; // what its own folder holds after it, ',' between names
    } casi[] = {
        {"elimina", 3, 0, ""},
        {"compatta", 6, RigheLavoro, "rilievo.BAK,rilievo.MDB"},
        {"ripara", 5, RigheLavoro, "rilievo.BAK,rilievo.MDB"},
        {"duplica-da", 2, RigheLavoro, "rilievo.MDB"},
        {"duplica-su", 2, 1, "rilievo.MDB"},
    };
    for (const auto& c : casi) {
        const QString nome = QString::fromLatin1(c.comando);
        SCOPED_TRACE(c.comando);
        ASSERT_TRUE(QDir().mkpath(cartella.file(nome + "/reale")));
        ASSERT_TRUE(QDir().mkpath(cartella.file(nome + "/collegamenti")));
        const QString reale = lavoro(nome + "/reale/rilievo.MDB", {{"S1", "stazione"},
                                                                   {"S1 P1", "punto"}});
        const QString collegamento = cartella.file(nome + "/collegamenti/rilievo.MDB");
        ASSERT_TRUE(QFile::link(reale, collegamento));
        ASSERT_NO_FATAL_FAILURE(prova::GiornaleInterrotto(reale));
        const QString giornale = reale + QStringLiteral("-journal");
        const QString copia = cartella.file(nome + "/copia.MDB");
        if (nome == "elimina") {
            ui->attendiFile(collegamento);
            ui->attendiDomanda(DomandaEliminazione(collegamento, {collegamento, reale, giornale}),
                               true);
        } else if (nome == "duplica-da") {
            ui->attendiFile(collegamento);
            ui->attendiFile(copia);
        } else if (nome == "duplica-su") {
            apri(lavoro(nome + "/altro.MDB", {{"X", "altro"}}));
            ui->attendiFile(collegamento);
            // The question names the file the link leads to, which the copy writes.
            ui->attendiDomanda(
                DomandaSostituzione(collegamento, {collegamento + " (collegamento simbolico a \"" +
                                                   reale + "\")"}),
                true);
        } else {
            ui->attendiFile(collegamento);
        }
        scegli(Menu::File, c.voce);
        if (!stato().PercorsoLavoro.isEmpty()) {
            ASSERT_TRUE(app->lavoro().ChiudiLavoro());
        }
        EXPECT_EQ(NomiSenzaGuardia(cartella.file(nome + "/reale")),
                  QString::fromLatin1(c.reali).split(',', Qt::SkipEmptyParts));
        if (c.righe == 0) {
            EXPECT_EQ(NomiSenzaGuardia(cartella.file(nome + "/collegamenti")), QStringList());
            continue;
        }
        EXPECT_EQ(NomiSenzaGuardia(cartella.file(nome + "/collegamenti")),
                  QStringList({"rilievo.MDB"}));
        EXPECT_EQ(QFileInfo(collegamento).symLinkTarget(), reale) << "still a link to the job";
        const QString esito = nome == "duplica-da" ? copia : reale;
        EXPECT_EQ(Conta(esito), QString::number(c.righe) + "\n");
        EXPECT_EQ(Integrita(esito), QStringLiteral("ok\n"));
    }
}

} // namespace
} // namespace gravo
