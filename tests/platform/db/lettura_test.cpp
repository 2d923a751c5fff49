// A read of many rows in one read transaction: its rows come from one moment while another
// process writes the file, whose commit waits for the read's end and then lands; inside a
// command's own transaction it does nothing, so the command's writes are kept.
#include "platform/db/db_engine.h"
#include "platform/db/lettura.h"
#include "platform/db/transazione.h"
#include "support/cartella_prova.h"
#include "support/strumento_sqlite3.h"

#include <QProcess>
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

} // namespace
} // namespace gravo::db
