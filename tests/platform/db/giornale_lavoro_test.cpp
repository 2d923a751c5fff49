// A commit whose journal another program took away while the transaction was open: the commit
// wrote the file, and the engine fails only at removing a journal that is gone. The work landed,
// and that is what the failure says; the sqlite3 tool reads it in the file.
#include "platform/db/db_engine.h"
#include "platform/db/errore_db.h"
#include "platform/db/transazione.h"
#include "support/cartella_prova.h"
#include "support/strumento_sqlite3.h"

#include <QFile>
#include <gtest/gtest.h>

namespace gravo::db {
namespace {

TEST(GiornaleLavoro, UnCommitIlCuiGiornaleEraStatoToltoDiceCheIlLavoroESalvato) {
    prova::CartellaProva cartella;
    const QString percorso = cartella.file(QStringLiteral("lavoro.mdb"));
    {
        Database nuovo = CreateDatabase(percorso);
        nuovo.Execute(QStringLiteral("CREATE TABLE T (x INTEGER)"));
    }
    Database lavoro = OpenDatabase(percorso);
    Transazione scrittura(lavoro);
    lavoro.Execute(QStringLiteral("INSERT INTO T VALUES (1)"));
    ASSERT_TRUE(QFile::remove(percorso + QStringLiteral("-journal")));
    try {
        scrittura.Commit();
        ADD_FAILURE() << "the engine reported no failure";
    } catch (const ErroreDb& e) {
        EXPECT_TRUE(e.descrizione().startsWith(
            QStringLiteral("Il salvataggio nel lavoro \"%1\" è stato completato: ogni dato è "
                           "stato scritto nel lavoro. Il file \"%1-journal\"")
                .arg(percorso)))
            << e.descrizione().toStdString();
    }
    EXPECT_EQ(prova::Sqlite3(percorso, QStringLiteral("SELECT group_concat(x) FROM T;")),
              QStringLiteral("1\n"));
}

} // namespace
} // namespace gravo::db
