// Refusals that must say what holds, where another process is at work on the job meanwhile:
// - a writer that commits, removing its journal, between two looks of the check for a journal in
//   the way: the journal, gone, stops nothing;
// - a job still kept in an earlier version's log, held open by an idle program: the engine's
//   exclusive hold is refused, saying that another program has the job, before anything is done;
// - a job whose first page is damaged: the refusal names the job;
// - a copy that has the job open and only reads it, after another account's copy was killed in
//   its commit: it is told what the opening says of the same job.
#include "platform/db/db_engine.h"
#include "platform/db/errore_db.h"
#include "platform/db/esclusiva_lavoro.h"
#include "platform/db/giornale_lavoro.h"
#include "platform/db/lettura.h"
#include "platform/db/recordset.h"
#include "support/cartella_prova.h"
#include "support/come_utente.h"
#include "support/due_account.h"
#include "support/strumento_sqlite3.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <cstring>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace gravo::db {
namespace {

QByteArray Nome(const QString& percorso) {
    return QFile::encodeName(percorso);
}

QByteArray Contenuto(const QString& percorso) {
    QFile file(percorso);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// A job J.MDB with the rows 1, 2, 3 in the folder `cartella`.
QString Lavoro(const QString& cartella) {
    const QString percorso = QDir(cartella).filePath(QStringLiteral("J.MDB"));
    Database nuovo = CreateDatabase(percorso);
    nuovo.Execute(QStringLiteral("CREATE TABLE T (x INTEGER)"));
    nuovo.Execute(QStringLiteral("INSERT INTO T VALUES (1), (2), (3)"));
    return percorso;
}

// The engine's opening of files, which removes the journal `Togliere` at the first opening of a
// database named J.MDB once armed: as the commit of a writer removes its journal between the
// looks of GiornaleDiIntralcio, which asks the engine whether a writer holds the job.
using AperturaFile = int (*)(const char*, int, int);
std::atomic<AperturaFile> AperturaPrima{nullptr};
std::atomic<bool> Armata{false};
QByteArray Togliere;

int AperturaCheTogie(const char* nome, int flags, int modo) {
    const std::size_t lunghezza = std::strlen(nome);
    if (lunghezza >= 5 && std::strcmp(nome + lunghezza - 5, "J.MDB") == 0 && Armata.exchange(false))
        ::unlink(Togliere.constData());
    return AperturaPrima.load()(nome, flags, modo);
}

// A job that daemon may write and one it may only read, each with a journal of nobody's (who may
// write the job) that daemon may read but not write, in a folder all may write: the journal goes
// while the check asks the engine. The check says that nothing is in the way.
TEST(GiornaleInCorso, UnGiornaleToltoDalSuoCommitTraDueSguardiNonEIntralcio) {
    if (!prova::Amministratore())
        GTEST_SKIP() << "servono due utenti diversi da root";
    InstallaGruppoGiornale();
    sqlite3_vfs* vfs = sqlite3_vfs_find("unix");
    AperturaPrima.store(reinterpret_cast<AperturaFile>(vfs->xGetSystemCall(vfs, "open")));
    vfs->xSetSystemCall(vfs, "open", reinterpret_cast<sqlite3_syscall_ptr>(&AperturaCheTogie));
    prova::CartellaProva cartella;
    const struct {
        uid_t proprietario;
        mode_t modo;
    } casi[] = {{prova::UtenteDaemon, 0666}, {prova::UtenteNobody, 0644}};
    int numero = 0;
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.modo);
        const QString comune = prova::CartellaComune(
            cartella.percorso(), QStringLiteral("comune%1").arg(++numero), 0777);
        const QString percorso = Lavoro(comune);
        prova::Cedi(percorso, caso.proprietario, caso.modo);
        const QString giornale = FileGiornale(percorso);
        {
            QFile file(giornale);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(1024, '\xd9'));
        }
        prova::Cedi(giornale, prova::UtenteNobody, 0644);
        Togliere = Nome(giornale);
        Armata = true;
        std::optional<FileAltrui> intralcio;
        {
            prova::ComeUtente daemon(prova::UtenteDaemon);
            intralcio = GiornaleDiIntralcio(percorso);
        }
        EXPECT_FALSE(Armata) << "the check never asked the engine";
        EXPECT_FALSE(QFileInfo::exists(giornale));
        EXPECT_FALSE(intralcio.has_value()) << static_cast<int>(intralcio->ostacolo);
    }
    vfs->xSetSystemCall(vfs, "open", reinterpret_cast<sqlite3_syscall_ptr>(AperturaPrima.load()));
}

// The job in the log, opened by the sqlite3 tool, which then waits idle: the exclusive hold
// that a compaction takes first is refused as another program's use of the job, and the job's
// file is as it was.
TEST(GiornaleInCorso, UnLavoroNelLogApertoDaUnAltroProgrammaNonVieneTenuto) {
    prova::CartellaProva cartella;
    const QString percorso = Lavoro(cartella.percorso());
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(Nome(percorso).constData(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    QProcess lettore;
    lettore.start(prova::ProgrammaSqlite3(), {percorso});
    ASSERT_TRUE(lettore.waitForStarted());
    lettore.write("SELECT count(*) FROM T;\n");
    QByteArray letto;
    while (!letto.contains("3\n") && lettore.waitForReadyRead(30000))
        letto += lettore.readAllStandardOutput();
    ASSERT_TRUE(letto.contains("3\n")) << letto.toStdString();
    const QByteArray prima = Contenuto(percorso);
    {
        EsclusivaLavoro esclusiva(percorso);
        EXPECT_EQ(esclusiva.esito(), EsclusivaLavoro::Esito::Occupata);
        EXPECT_TRUE(esclusiva.TestoRifiuto(QStringLiteral("compattato"))
                        .contains(QStringLiteral("un altro programma")));
    }
    EXPECT_EQ(Contenuto(percorso), prima);
    lettore.closeWriteChannel();
    EXPECT_TRUE(lettore.waitForFinished(30000));
}

// The job's first page, beyond the file's header, overwritten: whatever first reads it says
// which job it is.
TEST(GiornaleInCorso, UnaPrimaPaginaDanneggiataNominaIlLavoro) {
    prova::CartellaProva cartella;
    const QString percorso = Lavoro(cartella.percorso());
    {
        QFile file(percorso);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.seek(100));
        file.write(QByteArray(200, '\xff'));
    }
    try {
        Database lavoro = OpenDatabase(percorso);
        lavoro.OpenRecordset(QStringLiteral("T"));
        ADD_FAILURE() << "il lavoro danneggiato è stato letto";
    } catch (const ErroreDb& e) {
        EXPECT_TRUE(e.descrizione().contains(QStringLiteral("'%1'").arg(percorso)))
            << e.descrizione().toStdString();
    }
}

// A journal of the job's own, as a write killed in its commit leaves it: its pages spilled, so
// its header counts them. Made by the engine on a copy of the job.
QByteArray GiornaleInterrotto(const QString& percorso, const QString& copia) {
    EXPECT_TRUE(QFile::copy(percorso, copia));
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(Nome(copia).constData(), &db), SQLITE_OK);
    for (const char* sql : {"PRAGMA cache_size = 2", "BEGIN", "UPDATE T SET x = x + 1000",
                            "CREATE TABLE Riempitivo (b BLOB)"})
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    for (int i = 0; i < 50; ++i)
        sqlite3_exec(db, "INSERT INTO Riempitivo VALUES (zeroblob(3000))", nullptr, nullptr,
                     nullptr);
    const QByteArray giornale = Contenuto(copia + QStringLiteral("-journal"));
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return giornale;
}

// daemon's copy killed in its commit leaves its journal (0644) beside the job that both daemon
// and nobody may write, in a folder where only a file's owner may remove it: nobody may neither
// play it back nor take it over. nobody's copy, which opened the job before, then only reads
// it: it is told what an opening of the job tells it.
TEST(GiornaleInCorso, UnaLetturaDopoUnSalvataggioInterrottoAltruiDiceCioCheDiceLApertura) {
    if (!prova::Amministratore())
        GTEST_SKIP() << "servono due utenti diversi da root";
    // The job that nobody may write, or only read (0644): there the engine refuses the read
    // itself for the journal (SQLITE_READONLY_ROLLBACK), which is said as the opening says it.
    for (const mode_t modo : {mode_t{0666}, mode_t{0644}}) {
        SCOPED_TRACE(modo);
        prova::CartellaProva cartella;
        const QString comune = prova::CartellaComune(cartella.percorso(), QStringLiteral("comune"));
        const QString percorso = Lavoro(comune);
        prova::Cedi(percorso, prova::UtenteDaemon, modo);
        std::optional<Database> lavoro;
        {
            prova::ComeUtente nobody(prova::UtenteNobody);
            lavoro.emplace(OpenDatabase(percorso));
        }
        const QString giornale = FileGiornale(percorso);
        {
            const QByteArray interrotto = GiornaleInterrotto(percorso, cartella.file("copia.mdb"));
            QFile file(giornale);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(interrotto);
        }
        prova::Cedi(giornale, prova::UtenteDaemon, 0644);
        prova::ComeUtente nobody(prova::UtenteNobody);
        QString apertura;
        try {
            OpenDatabase(percorso);
            ADD_FAILURE() << "l'apertura non è stata rifiutata";
        } catch (const ErroreDb& e) {
            apertura = QStringLiteral("%1 %2").arg(e.numero()).arg(e.descrizione());
        }
        try {
            Lettura lettura(*lavoro);
            Recordset righe = lavoro->OpenRecordset(QStringLiteral("T"));
            righe.MoveFirst();
            ADD_FAILURE() << "la lettura non è stata rifiutata";
        } catch (const ErroreDb& e) {
            EXPECT_EQ(QStringLiteral("%1 %2").arg(e.numero()).arg(e.descrizione()).toStdString(),
                      apertura.toStdString());
        }
        lavoro.reset();
    }
}

} // namespace
} // namespace gravo::db
