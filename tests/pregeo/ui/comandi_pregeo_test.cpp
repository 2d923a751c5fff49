// The PREGEO subsystem's start-up step: the old archive table "Arch2" dropped once, at start-up.
#include "app/ui/applicazione.h"
#include "main/composizione.h"
#include "platform/db/db_engine.h"
#include "support/cartella_prova.h"
#include "support/strumento_sqlite3.h"

#include <QDir>
#include <gtest/gtest.h>

namespace gravo {
namespace {

TEST(ComandiPregeo, StartUpDropsTheOldArch2TableOfTheArchive) {
    prova::CartellaProva cartella;
    const QString archivio =
        QDir(cartella.cartellaProgramma()).filePath(QStringLiteral("GRAVO.MDB"));
    {
        // This first run ends with its block, so the application object is gone before the test
        // opens the archive, and only the second run can meet the table.
        Applicazione app(cartella.percorso(), ComponiGravo);
        ASSERT_TRUE(app.Avvia());
    }
    db::OpenDatabase(archivio).Execute(QStringLiteral("CREATE TABLE Arch2 (dat TEXT);"));
    {
        Applicazione app(cartella.percorso(), ComponiGravo);
        ASSERT_TRUE(app.Avvia());
    }
    // SQLite lists its tables in sqlite_master, so a count of 0 means Arch2 is gone; the expected
    // text keeps the newline that ends the tool's output.
    EXPECT_EQ(prova::Sqlite3(archivio, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE "
                                                      "name = 'Arch2';")),
              QStringLiteral("0\n"));
}

} // namespace
} // namespace gravo
