// The archive's tables: created when missing, brought up to date, left alone when current, and
// a damaged table reported rather than created again.
#include "app/core/archivio.h"
#include "platform/db/db_engine.h"
#include "platform/db/errore_db.h"
#include "support/cartella_prova.h"

#include <QFile>
#include <gtest/gtest.h>

namespace gravo {
namespace {

using namespace db;

// Runs the archive's creation and upgrade functions on a real database file and reads the
// resulting structure back through TableDefs. The expected schema is one static list, which
// VerificaArchivioCorrente walks in step with the database, so a change of schema has to be made
// in that list too. The creation in one call and the build-up from an empty database both end in
// that check. The upgrade tests start instead from a table cut down by hand and look at what was
// added to it. The last test overwrites bytes of the file between two openings and expects the
// engine's error number.
struct CampoAtteso {
    const char* nome;
    TipoCampo tipo;
    int dimensione; // Text only
};

// `chiave` tells whether the table has the index "PrimaryKey"; `campi` is in field order, since
// the check compares by position.
struct TabellaAttesa {
    const char* nome;
    bool chiave;
    std::vector<CampoAtteso> campi;
};

// In alphabetical order, as TableDefs lists them.
const std::vector<TabellaAttesa>& TabelleAttese() {
    // Entry t is compared with item t of TableDefs, so a new table goes in at its alphabetical
    // place: added at the end, it would shift the pairs and fail on names that are right.
    static const std::vector<TabellaAttesa> tabelle = {
        {"Codici Comuni",
         true,
         {{"Chiave", dbText, 4},
          {"Codice", dbText, 4},
          {"Comune", dbText, 30},
          {"Provincia", dbText, 2},
          {"Codice Comune", dbText, 4}}},
        {"Misurate",
         false,
         {{"Comune1", dbText, 4},
          {"Sezione1", dbText, 2},
          {"Foglio1", dbInteger, 0},
          {"allegato1", dbText, 2},
          {"PF1", dbInteger, 0},
          {"Comune2", dbText, 4},
          {"Sezione2", dbText, 2},
          {"Foglio2", dbInteger, 0},
          {"allegato2", dbText, 3},
          {"PF2", dbInteger, 0},
          {"Prot_uff", dbText, 16},
          {"Distanza", dbDouble, 0},
          {"Scarto", dbDouble, 0}}},
        {"PF_Catasto",
         true,
         {{"Chiave", dbText, 16},
          {"Comune", dbText, 4},
          {"Foglio", dbText, 7},
          {"Punto", dbLong, 0},
          {"Sigla", dbText, 11},
          {"Descrizione", dbMemo, 0},
          {"X", dbText, 14},
          {"Y", dbText, 14},
          {"Att", dbText, 2},
          {"Num 1", dbInteger, 0},
          {"Num 2", dbLong, 0},
          {"Data", dbText, 8},
          {"Note", dbMemo, 0},
          {"Descr_Quota", dbText, 80},
          {"Att_Quota", dbText, 2},
          {"Quota", dbText, 14}}},
        {"PuntiFiduciali",
         true,
         {{"Chiave", dbText, 10},
          {"Codice", dbText, 10},
          {"Descrizione", dbText, 25},
          {"Coordinata_X", dbText, 15},
          {"Coordinata_Y", dbText, 15},
          {"Note", dbText, 40}}},
        {"Relazioni",
         true,
         {{"Chiave", dbText, 10},
          {"Codice", dbText, 10},
          {"Descrizione", dbText, 50},
          {"Relazione", dbMemo, 0}}},
        {"Stampa", true, {{"Chiave", dbLong, 0}, {"Stampa", dbMemo, 0}}},
    };
    return tabelle;
}

// Every table of a current archive, empty, with its fields, the empty text refused only by a
// text key, and the key "PrimaryKey" where there is one.
void VerificaArchivioCorrente(Database& archivio) {
    // The loop below indexes the expected list by the database's count, so a different count has
    // to stop here. A failed ASSERT leaves this function only: the calling test goes on after it.
    ASSERT_EQ(archivio.TableDefs().Count(), static_cast<int>(TabelleAttese().size()));
    for (int t = 0; t < archivio.TableDefs().Count(); ++t) {
        const TabellaAttesa& attesa = TabelleAttese()[static_cast<size_t>(t)];
        SCOPED_TRACE(attesa.nome);
        TableDef tabella = archivio.TableDefs().Item(t);
        ASSERT_EQ(tabella.Name(), attesa.nome);
        ASSERT_EQ(tabella.Fields().Count(), static_cast<int>(attesa.campi.size()));
        for (int i = 0; i < tabella.Fields().Count(); ++i) {
            const CampoAtteso& c = attesa.campi[static_cast<size_t>(i)];
            const Field f = tabella.Fields().Item(i);
            EXPECT_EQ(f.Name(), c.nome);
            EXPECT_EQ(f.Type(), c.tipo) << c.nome;
            // The 0 listed for types other than Text is not itself the expected size:
            // DimensioneTipo derives that from the type.
            EXPECT_EQ(f.Size(), DimensioneTipo(c.tipo, c.dimensione)) << c.nome;
            const bool testuale = c.tipo == dbText || c.tipo == dbMemo;
            // A numeric "Chiave", as in "Stampa", is false because it is no text; a text one, as
            // in "Relazioni", because of its name. "Misurate" has no "Chiave", so all its text
            // fields take the empty text.
            EXPECT_EQ(f.AllowZeroLength(), testuale && f.Name() != "Chiave") << c.nome;
        }
        const bool catalogo = tabella.Name() == "PF_Catasto";
        // An exact count also catches an index too many: 1 + 1 = 2 for "PF_Catasto", 0 for
        // "Misurate", 1 for the others.
        EXPECT_EQ(tabella.Indexes().Count(), (attesa.chiave ? 1 : 0) + (catalogo ? 1 : 0));
        if (catalogo) {
            Index indice = tabella.Indexes().Item(QStringLiteral("ComuneFoglio"));
            EXPECT_FALSE(indice.Unique());
            // The order of the two fields is part of the check: "Comune" leads, so the index also
            // serves a search by "Comune" alone.
            ASSERT_EQ(indice.Fields().Count(), 2);
            EXPECT_EQ(indice.Fields().Item(0).Name(), "Comune");
            EXPECT_EQ(indice.Fields().Item(1).Name(), "Foglio");
        }
        if (attesa.chiave) {
            EXPECT_TRUE(tabella.Indexes().Item(QStringLiteral("PrimaryKey")).Primary());
        }
        EXPECT_EQ(archivio.OpenRecordset(tabella.Name()).RecordCount(), 0);
    }
    // The viewers' pages are numbered by the engine.
    TableDef stampa = archivio.TableDefs().Item(QStringLiteral("Stampa"));
    // Masked with the flag, so other attributes the engine may set on the field do not matter.
    EXPECT_EQ(stampa.Fields().Item(0).Attributes() & dbAutoIncrField, dbAutoIncrField);
}

// GoogleTest builds a new fixture for each test. `percorso` is made from `cartella`, which
// therefore has to stay declared first.
class ArchivioTest : public ::testing::Test {
protected:
    prova::CartellaProva cartella;
    const QString percorso = cartella.file(QStringLiteral("GRAVO.MDB"));
};

// The archive is opened again by its path, so the check reads what the creation left in the file.
TEST_F(ArchivioTest, CreaArchivioHaTutteLeTabelle) {
    CreaArchivio(percorso);
    Database archivio = OpenDatabase(percorso);
    VerificaArchivioCorrente(archivio);
}

// The two calls complete each other: after the first, "Codici Comuni" has three fields and
// "Misurate" is absent; AggFldPF brings the former to its five fields and makes the latter.
TEST_F(ArchivioTest, ArchivioVuotoRicevePrimaLeTabelleDelCatalogoPoiMisurate) {
    Database archivio = CreateDatabase(percorso);
    AssicuraTabelleArchivio(archivio);
    EXPECT_EQ(archivio.TableDefs().Item(QStringLiteral("Codici Comuni")).Fields().Count(), 3);
    EXPECT_THROW(archivio.TableDefs().Item(QStringLiteral("Misurate")), ErroreDb);
    AggFldPF(archivio);
    VerificaArchivioCorrente(archivio);
}

// Compares the file byte by byte, so a needless write shows even when it leaves the same schema
// behind.
TEST_F(ArchivioTest, UnArchivioCorrenteNonCambia) {
    CreaArchivio(percorso);
    const QByteArray prima = cartella.leggi(QStringLiteral("GRAVO.MDB"));
    {
        // The inner block destroys the database object before the file is read for the second
        // time.
        Database archivio = OpenDatabase(percorso);
        AssicuraTabelleArchivio(archivio);
        AggFldPF(archivio);
    }
    EXPECT_EQ(cartella.leggi(QStringLiteral("GRAVO.MDB")), prima);
}

TEST_F(ArchivioTest, PFCatastoSenzaQuotaRiceveITreCampiInFondoETieneLeRighe) {
    Database archivio = CreateDatabase(percorso);
    TableDef vecchia = archivio.CreateTableDef(QStringLiteral("PF_Catasto"));
    vecchia.Fields().Append(vecchia.CreateField(QStringLiteral("Chiave"), dbText, 16));
    vecchia.Fields().Append(vecchia.CreateField(QStringLiteral("Comune"), dbText, 4));
    archivio.TableDefs().Append(vecchia);
    Recordset rs = archivio.OpenRecordset(QStringLiteral("PF_Catasto"));
    rs.AddNew();
    rs.Fields(0).SetValue(QStringLiteral("A0010000010001"));
    rs.Fields(1).SetValue(QStringLiteral("A001"));
    rs.Update();
    rs.Close();

    // On a table already there the call adds the three height fields and no others: 2 + 3 = 5
    // fields, not the 16 of a current table.
    CreaTabellaPFCatasto(archivio);
    TableDef tabella = archivio.TableDefs().Item(QStringLiteral("PF_Catasto"));
    ASSERT_EQ(tabella.Fields().Count(), 5);
    EXPECT_EQ(tabella.Fields().Item(2).Name(), "Descr_Quota");
    EXPECT_EQ(tabella.Fields().Item(3).Name(), "Att_Quota");
    EXPECT_EQ(tabella.Fields().Item(4).Name(), "Quota");
    EXPECT_EQ(tabella.Fields().Item(2).Size(), 80);
    rs = archivio.OpenRecordset(QStringLiteral("PF_Catasto"));
    EXPECT_EQ(rs.Fields(1).Value(), "A001");
    // The row written before the upgrade has Null in the new field, not an empty text.
    EXPECT_TRUE(rs.Fields(QStringLiteral("Quota")).Value().isNull());
}

TEST_F(ArchivioTest, PFCatastoSenzaIndiceComuneFoglioLoRiceve) {
    Database archivio = CreateDatabase(percorso);
    TableDef vecchia = archivio.CreateTableDef(QStringLiteral("PF_Catasto"));
    for (const char* nome : {"Chiave", "Comune", "Foglio", "Descr_Quota"})
        vecchia.Fields().Append(vecchia.CreateField(QString::fromLatin1(nome), dbText, 16));
    // The table goes in with no index, not even a key, so the count of 1 below is the added index
    // alone; a second call that added another would make it 2.
    archivio.TableDefs().Append(vecchia);

    CreaTabellaPFCatasto(archivio);
    CreaTabellaPFCatasto(archivio); // a second start-up finds it there
    TableDef tabella = archivio.TableDefs().Item(QStringLiteral("PF_Catasto"));
    ASSERT_EQ(tabella.Indexes().Count(), 1);
    EXPECT_EQ(tabella.Indexes().Item(0).Name(), "ComuneFoglio");
}

TEST_F(ArchivioTest, CodiciComuniSoloProvinciaDecide) {
    Database archivio = CreateDatabase(percorso);
    CreaTabellaCodiciComuni(archivio);
    TableDef codici = archivio.TableDefs().Item(QStringLiteral("Codici Comuni"));
    // The definition comes from the database, so the append changes the stored table at once: the
    // three fields it was created with become four.
    codici.Fields().Append(codici.CreateField(QStringLiteral("Provincia"), dbText, 2));
    AggFldPF(archivio);
    // Only "Provincia" is looked for: the table keeps its four fields.
    EXPECT_EQ(archivio.TableDefs().Item(QStringLiteral("Codici Comuni")).Fields().Count(), 4);
    // "Misurate" is made whatever state "Codici Comuni" was found in.
    EXPECT_EQ(archivio.TableDefs().Item(QStringLiteral("Misurate")).Fields().Count(), 13);
}

// A table that exists but cannot be read is the engine's error, not a missing table: the
// start-up reports the damage instead of failing on a second creation.
TEST_F(ArchivioTest, TabellaDanneggiataSegnalataNonRicreata) {
    CreaArchivio(percorso);
    qint64 pagina = 0;
    qint64 radice = 0;
    {
        Database archivio = OpenDatabase(percorso);
        // SQLite itself tells where the table lies: the page size and the number of the table's
        // root page. The block then ends, so the database object is gone before the file is
        // written by hand.
        Recordset rs = archivio.OpenRecordset(
            QStringLiteral("SELECT (SELECT page_size FROM pragma_page_size), rootpage FROM "
                           "sqlite_schema WHERE name = 'Relazioni'"),
            dbOpenSnapshot);
        pagina = rs.Fields(0).Value().toLongLong();
        radice = rs.Fields(1).Value().toLongLong();
    }
    // Page 1 holds SQLite's file header and the schema: overwriting it would damage the whole
    // database instead of one table.
    ASSERT_GT(radice, 1);
    QFile file(percorso);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // SQLite numbers its pages from 1, so page 5 with pages of 4096 bytes would start at 4 * 4096
    // = 16384. The bytes written there replace the page's header, whose first byte gives the page
    // type; 0xff is no valid type.
    file.seek((radice - 1) * pagina);
    file.write(QByteArray(16, '\xff'));
    file.close();

    // Stands outside the try: opening has to succeed, as the damage is to come out when the tables
    // are checked.
    Database archivio = OpenDatabase(percorso);
    // Stays 0 if nothing is thrown, so a damage passed over in silence fails the comparison as a
    // wrong error number does.
    long numero = 0;
    try {
        AssicuraTabelleArchivio(archivio);
    } catch (const ErroreDb& e) {
        numero = e.numero();
    }
    EXPECT_EQ(numero, ErroreDb::DatabaseDanneggiato);
}

} // namespace
} // namespace gravo
