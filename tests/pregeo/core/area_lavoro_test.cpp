// The workspace's tables in the job database, read back by the sqlite3 tool: the four tables
// made once, the work areas saved and restored without change, the entity rows, and the
// archive's old table dropped.
#include "pregeo/core/area_lavoro.h"

#include "app/core/schema_tabella.h"
#include "platform/db/db_engine.h"
#include "platform/db/recordset.h"
#include "platform/errore.h"
#include "platform/modello_griglia/modello_griglia.h"
#include "pregeo/core/griglia_punti_prova.h"
#include "pregeo/core/punti_schizzo.h"
#include "support/cartella_prova.h"
#include "support/lavoro_prova.h"
#include "support/strumento_sqlite3.h"

#include <gtest/gtest.h>

namespace gravo {
namespace {

QString U(const char* testo) {
    return QString::fromUtf8(testo);
}

QString Sql(const QString& file, const char* comandi) {
    return prova::Sqlite3(file, U(comandi)).value_or(QString());
}

// The book grid as the window sets it up, holding the given rows (type code, fields text).
void GrigliaLibretto(ModelloGriglia& g,
                     const std::vector<std::pair<const char*, const char*>>& righe) {
    g.setCols(2);
    g.setRows(std::max(static_cast<int>(righe.size()), 1) + 1); // a new grid: one empty row
    g.setFixedRows(1);
    g.setFixedCols(1);
    g.setTextMatrix(0, 1, U("Dettaglio"));
    for (size_t i = 0; i < righe.size(); ++i) {
        g.setTextMatrix(static_cast<int>(i) + 1, 0, U(righe[i].first));
        g.setTextMatrix(static_cast<int>(i) + 1, 1, U(righe[i].second));
    }
}

struct LavoroAreaProva {
    LavoroAreaProva() : lavoro(prova::CreaLavoroProva(percorso())) {}
    QString percorso() const { return cartella.file(U("LAVORO.mdb")); }

    prova::CartellaProva cartella;
    db::Database lavoro;
};

TEST(AreaLavoro, FourTablesWithTheirFieldsMadeOnce) {
    LavoroAreaProva p;
    VerificaDBpregeo8(p.lavoro);
    // Declared types: memo TEXT, text VARCHAR(n), 32-bit INTEGER, 16-bit SMALLINT, single FLOAT,
    // double DOUBLE, yes/no BOOLEAN.
    EXPECT_EQ(Sql(p.percorso(), "SELECT group_concat(name || ' ' || type, ',') FROM "
                                "pragma_table_info('Pregeo8_WRK');"),
              U("Libretto TEXT,Elaborazione TEXT,Coordinate TEXT,Letture TEXT\n"));
    EXPECT_EQ(Sql(p.percorso(), "SELECT group_concat(name || ' ' || type, ',') FROM "
                                "pragma_table_info('Pregeo8_ORD');"),
              U("Punto VARCHAR(20),X DOUBLE,Y DOUBLE,Z DOUBLE\n"));
    EXPECT_EQ(Sql(p.percorso(), "SELECT group_concat(name || ' ' || type, ',') FROM "
                                "pragma_table_info('Pregeo8_ENT');"),
              U("Tipo VARCHAR(50),Layer VARCHAR(50),Colore INTEGER,X DOUBLE,Y DOUBLE,Z DOUBLE,"
                "Angle FLOAT,Size FLOAT,Style SMALLINT,Tag TEXT\n"));
    EXPECT_EQ(Sql(p.percorso(), "SELECT group_concat(name || ' ' || type, ',') FROM "
                                "pragma_table_info('Pregeo8_LAYER');"),
              U("Layer VARCHAR(50),Nome VARCHAR(20),Percorso VARCHAR(250),"
                "Descrizione VARCHAR(250),Stato BOOLEAN,LabelColor INTEGER,"
                "LabelField VARCHAR(20),LabelFont VARCHAR(50),LabelHeight FLOAT,"
                "LabelHorzAlignment SMALLINT,LabelVertAlignment SMALLINT,LabelRotation FLOAT,"
                "LabelStato BOOLEAN,Symbol_CharacterIndex SMALLINT,Symbol_Color INTEGER,"
                "Symbol_Font VARCHAR(50),Symbol_Outline BOOLEAN,Symbol_OutlineColor INTEGER,"
                "Symbol_Rotation FLOAT,Symbol_Size FLOAT,Symbol_Style SMALLINT,"
                "Symbol_SymbolType SMALLINT\n"));
    // "PrimaryKey" on `Layer`: a unique index of its own, the field never Null.
    EXPECT_EQ(Sql(p.percorso(),
                  "SELECT l.\"unique\", i.name, t.\"notnull\" FROM "
                  "pragma_index_list('Pregeo8_LAYER') l, pragma_index_info(l.name) i, "
                  "pragma_table_info('Pregeo8_LAYER') t WHERE t.name = i.name;"),
              U("1|Layer|1\n"));

    // A second opening creates nothing and keeps what the tables hold.
    p.lavoro.Execute(U("INSERT INTO Pregeo8_ORD (Punto, X, Y, Z) VALUES ('P1', 1, 2, 3);"));
    const QString tabelle = Sql(p.percorso(), "SELECT count(*) FROM sqlite_master WHERE "
                                              "type = 'table';");
    VerificaDBpregeo8(p.lavoro);
    EXPECT_EQ(Sql(p.percorso(), "SELECT count(*) FROM sqlite_master WHERE type = 'table';"),
              tabelle);
    EXPECT_EQ(Sql(p.percorso(), "SELECT Punto, X, Y, Z FROM Pregeo8_ORD;"), U("P1|1.0|2.0|3.0\n"));
}

// A job of an earlier version has its sketch points' millimetres in 32-bit integers, which no
// national-grid north fits. Opening the workspace makes the table again with doubles, every
// row kept in its order; the sketch then stores a national-grid point; a second opening and a
// table of other fields change nothing.
TEST(AreaLavoro, AnOldTableOfSketchPointsIsBroughtToDoublesWithItsRows) {
    LavoroAreaProva p;
    constexpr CampoSchema Vecchi[] = {{"Punto", db::dbText, 20, false, false},
                                      CampoSchema::Numero("X", db::dbLong),
                                      CampoSchema::Numero("Y", db::dbLong),
                                      CampoSchema::Numero("Z", db::dbLong)};
    CreaTabellaSchema(p.lavoro, {"Pregeo8_ORD", Vecchi, false});
    // The rows as the earlier sketch wrote them, from its points grid.
    ModelloGriglia griglia;
    prova::RiempiGrigliaPunti(griglia, {{"100", "1234.5", "-500.25", "12.5"},
                                        {"PF01/0010/A123", "2147483.647", "-2147483.648", ""},
                                        {"7", "0", "0", "0"}});
    RiempiPuntiSchizzo(p.lavoro, LeggiPuntiSchizzo(griglia));
    const char* elenco = "SELECT trim(Punto), X, Y, Z, typeof(X) FROM Pregeo8_ORD ORDER BY rowid;";
    ASSERT_EQ(Sql(p.percorso(), elenco), U("100|1234500|-500250|12500|integer\n"
                                           "PF01/0010/A123|2147483647|-2147483648|0|integer\n"
                                           "7|0|0|0|integer\n"));

    VerificaDBpregeo8(p.lavoro);
    EXPECT_EQ(Sql(p.percorso(), "SELECT group_concat(name || ' ' || type, ',') FROM "
                                "pragma_table_info('Pregeo8_ORD');"),
              U("Punto VARCHAR(20),X DOUBLE,Y DOUBLE,Z DOUBLE\n"));
    EXPECT_EQ(Sql(p.percorso(), elenco), U("100|1234500.0|-500250.0|12500.0|real\n"
                                           "PF01/0010/A123|2147483647.0|-2147483648.0|0.0|real\n"
                                           "7|0.0|0.0|0.0|real\n"));
    // 1 512 345.678 m east and 5 012 345.678 m north, in millimetres.
    prova::RiempiGrigliaPunti(griglia, {{"N1", "1512345.678", "5012345.678", "250.001"}});
    RiempiPuntiSchizzo(p.lavoro, LeggiPuntiSchizzo(griglia));
    EXPECT_EQ(Sql(p.percorso(), "SELECT trim(Punto), X, Y, Z FROM Pregeo8_ORD;"),
              U("N1|1512345678.0|5012345678.0|250001.0\n"));
    VerificaDBpregeo8(p.lavoro);
    EXPECT_EQ(Sql(p.percorso(), "SELECT trim(Punto), X, Y, Z FROM Pregeo8_ORD;"),
              U("N1|1512345678.0|5012345678.0|250001.0\n"));

    LavoroAreaProva altro;
    altro.lavoro.Execute(U("CREATE TABLE Pregeo8_ORD (Punto VARCHAR(20), X INTEGER, Y INTEGER, "
                           "Z INTEGER, Nota TEXT);"));
    altro.lavoro.Execute(U("INSERT INTO Pregeo8_ORD VALUES ('A', 1, 2, 3, 'n');"));
    VerificaDBpregeo8(altro.lavoro);
    EXPECT_EQ(Sql(altro.percorso(), "SELECT group_concat(name || ' ' || type, ',') FROM "
                                    "pragma_table_info('Pregeo8_ORD');"),
              U("Punto VARCHAR(20),X INTEGER,Y INTEGER,Z INTEGER,Nota TEXT\n"));
    EXPECT_EQ(Sql(altro.percorso(), "SELECT * FROM Pregeo8_ORD;"), U("A|1|2|3|n\n"));
}

TEST(AreaLavoro, AnOldLayerTableWithAYesNoOutlineColourIsKept) {
    LavoroAreaProva p;
    p.lavoro.Execute(U("CREATE TABLE Pregeo8_LAYER (Layer VARCHAR(50) PRIMARY KEY, "
                       "Symbol_OutlineColor BOOLEAN);"));
    VerificaDBpregeo8(p.lavoro);
    EXPECT_EQ(Sql(p.percorso(), "SELECT group_concat(name || ' ' || type, ',') FROM "
                                "pragma_table_info('Pregeo8_LAYER');"),
              U("Layer VARCHAR(50),Symbol_OutlineColor BOOLEAN\n"));
    EXPECT_EQ(Sql(p.percorso(), "SELECT count(*) FROM sqlite_master WHERE name LIKE 'Pregeo8%';"),
              U("4\n"));
}

TEST(AreaLavoro, SaveThenRestoreIsTheIdentity) {
    LavoroAreaProva p;
    VerificaDBpregeo8(p.lavoro);
    ModelloGriglia lavori;
    // A note ending in a blank must keep exactly its one blank.
    GrigliaLibretto(lavori, {{"0", "|||A123|0000|||||"},
                             {"9", "||||||||"},
                             {"1", "S1|1.550|CHIODO|"},
                             {"6", "nota con blank finale "}});
    AreaLavoro area{TestoGrigliaArea(lavori), std::nullopt, std::nullopt, U("a\tb\r\n")};
    ScritturaAreaLavoro(p.lavoro, area);
    // Type code, TAB, fields text, CR LF after every row; an empty listing is Null.
    EXPECT_EQ(Sql(p.percorso(), "SELECT quote(Libretto) = quote('0' || char(9) || "
                                "'|||A123|0000|||||' || char(13,10) || '9' || char(9) || "
                                "'||||||||' || char(13,10) || '1' || char(9) || "
                                "'S1|1.550|CHIODO|' || char(13,10) || '6' || char(9) || "
                                "'nota con blank finale ' || char(13,10)), "
                                "Elaborazione IS NULL, count(*) FROM Pregeo8_WRK;"),
              U("1|1|1\n"));

    // Restored into a grid and saved again: the same bytes, no blank grows at the row ends.
    const std::optional<AreaLavoro> letta = LetturaAreaLavoro(p.lavoro);
    ASSERT_TRUE(letta);
    EXPECT_EQ(*letta, area);
    ModelloGriglia ripristinata;
    GrigliaLibretto(ripristinata, {});
    RipristinaGrigliaArea(ripristinata, letta->libretto);
    ASSERT_EQ(ripristinata.Rows(), 5);
    EXPECT_EQ(ripristinata.TextMatrix(4, 1), U("nota con blank finale "));
    EXPECT_EQ(ripristinata.TextMatrix(1, 1), U("|||A123|0000|||||"));
    const QString prima = Sql(p.percorso(), "SELECT hex(Libretto) FROM Pregeo8_WRK;");
    ScritturaAreaLavoro(p.lavoro, {TestoGrigliaArea(ripristinata), {}, {}, {}});
    EXPECT_EQ(Sql(p.percorso(), "SELECT hex(Libretto), count(*) FROM Pregeo8_WRK;"),
              prima.trimmed() + U("|1\n"));
}

TEST(AreaLavoro, NoRowOrNullKeepsTheGridAsNew) {
    LavoroAreaProva p;
    VerificaDBpregeo8(p.lavoro);
    EXPECT_FALSE(LetturaAreaLavoro(p.lavoro));
    ModelloGriglia g;
    GrigliaLibretto(g, {{"1", "S1||"}, {"6", "x|"}});
    RipristinaGrigliaArea(g, std::nullopt);
    EXPECT_EQ(g.Rows(), 2);
    EXPECT_EQ(g.TextMatrix(1, 0), QString());
    EXPECT_EQ(g.TextMatrix(1, 1), QString());
    EXPECT_EQ(g.TextMatrix(0, 1), U("Dettaglio"));
}

TEST(AreaLavoro, AFailedSaveLeavesTheStoredRow) {
    LavoroAreaProva p;
    VerificaDBpregeo8(p.lavoro);
    ScritturaAreaLavoro(p.lavoro, {U("6\tprima|\r\n"), {}, {}, {}});
    p.lavoro.Execute(U("PRAGMA query_only = 1;")); // as a job the user may not write
    VerificaDBpregeo8(p.lavoro); // its tables all there: the workspace still opens, only read
    EXPECT_THROW(ScritturaAreaLavoro(p.lavoro, {U("6\tdopo|\r\n"), {}, {}, {}}), Errore);
    EXPECT_EQ(Sql(p.percorso(), "SELECT count(*), instr(Libretto, 'prima') > 0 FROM "
                                "Pregeo8_WRK;"),
              U("1|1\n"));
}

TEST(AreaLavoro, EntityAppendedFieldByField) {
    LavoroAreaProva p;
    VerificaDBpregeo8(p.lavoro);
    InserimentoArea entita(p.lavoro, TabellaEntitaSchema);
    MemTavEnt(entita, U("testo"), U("PUNTI"), 16711680, 1500000.125, 5000000.25, 12.5, 100.5f, 3.0f,
              2, U("P1"));
    EXPECT_EQ(Sql(p.percorso(), "SELECT Tipo, Layer, Colore, X, Y, Z, Angle, Size, Style, Tag "
                                "FROM Pregeo8_ENT;"),
              U("testo|PUNTI|16711680|1500000.125|5000000.25|12.5|100.5|3.0|2|P1\n"));
}

TEST(AreaLavoro, ArchiveTableArch2DroppedByItsExactName) {
    prova::CartellaProva cartella;
    const QString percorso = cartella.file(U("GRAVO.MDB"));
    {
        db::Database archivio = db::CreateDatabase(percorso);
        archivio.Execute(U("CREATE TABLE Arch2 (a TEXT);"));
        TogliArch2(archivio);
        TogliArch2(archivio); // nothing left to drop
    }
    EXPECT_EQ(Sql(percorso, "SELECT count(*) FROM sqlite_master WHERE name = 'Arch2';"), U("0\n"));
}

} // namespace
} // namespace gravo
