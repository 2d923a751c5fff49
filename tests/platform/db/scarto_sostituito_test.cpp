// The format rebuild writes into the job the scratch file it made and checked, never a database
// that another account put at the scratch file's name between the check and the write.
#include "platform/db/database.h"
#include "platform/db/db_engine.h"
#include "platform/db/errore_db.h"
#include "platform/db/riscrittura_lavoro.h"
#include "platform/db/scarto_conversione.h"
#include "support/cartella_prova.h"
#include "support/strumento_sqlite3.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

#include <cstdio>

namespace gravo {
namespace {

// A database made by the sqlite3 tool with `comandi`, as another program makes one.
void CreaConSqlite3(const QString& file, const QString& comandi) {
    QProcess processo;
    processo.start(prova::ProgrammaSqlite3(), {file, comandi});
    ASSERT_TRUE(processo.waitForFinished(30000));
    ASSERT_EQ(processo.exitCode(), 0) << processo.readAllStandardError().toStdString();
}

// The other account's database, bearing the scratch file's own mark and a table of its own,
// renamed over the scratch file's name once the scratch file was made and checked: the write
// is refused, naming the scratch file, and the job keeps its rows and tables as they were.
TEST(ScartoSostituito, UnDatabaseMessoAlNomeDelloScartoNonEntraNelLavoro) {
    prova::CartellaProva cartella;
    const QString lavoro = cartella.file(QStringLiteral("J.MDB"));
    CreaConSqlite3(lavoro, QStringLiteral("CREATE TABLE misure(n INTEGER); "
                                          "INSERT INTO misure VALUES (1), (2), (3);"));
    const QString altrui = cartella.file(QStringLiteral("altrui.db"));
    CreaConSqlite3(altrui, QStringLiteral("PRAGMA application_id = %1; "
                                          "CREATE TABLE di_n(segreto TEXT); "
                                          "INSERT INTO di_n VALUES ('di N');")
                               .arg(db::MarchioScarto));

    db::Database aperto = db::OpenDatabase(lavoro);
    db::ScartoConversione scarto(lavoro);
    ASSERT_TRUE(scarto.NomeProprio());
    ASSERT_EQ(std::rename(QFile::encodeName(altrui).constData(),
                          QFile::encodeName(scarto.percorso()).constData()),
              0);
    try {
        db::RiscriviLavoroDaMarcato(aperto, scarto.percorso(), scarto.Identita(), [] {});
        ADD_FAILURE() << "scritto nel lavoro il database messo al nome dello scarto";
    } catch (const db::ErroreDb& e) {
        EXPECT_EQ(e.numero(), db::ErroreDb::DatabaseEsistente);
        EXPECT_TRUE(e.descrizione().contains(scarto.percorso())) << e.descrizione().toStdString();
    }
    aperto.Close();
    EXPECT_EQ(prova::Sqlite3(lavoro, QStringLiteral("SELECT group_concat(name) FROM sqlite_master; "
                                                    "SELECT group_concat(n) FROM misure;")),
              QStringLiteral("misure\n1,2,3\n"));
}

} // namespace
} // namespace gravo
