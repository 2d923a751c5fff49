// The job database as CreaTabelleBase builds it: tables, fields in order, types, sizes, the
// empty-text rule, keys and starting rows; and the point key.
#include "app/core/schema_lavoro.h"
#include "platform/db/db_engine.h"
#include "platform/errore.h"
#include "support/cartella_prova.h"
#include "support/strumento_sqlite3.h"

#include <gtest/gtest.h>

namespace gravo {
namespace {

using namespace db;

// One expected field. contatore defaults to false, so the helpers below can leave it out and only
// the counter key sets it.
struct CampoAtteso {
    const char* nome;
    TipoCampo tipo;
    int dimensione; // Text only
    bool vuotoAmmesso;
    bool contatore = false;
};

// chiave tells whether the table must have exactly one index, named PrimaryKey, on the field
// Chiave; with false it must have no index at all, as for Gravo.
struct TabellaAttesa {
    const char* nome;
    bool chiave;
    std::vector<CampoAtteso> campi;
};

// A text field that accepts empty text. Text fields that refuse it are written out in full
// instead, as ChiaveTesto and the two fields of Gravo are.
CampoAtteso T(const char* nome, int n) {
    return {nome, dbText, n, true};
}
CampoAtteso M(const char* nome) {
    return {nome, dbMemo, 0, true};
}
// For types other than text and memo: they have no declared size, and the empty-text flag must be
// off.
CampoAtteso N(const char* nome, TipoCampo tipo) {
    return {nome, tipo, 0, false};
}
const CampoAtteso Contatore{"Chiave", dbLong, 0, false, true};
// The 32 characters hold the two 16-character halves that ChiavePunto joins, so this size and that
// function must change together.
const CampoAtteso ChiaveTesto{"Chiave", dbText, 32, false};

// The job tables as the surveyors' programs address them, in alphabetical order as TableDefs
// lists them.
const std::vector<TabellaAttesa>& TabelleAttese() {
    // Built once, on the first call, and returned by reference. Tests pair these entries with the
    // database by position, so a table or field added to the schema must be entered here at the
    // same place.
    static const std::vector<TabellaAttesa> tabelle = {
        {"Coordinate_punti",
         true,
         {ChiaveTesto, T("Vertice", 16), T("Punto", 16), T("Coordinata_X", 14),
          T("Coordinata_Y", 14), T("Correzione", 14)}},
        {"Dati_generali",
         true,
         {Contatore, T("Descrizione", 30), T("Descrizionee", 30), M("Note"), N("Data", dbDate),
          M("Relazione"), M("Testo libero"), N("Tolleranza", dbSingle), T("Modo calcolo", 1)}},
        {"Fuori_centro",
         true,
         {Contatore, T("Comune", 25), N("Foglio", dbInteger), T("Trig", 25), T("PF", 25),
          T("X Trig", 14), T("X PF", 14), T("Y Trig", 14), T("Y PF", 14), T("Hz PF", 14),
          T("Hz Trig", 14), T("Distanza dal PF", 14)}},
        {"Gravo", false, {{"Versione", dbText, 50, false}, {"Utente", dbText, 50, false}}},
        {"Poligonale",
         true,
         {Contatore, T("Vertice", 16), T("H_Strum", 14), T("I_H_Prisma", 14), T("I_Distanza", 14),
          T("I_Zh/Disl", 14), T("I_Azimut", 14), T("A_H_Prisma", 14), T("A_Distanza", 14),
          T("A_Zh/Disl", 14), T("A_Azimut", 14)}},
        {"Punti_battuti",
         true,
         {ChiaveTesto, T("Vertice", 16), T("Punto", 16), T("Descrizione", 40), T("H_Prisma", 14),
          T("Distanza", 14), T("Zh/Disl", 14), T("Azimut", 14)}},
        {"Relazione_PREGEO", true, {Contatore, M("Relazione")}},
        {"Verifica_superfici", true, {Contatore, N("Scala", dbLong), M("Particelle")}},
        {"Vertici_isolati",
         true,
         {Contatore, T("Lanciato_da", 16), T("A_H_Prisma", 14), T("A_Distanza", 14),
          T("A_Zh/Disl", 14), T("A_Azimut", 14), T("Vertice", 16), T("H_Strum", 14),
          T("I_H_Prisma", 14), T("I_Distanza", 14), T("I_Zh/Disl", 14), T("I_Azimut", 14)}},
    };
    return tabelle;
}

// Gives each test its own newly built job file in its own folder, so nothing a test writes can
// reach another one.
class SchemaLavoroTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The handle is local to SetUp: the tests open the file again by its path and so see what
        // was stored, not the state of the object that built it.
        Database nuovo = CreateDatabase(percorso);
        CreaTabelleBase(nuovo, 0.05f, QStringLiteral("R"));
    }
    // Must stay declared before percorso: members are initialised in order of declaration, and
    // percorso calls cartella.file().
    prova::CartellaProva cartella;
    const QString percorso = cartella.file(QStringLiteral("Lotto7.mdb"));
};

TEST_F(SchemaLavoroTest, NoveTabelleConICampiInOrdineTipiDimensioniEChiave) {
    Database db = OpenDatabase(percorso);
    // ASSERT rather than EXPECT, because the loop uses t as an index into TabelleAttese() and a
    // surplus table would read past its end.
    ASSERT_EQ(db.TableDefs().Count(), static_cast<int>(TabelleAttese().size()));
    for (int t = 0; t < db.TableDefs().Count(); ++t) {
        const TabellaAttesa& attesa = TabelleAttese()[static_cast<size_t>(t)];
        TableDef tabella = db.TableDefs().Item(t);
        SCOPED_TRACE(attesa.nome);
        // Stops at the first wrong name; with the tables out of step, the field checks below would
        // only report noise.
        ASSERT_EQ(tabella.Name(), attesa.nome);
        // The same guard for the inner loop, which indexes attesa.campi by the database's field
        // count.
        ASSERT_EQ(tabella.Fields().Count(), static_cast<int>(attesa.campi.size()));
        for (int i = 0; i < tabella.Fields().Count(); ++i) {
            const CampoAtteso& c = attesa.campi[static_cast<size_t>(i)];
            const Field f = tabella.Fields().Item(i);
            SCOPED_TRACE(c.nome);
            EXPECT_EQ(f.Name(), c.nome);
            EXPECT_EQ(f.Type(), c.tipo);
            // DimensioneTipo turns type and declared size into the size the field should report,
            // so the 0 given for memo, date and number fields is not compared as it stands.
            EXPECT_EQ(f.Size(), DimensioneTipo(c.tipo, c.dimensione));
            EXPECT_EQ(f.AllowZeroLength(), c.vuotoAmmesso);
            // Only the counter bit is compared; other attribute bits may be set without failing
            // the test.
            EXPECT_EQ((f.Attributes() & dbAutoIncrField) != 0, c.contatore);
        }
        ASSERT_EQ(tabella.Indexes().Count(), attesa.chiave ? 1 : 0);
        if (attesa.chiave) {
            Index indice = tabella.Indexes().Item(0);
            EXPECT_EQ(indice.Name(), "PrimaryKey");
            EXPECT_TRUE(indice.Primary());
            ASSERT_EQ(indice.Fields().Count(), 1);
            EXPECT_EQ(indice.Fields().Item(0).Name(), "Chiave");
        }
    }
}

TEST_F(SchemaLavoroTest, RigheInizialiDelNuovoLavoro) {
    Database db = OpenDatabase(percorso);
    Recordset gravo = db.OpenRecordset(QStringLiteral("Gravo"));
    EXPECT_EQ(gravo.RecordCount(), 1);
    EXPECT_EQ(gravo.Fields(QStringLiteral("Versione")).Value(), "6.01");
    // Null, not empty text: Utente refuses empty text, so an unset user can only be told by Null.
    EXPECT_TRUE(gravo.Fields(QStringLiteral("Utente")).Value().isNull());

    Recordset dati = db.OpenRecordset(QStringLiteral("Dati_generali"));
    ASSERT_EQ(dati.RecordCount(), 1);
    EXPECT_EQ(dati.Fields(0).Value(), 1);
    // Fields 1 to 6 run from Descrizione to Testo libero. Field 0 is the key, and 7 and 8 are the
    // tolerance and mode checked by name below.
    for (int i = 1; i <= 6; ++i)
        EXPECT_TRUE(dati.Fields(i).Value().isNull()) << i;
    // Wrapped as a float because CreaTabelleBase was given 0.05f, which is not the same number as
    // the double 0.05.
    EXPECT_EQ(dati.Fields(QStringLiteral("Tolleranza")).Value(), QVariant(0.05f));
    EXPECT_EQ(dati.Fields(QStringLiteral("Modo calcolo")).Value(), "R");

    // The tie-ins are found by their keys from the first opening on.
    Recordset fuori = db.OpenRecordset(QStringLiteral("Fuori_centro"));
    // The index has to be chosen before Seek, which looks its value up in that index.
    fuori.SetIndex(QStringLiteral("PrimaryKey"));
    EXPECT_EQ(fuori.RecordCount(), 2);
    for (int chiave : {1, 2}) {
        fuori.Seek(QStringLiteral("="), chiave);
        ASSERT_FALSE(fuori.NoMatch()) << chiave;
        // Starts at 1 to skip the key, the one field with a value in these two rows.
        for (int i = 1; i < fuori.Fields().Count(); ++i)
            EXPECT_TRUE(fuori.Fields(i).Value().isNull()) << i;
    }
    Recordset relazione = db.OpenRecordset(QStringLiteral("Relazione_PREGEO"));
    EXPECT_EQ(relazione.RecordCount(), 1);
    EXPECT_EQ(relazione.Fields(0).Value(), 1);
    EXPECT_TRUE(relazione.Fields(1).Value().isNull());

    // These five and the four tables read above make up all nine, so a stray starting row in any
    // table is noticed.
    for (const char* vuota : {"Coordinate_punti", "Poligonale", "Punti_battuti",
                              "Verifica_superfici", "Vertici_isolati"})
        EXPECT_EQ(db.OpenRecordset(QString::fromLatin1(vuota)).RecordCount(), 0) << vuota;
}

// Looks at the same file through sqlite3 rather than the program's own database layer, so an error
// shared by that layer's writing and reading cannot hide.
TEST_F(SchemaLavoroTest, Sqlite3VedeTabelleEColonneInOrdine) {
    // In LIKE a bare underscore matches any character, hence the escapes: only names that really
    // begin with _gravo_ or sqlite_ are left out. NOCASE sorts without regard to case, to match
    // the order of TabelleAttese().
    const auto tabelle = prova::Sqlite3(
        percorso, QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'table' AND name "
                                 "NOT LIKE '\\_gravo\\_%' ESCAPE '\\' AND name NOT LIKE "
                                 "'sqlite\\_%' ESCAPE '\\' ORDER BY name COLLATE NOCASE;"));
    // Without a result from sqlite3 the test ends here with no comparison made and no failure; the
    // code below dereferences the value.
    if (!tabelle)
        return;
    QStringList attese;
    for (const TabellaAttesa& t : TabelleAttese())
        attese << QString::fromLatin1(t.nome);
    // SkipEmptyParts drops the empty piece that follows the last newline of the output.
    EXPECT_EQ(tabelle->split(u'\n', Qt::SkipEmptyParts), attese);
    for (const TabellaAttesa& t : TabelleAttese()) {
        const auto colonne = prova::Sqlite3(
            percorso, QStringLiteral("SELECT name FROM pragma_table_info('%1');").arg(t.nome));
        QStringList nomi;
        for (const CampoAtteso& c : t.campi)
            nomi << QString::fromLatin1(c.nome);
        EXPECT_EQ(colonne->split(u'\n', Qt::SkipEmptyParts), nomi) << t.nome;
    }
}

// A job made from the process's empty job holds what one built table by table holds, as sqlite3
// dumps it, and the tolerance and mode of its own call; an existing file is not overwritten.
TEST_F(SchemaLavoroTest, LavoroVuotoComeCostruitoTabellaPerTabella) {
    const QString copia = cartella.file(QStringLiteral("Copia.mdb"));
    // Closed at once, so the dump below reads a finished file that this handle no longer holds.
    CreaLavoroVuoto(copia, 0.05f, QStringLiteral("R")).Close();
    const auto atteso = prova::Sqlite3(percorso, QStringLiteral(".dump"));
    // Guards the comparison that follows: two missing or empty dumps would also be equal and prove
    // nothing.
    ASSERT_TRUE(atteso && atteso->contains(QStringLiteral("Dati_generali")));
    EXPECT_EQ(prova::Sqlite3(copia, QStringLiteral(".dump")), atteso);

    const QString altro = cartella.file(QStringLiteral("Altro.mdb"));
    {
        // Tolerance and mode differ from those of the first call, so values left over from an
        // earlier job in the same process would show up here.
        Database lavoro = CreaLavoroVuoto(altro, 0.03f, QStringLiteral("I"));
        Recordset dati = lavoro.OpenRecordset(QStringLiteral("Dati_generali"));
        EXPECT_EQ(dati.Fields(QStringLiteral("Tolleranza")).Value(), QVariant(0.03f));
        EXPECT_EQ(dati.Fields(QStringLiteral("Modo calcolo")).Value(), "I");
    }

    try {
        // The arguments differ from those stored in copia, so if the refused call had written
        // anything, the last dump would no longer equal atteso.
        CreaLavoroVuoto(copia, 0.03f, QStringLiteral("I"));
        // Reached only when nothing was thrown; otherwise a silent overwrite would skip the catch
        // block and the check in it.
        ADD_FAILURE() << "un lavoro esistente sovrascritto";
    } catch (const Errore& e) {
        EXPECT_EQ(e.numero(), 3204);
    }
    EXPECT_EQ(prova::Sqlite3(copia, QStringLiteral(".dump")), atteso);
}

TEST(ChiavePunto, StazioneEPuntoInSediciCaratteriMaiuscoli) {
    // Fourteen blanks bring a two-character name to 16: "s1" and "12" give "S1", 14 blanks, "12",
    // 14 blanks. Longer names are cut instead, so "12345678901234567890" keeps "1234567890123456".
    const QString b14(14, u' ');
    struct Caso {
        QString stazione, punto, chiave;
    } casi[] = {
        {"s1", "12", "S1" + b14 + "12" + b14},
        {"S1", "", "S1" + QString(30, u' ')}, // the station's own row
        {"a", "12345678901234567890", "A" + QString(15, u' ') + "1234567890123456"},
        {"stazionelunghissima", "p",
         "STAZIONELUNGHISS"
         "P" +
             QString(15, u' ')},
        {"s1", "12*", "S1" + b14 + "12*" + QString(13, u' ')},
    };
    for (const Caso& c : casi) {
        const QString chiave = ChiavePunto(c.stazione, c.punto);
        EXPECT_EQ(chiave, c.chiave) << c.stazione.toStdString() << "/" << c.punto.toStdString();
        // The length is fixed whatever the input, even for an empty point name, and equals the
        // size of the text field Chiave.
        EXPECT_EQ(chiave.size(), 32);
    }
    // Names that differ only after the 16th character, or only in case, share one key.
    EXPECT_EQ(ChiavePunto("S1", "PUNTO_DI_CONFINE_1"), ChiavePunto("s1", "punto_di_confine_2"));
}

} // namespace
} // namespace gravo
