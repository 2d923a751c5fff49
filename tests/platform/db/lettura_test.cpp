// A read of many rows in one read transaction: its rows come from one moment while another
// process writes the file, whose commit waits for the read's end and then lands; inside a
// command's own transaction it does nothing, so the command's writes are kept. Nothing is
// written within one, in every build: each way of writing is refused naming the job; and
// should its transaction be written all the same, a commit refused is said by Fine().
#include "platform/db/db_engine.h"
#include "platform/db/errore_db.h"
#include "platform/db/lettura.h"
#include "platform/db/recordset.h"
#include "platform/db/transazione.h"
#include "support/cartella_prova.h"
#include "support/lettore_esterno.h"
#include "support/strumento_sqlite3.h"

#include <QDir>
#include <QProcess>
#include <functional>
#include <gtest/gtest.h>

namespace gravo::db {
namespace {

long Righe(const Database& db) {
    return db.OpenRecordset(QStringLiteral("SELECT count(*) FROM T"), dbOpenSnapshot)
        .Fields(0)
        .Value()
        .toLongLong();
}

TEST(Lettura, LeRigheSonoDiUnMomentoELoScrittoreAttendeLaFine) {
    prova::CartellaProva cartella;
    const QString percorso = cartella.file(QStringLiteral("lavoro.mdb"));
    {
        Database nuovo = CreateDatabase(percorso);
        nuovo.Execute(QStringLiteral("CREATE TABLE T (x INTEGER)"));
        nuovo.Execute(QStringLiteral("INSERT INTO T VALUES (1)"));
    }
    Database db = OpenDatabase(percorso);
    QProcess scrittore;
    {
        Lettura lettura(db);
        EXPECT_EQ(Righe(db), 1);
        scrittore.start(prova::ProgrammaSqlite3(),
                        {percorso, QStringLiteral(".timeout 20000"),
                         QStringLiteral("INSERT INTO T VALUES (2)"),
                         QStringLiteral("SELECT 'scritto'")});
        ASSERT_TRUE(scrittore.waitForStarted());
        EXPECT_FALSE(scrittore.waitForFinished(1500)) << "the commit waits for the read";
        EXPECT_EQ(Righe(db), 1);
    }
    ASSERT_TRUE(scrittore.waitForFinished(20000));
    EXPECT_EQ(scrittore.readAllStandardOutput().trimmed(), "scritto");
    EXPECT_EQ(Righe(db), 2);

    {
        Transazione transazione(db);
        Lettura lettura(db);
        db.Execute(QStringLiteral("INSERT INTO T VALUES (3)"));
        EXPECT_EQ(Righe(db), 3);
        transazione.Commit();
    }
    EXPECT_EQ(prova::Sqlite3(percorso, QStringLiteral("SELECT group_concat(x) FROM T;")),
              QStringLiteral("1,2,3\n"));
}

QString NuovoLavoro(const prova::CartellaProva& cartella) {
    const QString percorso = cartella.file(QStringLiteral("lavoro.mdb"));
    Database nuovo = CreateDatabase(percorso);
    nuovo.Execute(QStringLiteral("CREATE TABLE T (x INTEGER PRIMARY KEY)"));
    nuovo.Execute(QStringLiteral("INSERT INTO T VALUES (1)"));
    return percorso;
}

// Each way the layer writes, begun inside a Lettura: refused (not by an assertion, which the
// release build leaves out) with a message that names the job, and nothing reaches the file;
// the read goes on, and once it ends the job is written as ever.
TEST(Lettura, OgniScritturaDentroUnaLetturaERifiutata) {
    prova::CartellaProva cartella;
    const QString percorso = NuovoLavoro(cartella);
    Database db = OpenDatabase(percorso);
    const std::vector<std::pair<const char*, std::function<void()>>> scritture = {
        {"Transazione",
         [&] {
             Transazione transazione(db);
             db.Execute(QStringLiteral("INSERT INTO T VALUES (2)"));
             transazione.Commit();
         }},
        {"Execute", [&] { db.Execute(QStringLiteral("INSERT INTO T VALUES (2)")); }},
        {"AddNew",
         [&] {
             Recordset rs = db.OpenRecordset(QStringLiteral("T"), dbOpenTable);
             rs.AddNew();
             rs.Fields(QStringLiteral("x")).SetValue(2);
             rs.Update();
         }},
        {"DDL", [&] { db.Execute(QStringLiteral("CREATE TABLE U (y INTEGER)")); }},
    };
    for (const auto& [nome, scrivi] : scritture) {
        SCOPED_TRACE(nome);
        Lettura lettura(db);
        try {
            scrivi();
            ADD_FAILURE() << "written inside a Lettura";
        } catch (const ErroreDb& e) {
            EXPECT_EQ(e.numero(), ErroreDb::OperazioneNonValida) << e.descrizione().toStdString();
            EXPECT_EQ(e.descrizione(),
                      QStringLiteral("Impossibile scrivere nel database '%1' durante una sua "
                                     "lettura: nulla è stato scritto.")
                          .arg(QDir::toNativeSeparators(percorso)));
        }
        EXPECT_EQ(Righe(db), 1);
    }
    EXPECT_EQ(prova::Sqlite3(percorso, QStringLiteral("SELECT group_concat(x), (SELECT count(*) "
                                                      "FROM sqlite_schema WHERE name = 'U') "
                                                      "FROM T;")),
              QStringLiteral("1|0\n"));
    db.Execute(QStringLiteral("INSERT INTO T VALUES (3)"));
    EXPECT_EQ(prova::Sqlite3(percorso, QStringLiteral("SELECT group_concat(x) FROM T;")),
              QStringLiteral("1,3\n"));
}

// A write that went round the engine's refusal (the pragma turned off within the read), whose
// commit another program's read refuses: Fine() says that it was not kept, naming the job, and
// the job is as it was.
TEST(Lettura, UnaLetturaScrittaIlCuiSalvataggioFallisceLoDice) {
    prova::CartellaProva cartella;
    const QString percorso = NuovoLavoro(cartella);
    Database db = OpenDatabase(percorso);
    prova::LettoreEsterno lettore(percorso);
    Lettura lettura(db);
    db.Execute(QStringLiteral("PRAGMA query_only=0"));
    db.Execute(QStringLiteral("INSERT INTO T VALUES (2)"));
    try {
        lettura.Fine();
        ADD_FAILURE() << "the write was committed under another program's read";
    } catch (const ErroreDb& e) {
        EXPECT_EQ(e.numero(), ErroreDb::Bloccato);
        EXPECT_TRUE(e.descrizione().startsWith(
            QStringLiteral("Quanto scritto nel database '%1' durante una lettura non è stato "
                           "salvato")
                .arg(QDir::toNativeSeparators(percorso))))
            << e.descrizione().toStdString();
    }
    lettore.Rilascia();
    EXPECT_EQ(prova::Sqlite3(percorso, QStringLiteral("SELECT group_concat(x) FROM T;")),
              QStringLiteral("1\n"));
}

} // namespace
} // namespace gravo::db
