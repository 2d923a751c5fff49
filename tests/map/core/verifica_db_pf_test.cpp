// The layer-style table of the fiducial-points map, made once in the archive.
#include "map/core/verifica_db_pf.h"

#include "app/core/archivio.h"
#include "app/core/schema_tabella.h"
#include "platform/db/db_engine.h"
#include "support/cartella_prova.h"

#include <gtest/gtest.h>

namespace gravo {
namespace {

// The row added between the two calls is the witness: a second call that made the table afresh
// would lose it, and the count at the end would be 0 instead of 1.
TEST(VerificaDB_PF, MakesTheTableOnceWithItsKeyOnLayer) {
    prova::CartellaProva cartella;
    const QString percorso = cartella.file(QStringLiteral("GRAVO.MDB"));
    CreaArchivio(percorso);
    db::Database archivio = db::OpenDatabase(percorso);
    VerificaDB_PF(archivio);
    db::Recordset rs = archivio.OpenRecordset(QStringLiteral("PF_LAYER"));
    rs.AddNew();
    rs.Fields(QStringLiteral("Layer")).SetValue(QStringLiteral("punti"));
    rs.Update();
    rs.Close();
    VerificaDB_PF(archivio); // there already: the row stays

    // Read after the second call, so the checks below cover the structure as both calls leave it.
    db::TableDef tabella = archivio.TableDefs().Item(QStringLiteral("PF_LAYER"));
    // Stops the test here on a wrong count, since the positions used below are zero-based and run
    // up to 21, the last of 22. Checking by position also pins the column order.
    ASSERT_EQ(tabella.Fields().Count(), 22);
    EXPECT_EQ(tabella.Fields().Item(0).Name(), "Layer");
    EXPECT_EQ(tabella.Fields().Item(0).Size(), 50);
    EXPECT_EQ(tabella.Fields().Item(21).Name(), "Symbol_SymbolType");
    EXPECT_EQ(tabella.Fields().Item(4).Type(), db::dbBoolean);
    EXPECT_EQ(tabella.Fields().Item(19).Type(), db::dbSingle);
    EXPECT_FALSE(tabella.Fields().Item(2).AllowZeroLength());
    db::Index chiave = tabella.Indexes().Item(QStringLiteral("PrimaryKey"));
    EXPECT_TRUE(chiave.Primary());
    EXPECT_EQ(chiave.Fields().Item(0).Name(), "Layer");
    // Exactly the one row added above.
    EXPECT_EQ(archivio.OpenRecordset(QStringLiteral("PF_LAYER")).RecordCount(), 1);
}

} // namespace
} // namespace gravo
