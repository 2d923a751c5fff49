/*
 * Exercises the database layer from file creation to repair: field types, engine errors, counters,
 * scans, transactions, two connections on one file, kept definitions, compaction and use after
 * closing. A test usually makes a file in its own scratch folder, builds tables through definition
 * objects or the shared helpers, writes through a recordset or SQL, then reads the result back.
 * Inner blocks end a connection, so that a later opening or a file copy starts from what reached
 * the disk. Refusals are compared by error number, and several results are checked by the sqlite3
 * tool, which shares none of the layer's state.
 */
#include "platform/db/db_engine.h"
#include "platform/db/istruzione.h"
#include "platform/db/transazione.h"
#include "support/cartella_prova.h"
#include "support/strumento_sqlite3.h"
#include "tabelle_prova.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <functional>

namespace gravo::db {
namespace {

using gravo::prova::CartellaProva;
using tabelle::NumeroErrore;

// One field to create and the value to store in it; the same entry serves first to build the table
// and then to check what comes back.
struct CampoProva {
    const char* nome;
    TipoCampo tipo;
    // The size asked for at creation. It is 0 except for the text field, whose length is the
    // caller's choice.
    int dimensione;
    // The size the layer must report after reopening: a byte width for the fixed types (1 for
    // dbByte, 8 for dbDate), the requested length for dbText, and 0 for the memo and the binary
    // field.
    int dimensioneAttesa;
    // The type held in the variant matters as well as the value: the reopening test compares both,
    // which is why dbSingle is given a float and not a double.
    QVariant valore;
};

// The order of the list is the order of the fields in the table. The counter stands before them,
// so entry i is field i + 1; a new entry also changes the field count expected by the reopening
// test.
const std::vector<CampoProva>& CampiOgniTipo() {
    static const std::vector<CampoProva> campi = {
        {"Sì_No", dbBoolean, 0, 1, true},
        {"Piccolo", dbByte, 0, 1, 200},
        {"Foglio", dbInteger, 0, 2, -1234},
        {"Scala", dbLong, 0, 4, 123456789},
        {"Prezzo", dbCurrency, 0, 8, 12.3456},
        {"Tolleranza", dbSingle, 0, 4, QVariant(0.1f)},
        {"Distanza", dbDouble, 0, 8, 1.0 / 3.0},
        {"Data", dbDate, 0, 8, QDateTime(QDate(2024, 3, 5), QTime(14, 30, 15))},
        {"X Trig", dbText, 14, 14, QStringLiteral("1234.567")},
        {"Immagine", dbLongBinary, 0, 0, QByteArray("\x89PNG\0\1", 6)},
        {"Note", dbMemo, 0, 0, QString(1000, QLatin1Char('n'))},
    };
    return campi;
}

// A table with a counter and a field of every other type, one row written.
void CreaTabellaTipi(Database& db) {
    TableDef tabella = db.CreateTableDef(QStringLiteral("Ogni tipo"));
    Field chiave = tabella.CreateField(QStringLiteral("Chiave"), dbLong);
    // The counter attribute is set while the field is still being described, before the append
    // hands it to the table.
    chiave.SetAttributes(dbAutoIncrField);
    tabella.Fields().Append(chiave);
    for (const CampoProva& c : CampiOgniTipo()) {
        Field campo = tabella.CreateField(QString::fromUtf8(c.nome), c.tipo, c.dimensione);
        // Only the memo accepts an empty text, so both answers of the flag are written and must
        // both survive the reopening.
        campo.SetAllowZeroLength(c.tipo == dbMemo);
        tabella.Fields().Append(campo);
    }
    // Up to here the table is a description in memory; this append creates it in the database, so
    // the fields have to be in place by now.
    db.TableDefs().Append(tabella);
    Recordset rs = db.OpenRecordset(QStringLiteral("Ogni tipo"));
    rs.AddNew();
    // The counter is left out on purpose: the layer numbers the row itself, and the reopening test
    // expects 1.
    for (const CampoProva& c : CampiOgniTipo())
        rs.Fields(QString::fromUtf8(c.nome)).SetValue(c.valore);
    rs.Update();
}

// Has the external tool judge the file, so that a fault shared by the layer's writing and reading
// does not go unseen. The file must be sound and in rollback journal mode.
void VerificaIntegritaConSqlite3(const QString& percorso) {
    const QString sqlite3 = prova::ProgrammaSqlite3();
    // Without the tool on the machine the check is skipped and the test goes on with its other
    // expectations.
    if (sqlite3.isEmpty())
        return;
    QProcess processo;
    processo.start(sqlite3,
                   {percorso, QStringLiteral("PRAGMA integrity_check; PRAGMA journal_mode;")});
    // A fatal assertion in a helper leaves the helper alone: the calling test continues, already
    // marked as failed.
    ASSERT_TRUE(processo.waitForFinished(30000));
    EXPECT_EQ(QString::fromUtf8(processo.readAllStandardOutput()).simplified(),
              QStringLiteral("ok delete"))
        << processo.readAllStandardError().toStdString();
}

// Writes in one connection and reads in another, so that types, sizes and values come from the
// file and not from objects still in memory.
TEST(Database, OgniTipoTornaConTipoDimensioneEValoreDopoLaRiapertura) {
    CartellaProva cartella;
    const QString percorso = cartella.file(QStringLiteral("lavoro.mdb"));
    {
        Database db = CreateDatabase(percorso);
        CreaTabellaTipi(db);
    }
    Database db = OpenDatabase(percorso);
    // The table was made as "Ogni tipo": finding it under another casing shows that names are
    // matched without regard to case.
    TableDef tabella = db.TableDefs().Item(QStringLiteral("ogni TIPO"));
    // The counter plus the 11 entries of the list.
    ASSERT_EQ(tabella.Fields().Count(), 12);
    EXPECT_EQ(tabella.Fields()[0].Type(), dbLong);
    EXPECT_EQ(tabella.Fields()[0].Attributes() & dbAutoIncrField, dbAutoIncrField);
    Recordset rs = db.OpenRecordset(QStringLiteral("Ogni tipo"));
    EXPECT_EQ(rs.Fields(0).Value(), QVariant(1));
    for (int i = 0; i < static_cast<int>(CampiOgniTipo().size()); ++i) {
        const CampoProva& c = CampiOgniTipo().at(static_cast<size_t>(i));
        SCOPED_TRACE(c.nome);
        // The counter holds position 0, hence the shift by one here and for the value read below.
        const Field campo = tabella.Fields()[i + 1];
        EXPECT_EQ(campo.Name(), QString::fromUtf8(c.nome));
        EXPECT_EQ(campo.Type(), c.tipo);
        EXPECT_EQ(campo.Size(), c.dimensioneAttesa);
        EXPECT_EQ(campo.AllowZeroLength(), c.tipo == dbMemo);
        EXPECT_EQ(campo.Attributes() & dbAutoIncrField, 0);
        const QVariant letto = rs.Fields(i + 1).Value();
        // The type is compared apart from the value because QVariant finds numbers of different
        // types equal: an int 200 read back as a double 200 would pass the next line.
        EXPECT_EQ(letto.typeId(), c.valore.typeId());
        EXPECT_EQ(letto, c.valore);
    }
    EXPECT_EQ(rs.Fields(QStringLiteral("note")).FieldSize(), 1000);
    // A chunk is asked for by offset and length: from 0, 255 of the 1000 characters, so a result
    // of 1000 would mean that the length was ignored.
    EXPECT_EQ(rs.Fields(QStringLiteral("Note")).GetChunk(0, 255).toString().size(), 255);
    // Closed by hand, since the connection would otherwise live to the end of the test and the
    // tool would examine a job still open.
    db.Close();
    VerificaIntegritaConSqlite3(percorso);
}

TEST(Database, AprireUnFileMancanteNonCreaNulla) {
    CartellaProva cartella;
    const QString percorso = cartella.file(QStringLiteral("manca.mdb"));
    EXPECT_EQ(NumeroErrore([&] { OpenDatabase(percorso); }), ErroreDb::FileNonTrovato);
    // The whole folder is listed, and not just the missing name looked for, so that a side file
    // left by the failed opening is noticed too.
    EXPECT_TRUE(
        QDir(cartella.percorso()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

TEST(Database, NonAprireNeCreareSopraUnFileEsistente) {
    CartellaProva cartella;
    // A text long enough to be told from an empty file, with a line end that a rewrite in text
    // mode could alter.
    const QByteArray testo("Non sono un database\r\n");
    cartella.scrivi(QStringLiteral("testo.mdb"), testo);
    EXPECT_EQ(NumeroErrore([&] { OpenDatabase(cartella.file(QStringLiteral("testo.mdb"))); }),
              ErroreDb::FormatoNonRiconosciuto);
    EXPECT_EQ(NumeroErrore([&] { CreateDatabase(cartella.file(QStringLiteral("testo.mdb"))); }),
              ErroreDb::DatabaseEsistente);
    // Compared byte by byte after both refusals: neither the opening nor the creation may touch
    // what was there.
    EXPECT_EQ(cartella.leggi(QStringLiteral("testo.mdb")), testo);

    const QString lavoro = cartella.file(QStringLiteral("lavoro.mdb"));
    CreateDatabase(lavoro).Close();
    const QByteArray prima = cartella.leggi(QStringLiteral("lavoro.mdb"));
    // The same refusal over a real database, where a creation that went ahead would wipe a job.
    // The bytes taken before it prove that nothing was rewritten.
    EXPECT_EQ(NumeroErrore([&] { CreateDatabase(lavoro); }), ErroreDb::DatabaseEsistente);
    EXPECT_EQ(cartella.leggi(QStringLiteral("lavoro.mdb")), prima);
}

// The engine's details of the failures a user can put right are said in Italian: a job made
// inside a path whose folder is a file, and the texts SQLite gives for a full disk, a lock and
// a read-only file. A text the program does not know is shown as the engine gave it.
TEST(Database, IDettagliDelMotoreNoti) {
    CartellaProva cartella;
    cartella.scrivi(QStringLiteral("nota.txt"), "testo");
    // The path goes through a regular file as if it were a folder, so the system refuses it
    // whoever runs the test, with no need to change permissions.
    const QString dentro = cartella.file(QStringLiteral("nota.txt/lavoro.mdb"));
    try {
        CreateDatabase(dentro);
        ADD_FAILURE() << "a folder that is a file";
    } catch (const ErroreDb& e) {
        EXPECT_EQ(e.descrizione(), "Impossibile aprire il file '" + dentro +
                                       "'. (una parte del percorso non è una cartella)");
    }
    // Each case gives the number, the object named and the engine's text. With an argument the
    // sentence names the file; with an empty one it stays general. The last case has a text
    // outside the known ones and keeps it, behind "SQLite: ".
    const struct {
        ErroreDb::Numero numero;
        const char* argomento;
        const char* motore;
        const char* descrizione;
    } casi[] = {
        {ErroreDb::DiscoPieno, "/lavori/rilievo.mdb", "database or disk is full",
         "Disco pieno: impossibile scrivere il database '/lavori/rilievo.mdb'. (il disco è "
         "pieno)"},
        {ErroreDb::Bloccato, "", "database is locked",
         "Impossibile aggiornare: il database è bloccato da un altro utente. (il database è "
         "bloccato da un altro programma)"},
        {ErroreDb::SolaLettura, "", "attempt to write a readonly database",
         "Impossibile aggiornare. Il database o l'oggetto è di sola lettura. (il database è di "
         "sola lettura)"},
        {ErroreDb::ErroreMotore, "", "rifiutato",
         "Errore del motore di database. (SQLite: rifiutato)"},
    };
    // The errors are built directly, because a full disk or a lock would be hard to provoke here
    // and only the wording is under test.
    for (const auto& c : casi)
        EXPECT_EQ(ErroreDb(c.numero, QString::fromUtf8(c.argomento), QString::fromUtf8(c.motore))
                      .descrizione(),
                  QString::fromUtf8(c.descrizione));
}

TEST(Database, TableDefsElencaAggiungeEElimina) {
    CartellaProva cartella;
    Database db = CreateDatabase(cartella.file(QStringLiteral("archivio.mdb")));
    EXPECT_EQ(db.TableDefs().Count(), 0);
    tabelle::CreaTabellaLetture(db, QStringLiteral("Punti_battuti"));
    tabelle::CreaTabellaContata(db, QStringLiteral("Codici Comuni"));
    ASSERT_EQ(db.TableDefs().Count(), 2);
    // The collection is ordered by name and not by creation: Punti_battuti was made first, yet it
    // comes second.
    EXPECT_EQ(db.TableDefs()[0].Name(), QStringLiteral("Codici Comuni"));
    EXPECT_EQ(db.TableDefs()[1].Name(), QStringLiteral("Punti_battuti"));

    TableDef letture = db.TableDefs().Item(QStringLiteral("Punti_battuti"));
    // The helper's table carries two indexes, the primary key among them; the key is looked up by
    // name, so its position does not matter.
    ASSERT_EQ(letture.Indexes().Count(), 2);
    Index chiave = letture.Indexes().Item(QStringLiteral("PrimaryKey"));
    EXPECT_TRUE(chiave.Primary());
    EXPECT_TRUE(chiave.Unique());
    EXPECT_EQ(chiave.Fields().Count(), 1);
    EXPECT_EQ(chiave.Fields()[0].Name(), QStringLiteral("Chiave"));
    EXPECT_FALSE(letture.Fields()[0].AllowZeroLength());
    EXPECT_TRUE(letture.Fields()[1].AllowZeroLength());

    // Differs from the existing table by case alone. It has a valid field, so the refusal can come
    // only from the name.
    TableDef doppia = db.CreateTableDef(QStringLiteral("codici comuni"));
    doppia.Fields().Append(doppia.CreateField(QStringLiteral("X"), dbText, 2));
    EXPECT_EQ(NumeroErrore([&] { db.TableDefs().Append(doppia); }), ErroreDb::TabellaEsistente);
    TableDef vuota = db.CreateTableDef(QStringLiteral("Vuota"));
    EXPECT_EQ(NumeroErrore([&] { db.TableDefs().Append(vuota); }), ErroreDb::NessunCampo);
    // Both appends sit in the lambda, but the first is legitimate: the error comes from "a", which
    // repeats "A" without regard to case, though its type differs.
    EXPECT_EQ(NumeroErrore([&] {
                  vuota.Fields().Append(vuota.CreateField(QStringLiteral("A"), dbText, 2));
                  vuota.Fields().Append(vuota.CreateField(QStringLiteral("a"), dbLong));
              }),
              ErroreDb::CampoRipetuto);

    db.TableDefs().Delete(QStringLiteral("Codici Comuni"));
    EXPECT_EQ(db.TableDefs().Count(), 1);
    EXPECT_EQ(NumeroErrore([&] { db.TableDefs().Delete(QStringLiteral("Codici Comuni")); }),
              ErroreDb::ElementoNonTrovato);
    // A missing table has two numbers: the collection says that the element was not found, as
    // above, while opening a recordset says that the table was not found.
    EXPECT_EQ(NumeroErrore([&] { db.OpenRecordset(QStringLiteral("Codici Comuni")); }),
              ErroreDb::TabellaNonTrovata);
    // The name is free again, with a layout of its own.
    tabelle::CreaTabellaContata(db, QStringLiteral("Codici Comuni"));
    // Two fields are those of the helper's counted table: the new table has taken nothing from the
    // deleted one.
    EXPECT_EQ(db.TableDefs().Item(QStringLiteral("Codici Comuni")).Fields().Count(), 2);
}

TEST(Database, UnCampoAggiuntoAUnaTabellaConRigheRestaDopoLaRiapertura) {
    CartellaProva cartella;
    const QString percorso = cartella.file(QStringLiteral("archivio.mdb"));
    {
        Database db = CreateDatabase(percorso);
        tabelle::CreaTabellaLetture(db, QStringLiteral("Codici Comuni"));
        Recordset rs = db.OpenRecordset(QStringLiteral("Codici Comuni"));
        tabelle::AggiungiLettura(rs, QStringLiteral("A"), QStringLiteral("1"));
        rs.Close();

        TableDef tabella = db.TableDefs().Item(QStringLiteral("Codici Comuni"));
        Field provincia = tabella.CreateField(QStringLiteral("Provincia"), dbText, 2);
        provincia.SetAllowZeroLength(true);
        // The table already exists in the database, so this append alters it at once, with a row
        // inside; no further append to TableDefs is needed.
        tabella.Fields().Append(provincia);
        EXPECT_EQ(tabella.Fields().Count(), 5);
    }
    Database db = OpenDatabase(percorso);
    // The four fields of the helper's table come first, so the added one is at position 4.
    const Field provincia = db.TableDefs().Item(QStringLiteral("Codici Comuni")).Fields()[4];
    EXPECT_EQ(provincia.Name(), QStringLiteral("Provincia"));
    EXPECT_EQ(provincia.Type(), dbText);
    EXPECT_EQ(provincia.Size(), 2);
    EXPECT_TRUE(provincia.AllowZeroLength());

    Recordset rs = db.OpenRecordset(QStringLiteral("Codici Comuni"));
    // The row written before the field existed reads Null there, not an empty text, even though
    // the field accepts empty texts.
    EXPECT_TRUE(rs.Fields(4).Value().isNull());
    EXPECT_EQ(rs.Fields(0).Value(), tabelle::ChiavePunto(QStringLiteral("A"), QStringLiteral("1")));
    rs.Edit();
    // Three characters in a field of two are refused when the value is set, before Update. The
    // edit stays open after the refusal, so "RM" can be set and saved without a second Edit.
    EXPECT_EQ(NumeroErrore([&] { rs.Fields(4).SetValue(QStringLiteral("ROM")); }),
              ErroreDb::CampoTroppoPiccolo);
    rs.Fields(4).SetValue(QStringLiteral("RM"));
    rs.Update();
    EXPECT_EQ(rs.Fields(QStringLiteral("provincia")).Value(), QStringLiteral("RM"));
}

TEST(Database, IContatoriPartonoDaUnoENonRiusanoNumeri) {
    CartellaProva cartella;
    const QString percorso = cartella.file(QStringLiteral("lavoro.mdb"));
    // Adds a row through a recordset of its own and returns the counter it was given, read from
    // the last row of the table.
    auto aggiungi = [](Database& db) {
        Recordset rs = db.OpenRecordset(QStringLiteral("Poligonale"));
        rs.AddNew();
        rs.Fields(1).SetValue(QStringLiteral("S"));
        rs.Update();
        rs.MoveLast();
        return rs.Fields(0).Value().toInt();
    };
    {
        Database db = CreateDatabase(percorso);
        tabelle::CreaTabellaContata(db, QStringLiteral("Poligonale"));
        EXPECT_EQ(aggiungi(db), 1);
        EXPECT_EQ(aggiungi(db), 2);
        EXPECT_EQ(aggiungi(db), 3);
        Recordset rs = db.OpenRecordset(QStringLiteral("Poligonale"));
        rs.MoveLast();
        // Removes row 3, the highest: a counter computed from the greatest key present would give
        // 3 again, while the next addition must give 4.
        rs.Delete();
        EXPECT_EQ(aggiungi(db), 4);
        // A counter cannot be set by hand, not even on a new row where its number is still to be
        // assigned.
        EXPECT_EQ(NumeroErrore([&] {
                      rs.AddNew();
                      rs.Fields(0).SetValue(10);
                  }),
                  ErroreDb::CampoNonAggiornabile);
    }
    Database db = OpenDatabase(percorso);
    db.Execute(QStringLiteral("DELETE FROM Poligonale"));
    // Rows 1, 2 and 4 were left by the first connection.
    EXPECT_EQ(db.RecordsAffected(), 3);
    // The table is empty and the connection is new, yet the count goes on from 4: the last number
    // used is kept in the file.
    EXPECT_EQ(aggiungi(db), 5);
}

// A scan reads the rows in order without keeping them, a Null apart from an empty text, and
// stops where its reader says; the statement is free again afterwards.
TEST(Database, ScorriRigheLeggeInOrdineEFerma) {
    CartellaProva cartella;
    Database db = CreateDatabase(cartella.file(QStringLiteral("lavoro.mdb")));
    tabelle::CreaTabellaLetture(db, QStringLiteral("Punti_battuti"));
    Recordset rs = db.OpenRecordset(QStringLiteral("Punti_battuti"));
    for (const char* punto : {"1", "2", "3"})
        tabelle::AggiungiLettura(rs, QStringLiteral("S1"), QString::fromLatin1(punto),
                                 QStringLiteral("d"));
    rs.Close();
    // The helper wrote "d" in the three rows; these two commands leave row 2 with a Null and row 3
    // with an empty text, the pair the scan has to tell apart.
    db.Execute(QStringLiteral("UPDATE Punti_battuti SET Descrizione = NULL WHERE Punto = '2'"));
    db.Execute(QStringLiteral("UPDATE Punti_battuti SET Descrizione = '' WHERE Punto = '3'"));
    // One text for the three scans that follow, the nested ones included, so that they ask the
    // connection for the same statement.
    const QString sql = QStringLiteral(
        "SELECT Punto, Descrizione FROM Punti_battuti WHERE Punto >= ? ORDER BY rowid");
    QStringList lette;
    db.ScorriRighe(sql, {QStringLiteral("2")}, [&](const Istruzione& riga) {
        // Nullo is asked for because the text alone could not show the difference between a Null
        // and an empty string.
        lette << QString::fromUtf8(riga.TestoUtf8(0)) +
                     (riga.Nullo(1) ? QStringLiteral("=Null") : QStringLiteral("=''"));
        return true;
    });
    EXPECT_EQ(lette, QStringList({"2=Null", "3=''"}));
    int contate = 0;
    // Three rows match, but the reader answers true at the first (1 < 2) and false at the second,
    // so the count stops at 2.
    db.ScorriRighe(sql, {QStringLiteral("1")}, [&](const Istruzione&) { return ++contate < 2; });
    EXPECT_EQ(contate, 2);
    // The same text scanned inside its own scan: each keeps its place.
    QStringList coppie;
    // The outer scan passes over 1, 2 and 3 while the inner one, bound to "3", finds a single row
    // each time: 13, 23, 33. If the two shared one running statement, the inner binding would
    // disturb the outer scan.
    db.ScorriRighe(sql, {QStringLiteral("1")}, [&](const Istruzione& esterna) {
        const QString punto = QString::fromUtf8(esterna.TestoUtf8(0));
        db.ScorriRighe(sql, {QStringLiteral("3")}, [&](const Istruzione& interna) {
            coppie << punto + QString::fromUtf8(interna.TestoUtf8(0));
            return true;
        });
        return coppie.size() < 10; // a scan sent back to its start would never end
    });
    EXPECT_EQ(coppie, QStringList({"13", "23", "33"}));
    // A text of two statements runs neither, however often it is given.
    for (int volta = 0; volta < 2; ++volta)
        EXPECT_THROW(db.Execute(QStringLiteral("DELETE FROM Punti_battuti WHERE Punto = '1'; "
                                               "DELETE FROM Punti_battuti")),
                     ErroreDb);
    db.Execute(QStringLiteral("DELETE FROM Punti_battuti"));
    // Three rows deleted prove that the refused texts did nothing: had their first statement run,
    // only two rows would be left.
    EXPECT_EQ(db.RecordsAffected(), 3);
}

TEST(Database, UnComandoFallitoInUnaTransazioneLasciaIlDatabaseComEra) {
    CartellaProva cartella;
    Database db = CreateDatabase(cartella.file(QStringLiteral("lavoro.mdb")));
    tabelle::CreaTabellaLetture(db, QStringLiteral("Punti_battuti"));
    Recordset rs = db.OpenRecordset(QStringLiteral("Punti_battuti"));
    tabelle::AggiungiLettura(rs, QStringLiteral("S1"), QStringLiteral("1"));

    const long numero = NumeroErrore([&] {
        // The transaction lives inside the lambda: the duplicate key leaves by exception before
        // Commit, and the destructor undoes the deletion and the S2 rows before the number is
        // compared.
        Transazione transazione(db);
        db.Execute(QStringLiteral("DELETE FROM Punti_battuti"));
        tabelle::AggiungiLettura(rs, QStringLiteral("S2"), QStringLiteral("1"));
        tabelle::AggiungiLettura(rs, QStringLiteral("S2"), QStringLiteral("2"));
        tabelle::AggiungiLettura(rs, QStringLiteral("s2"), QStringLiteral("2")); // same key
        transazione.Commit();
    });
    EXPECT_EQ(numero, ErroreDb::ChiaveDuplicata);
    // The recordset was opened before the transaction and is still usable after the rollback. It
    // counts the one original row, whose deletion was undone.
    EXPECT_EQ(rs.RecordCount(), 1);
    rs.MoveFirst();
    EXPECT_EQ(rs.Fields(QStringLiteral("Vertice")).Value(), QStringLiteral("S1"));

    {
        Transazione esterna(db);
        tabelle::AggiungiLettura(rs, QStringLiteral("S3"), QStringLiteral("1"));
        {
            Transazione interna(db); // ends without Commit: only its row goes
            tabelle::AggiungiLettura(rs, QStringLiteral("S4"), QStringLiteral("1"));
        }
        esterna.Commit();
    }
    // S1 from the start and S3 from the outer transaction; S4 went with the inner one, whose end
    // did not spoil the outer commit.
    EXPECT_EQ(rs.RecordCount(), 2);
}

TEST(Database, LoStessoFileApertoDueVolteVedeLeScrittureDellAltro) {
    CartellaProva cartella;
    const QString percorso = cartella.file(QStringLiteral("GRAVO.MDB"));
    Database programma = CreateDatabase(percorso);
    tabelle::CreaTabellaContata(programma, QStringLiteral("Stampa"));
    // A second connection to the same file in the same process, as when two windows show one job.
    Database visore = OpenDatabase(percorso);
    Recordset pagine = visore.OpenRecordset(QStringLiteral("Stampa"));
    EXPECT_EQ(pagine.RecordCount(), 0);
    {
        Transazione transazione(programma);
        Recordset rs = programma.OpenRecordset(QStringLiteral("Stampa"));
        rs.AddNew();
        rs.Fields(1).SetValue(QStringLiteral("1"));
        rs.Update();
        EXPECT_EQ(pagine.RecordCount(), 0); // not yet committed, and the reader is not blocked
        transazione.Commit();
    }
    // The same recordset, opened before the row existed, counts it as soon as the other connection
    // has committed; it need not be opened again.
    EXPECT_EQ(pagine.RecordCount(), 1);
    // The recordset was opened on an empty table, so it is moved to the new row before a field is
    // read.
    pagine.MoveFirst();
    EXPECT_EQ(pagine.Fields(1).Value(), QStringLiteral("1"));
}

// The definitions a recordset opens with are kept by the connection; a recordset opened after
// any change of the schema sees the change. Each case shows a table "T" read once, changes it,
// and names the fields or indexes a second recordset must find. A rollback takes SQLite's
// schema version back, so the next change bears again the version the first one had.
TEST(Database, UnRecordsetApertoDopoUnCambioDelloSchemaLoVede) {
    using Cambio = std::function<void(Database & db, Database & altro)>;
    // Builds T by plain SQL with one text field, whose name tells which version of the table a
    // recordset has seen.
    const auto crea = [](Database& db, const char* campo) {
        db.Execute(QStringLiteral("CREATE TABLE T (%1 TEXT)").arg(QLatin1String(campo)));
    };
    // Adds the index through the definition objects of the connection it is given, so the same
    // change can come from the connection under test or from the other one.
    const auto indiceSulContatore = [](Database& db) {
        TableDef tabella = db.TableDefs()[QStringLiteral("Conti")];
        Index conta = tabella.CreateIndex(QStringLiteral("Conta"));
        conta.Fields().Append(conta.CreateField(QStringLiteral("Chiave")));
        tabella.Indexes().Append(conta);
    };
    struct Caso {
        const char* nome;
        const char* tabella;
        Cambio cambio;
        QString atteso; // the first field's name, or the index the recordset takes
    };
    const Caso casi[] = {
        {"tabella rifatta con SQL", "T",
         [](Database& db, Database&) {
             db.Execute(QStringLiteral("DROP TABLE T"));
             db.Execute(QStringLiteral("CREATE TABLE T (B TEXT)"));
         },
         QStringLiteral("B")},
        {"tabella rifatta dopo un ROLLBACK", "T",
         [&](Database& db, Database&) {
             // With the schema at version v, the drop and the creation of X bring it to v + 2,
             // where a recordset is opened. The rollback returns to v, and the second drop and
             // creation reach v + 2 again, now with B. Definitions kept by version number alone
             // would still show X.
             db.Execute(QStringLiteral("BEGIN"));
             db.Execute(QStringLiteral("DROP TABLE T"));
             crea(db, "X");
             db.OpenRecordset(QStringLiteral("T")).Close();
             db.Execute(QStringLiteral("ROLLBACK"));
             db.Execute(QStringLiteral("DROP TABLE T"));
             crea(db, "B");
         },
         QStringLiteral("B")},
        {"tabella rifatta dopo una transazione annullata", "T",
         [&](Database& db, Database&) {
             {
                 // The same sequence with the layer's own transaction, undone by leaving its block
                 // without Commit.
                 Transazione transazione(db);
                 db.Execute(QStringLiteral("DROP TABLE T"));
                 crea(db, "X");
                 db.OpenRecordset(QStringLiteral("T")).Close();
             }
             db.Execute(QStringLiteral("DROP TABLE T"));
             crea(db, "B");
         },
         QStringLiteral("B")},
        {"tabella rifatta dopo un ROLLBACK TO", "T",
         [&](Database& db, Database&) {
             // ROLLBACK TO undoes the work but leaves the savepoint open; RELEASE then closes it,
             // so the second rebuild runs outside it.
             db.Execute(QStringLiteral("SAVEPOINT prova"));
             db.Execute(QStringLiteral("DROP TABLE T"));
             crea(db, "X");
             db.OpenRecordset(QStringLiteral("T")).Close();
             db.Execute(QStringLiteral("ROLLBACK TO prova"));
             db.Execute(QStringLiteral("RELEASE prova"));
             db.Execute(QStringLiteral("DROP TABLE T"));
             crea(db, "B");
         },
         QStringLiteral("B")},
        // An index on the counter is the row id itself: only the layer's rows change.
        {"indice sul contatore", "Conti", [&](Database& db, Database&) { indiceSulContatore(db); },
         QStringLiteral("Conta")},
        {"indice sul contatore da un'altra connessione", "Conti",
         [&](Database&, Database& altro) { indiceSulContatore(altro); }, QStringLiteral("Conta")},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        CartellaProva cartella;
        const QString percorso = cartella.file(QStringLiteral("LAVORO.mdb"));
        Database db = CreateDatabase(percorso);
        crea(db, "A");
        tabelle::CreaTabellaContata(db, QStringLiteral("Conti"));
        // Opened before the change, so that a case can alter the schema from a connection other
        // than the one that has kept its definitions.
        Database altro = OpenDatabase(percorso);
        const QString tabella = QString::fromLatin1(caso.tabella);
        // This first opening is what makes the connection keep the definitions; without it the
        // second one would have nothing stale to show.
        db.OpenRecordset(tabella).Close();
        caso.cambio(db, altro);
        Recordset rs = db.OpenRecordset(tabella);
        if (tabella == u"T") {
            EXPECT_EQ(rs.Fields(0).Name(), caso.atteso);
            // Its statements are those of the table as it is now, not of the one before.
            rs.AddNew();
            // A row written and read through the recordset also exercises the statements built
            // from the definitions: one still naming the old field would fail here.
            rs.Fields(0).SetValue(QStringLiteral("v"));
            rs.Update();
            rs.MoveFirst();
            EXPECT_EQ(rs.Fields(0).Value().toString(), QStringLiteral("v"));
        } else {
            // The index can be selected only if the recordset's definitions include it, so no
            // exception means that the change was seen.
            EXPECT_NO_THROW(rs.SetIndex(caso.atteso));
        }
    }
}

// Definitions read from one file serve a copy of its bytes, and only such a copy: a copy whose
// schema has moved on (a field added) reads its own. The recordsets of the copy write rows
// through the adopted definitions, counter included.
TEST(Database, LeDefinizioniAdottateValgonoSoloPerLaCopiaUguale) {
    CartellaProva cartella;
    const QString origine = cartella.file(QStringLiteral("VUOTO.mdb"));
    // Kept outside the block: the definitions are used after the connection that read them is
    // gone.
    DefinizioniFile definizioni;
    {
        Database db = CreateDatabase(origine);
        tabelle::CreaTabellaContata(db, QStringLiteral("Conti"));
        definizioni = db.LeggiDefinizioni({QStringLiteral("Conti")});
    }
    ASSERT_GE(definizioni.schema, 0);
    // Copies the bytes of the closed original, so every copy starts with the same schema that the
    // definitions were read from.
    const auto copia = [&](const char* nome) {
        const QString percorso = cartella.file(QString::fromLatin1(nome));
        EXPECT_TRUE(QFile::copy(origine, percorso));
        return percorso;
    };

    {
        Database uguale = OpenDatabase(copia("UGUALE.mdb"));
        // Adopted before any recordset is opened, so the one below is the first to draw on them.
        uguale.AdottaDefinizioni(definizioni);
        Recordset rs = uguale.OpenRecordset(QStringLiteral("Conti"));
        rs.AddNew();
        rs.Fields(1).SetValue(QStringLiteral("uno"));
        rs.Update();
        rs.MoveFirst();
        EXPECT_EQ(rs.Fields(0).Value(), QVariant(1));
        EXPECT_EQ(rs.Fields(1).Value(), QStringLiteral("uno"));
    }

    const QString cambiata = copia("CAMBIATA.mdb");
    {
        Database db = OpenDatabase(cambiata);
        TableDef conti = db.TableDefs()[QStringLiteral("Conti")];
        // Adds a third field in a connection closed at the end of this block; the definitions in
        // memory still describe two.
        conti.Fields().Append(conti.CreateField(QStringLiteral("Nuovo"), dbText, 10));
    }
    Database db = OpenDatabase(cambiata);
    db.AdottaDefinizioni(definizioni);
    // Three fields show that the adopted definitions were set aside and the file's own were read;
    // two would mean that they had been trusted despite the change.
    EXPECT_EQ(db.OpenRecordset(QStringLiteral("Conti")).Fields().Count(), 3);
}

// A job closed while another window still has it open: its file alone, copied as a user copies
// it, holds every row the program wrote (read by sqlite3, with no log beside the copy).
TEST(Database, IlFileDiUnLavoroChiusoHaOgniRiga) {
    CartellaProva cartella;
    const QString percorso = cartella.file(QStringLiteral("LAVORO.MDB"));
    Database programma = CreateDatabase(percorso);
    tabelle::CreaTabellaContata(programma, QStringLiteral("Stampa"));
    // This connection stays open to the end of the test, so the closing of the other one below is
    // not the last on the file and cannot count on a final tidy-up.
    Database visore = OpenDatabase(percorso);
    visore.OpenRecordset(QStringLiteral("Stampa")).Close();
    {
        Transazione transazione(programma);
        Recordset rs = programma.OpenRecordset(QStringLiteral("Stampa"));
        // Many rows in one transaction, each with a different number, so that the sum reveals a
        // missing or repeated row that the count alone might hide.
        for (int i = 1; i <= 300; ++i) {
            rs.AddNew();
            rs.Fields(1).SetValue(QString::number(i));
            rs.Update();
        }
        transazione.Commit();
    }
    programma.Close();
    const QString copia = cartella.file(QStringLiteral("COPIA.MDB"));
    // Only the main file is copied, while the viewer is still open: rows left in a log beside it
    // would be missing from the copy.
    ASSERT_TRUE(QFile::copy(percorso, copia));
    // 1 + 2 + ... + 300 = 300 * 301 / 2
    EXPECT_EQ(prova::Sqlite3(copia, QStringLiteral("SELECT count(*), sum(CAST(Nome AS INTEGER)) "
                                                   "FROM Stampa"))
                  .value_or(QString()),
              QStringLiteral("300|45150\n"));
}

TEST(Database, LaCompattazioneTieneTabelleRigheEContatori) {
    CartellaProva cartella;
    const QString origine = cartella.file(QStringLiteral("LAVORO.BAK"));
    const QString compatto = cartella.file(QStringLiteral("lavoro.mdb"));
    {
        Database db = CreateDatabase(origine);
        tabelle::CreaTabellaContata(db, QStringLiteral("Poligonale"));
        tabelle::CreaTabellaLetture(db, QStringLiteral("Punti_battuti"));
        Recordset rs = db.OpenRecordset(QStringLiteral("Poligonale"));
        // The rows have no value but the counter, which reaches 3.
        for (int i = 0; i < 3; ++i) {
            rs.AddNew();
            rs.Update();
        }
        // Row 3 goes, so the greatest key present is 2 while the last number used is 3; the check
        // after compaction depends on this gap.
        db.Execute(QStringLiteral("DELETE FROM Poligonale WHERE Chiave = ?"), {3});
        Recordset letture = db.OpenRecordset(QStringLiteral("Punti_battuti"));
        tabelle::AggiungiLettura(letture, QStringLiteral("S1"), QStringLiteral("12"));
    }
    CompactDatabase(origine, compatto);
    VerificaIntegritaConSqlite3(compatto);
    {
        Database db = OpenDatabase(compatto);
        EXPECT_EQ(db.TableDefs().Count(), 2);
        EXPECT_EQ(db.OpenRecordset(QStringLiteral("Punti_battuti")).RecordCount(), 1);
        Recordset rs = db.OpenRecordset(QStringLiteral("Poligonale"));
        EXPECT_EQ(rs.RecordCount(), 2);
        rs.AddNew();
        rs.Update();
        rs.MoveLast();
        // The count went on from 3. A compaction that carried over the rows without the counter's
        // state would give 3 here.
        EXPECT_EQ(rs.Fields(0).Value(), QVariant(4));
        TableDef letture = db.TableDefs().Item(QStringLiteral("Punti_battuti"));
        // The size and the empty-text flag belong to the layer's description of the field, so they
        // show that the description was carried over along with the rows.
        EXPECT_EQ(letture.Fields()[0].Size(), 32);
        EXPECT_FALSE(letture.Fields()[0].AllowZeroLength());
    }
    const QByteArray prima = cartella.leggi(QStringLiteral("lavoro.mdb"));
    // The target now exists: compaction refuses to replace it, and its bytes stay the same.
    EXPECT_EQ(NumeroErrore([&] { CompactDatabase(origine, compatto); }),
              ErroreDb::DatabaseEsistente);
    EXPECT_EQ(cartella.leggi(QStringLiteral("lavoro.mdb")), prima);
    EXPECT_EQ(QDir(cartella.percorso()).entryList(QDir::Files).size(), 2); // no scratch left
}

TEST(Database, LaRiparazioneScriveUnNuovoFileDaUnoNonInUso) {
    CartellaProva cartella;
    const QString percorso = cartella.file(QStringLiteral("GRAVO.MDB"));
    const QString nuovo = cartella.file(QStringLiteral("nuovo.MDB"));
    {
        Database db = CreateDatabase(percorso);
        tabelle::CreaTabellaLetture(db, QStringLiteral("Punti_battuti"));
        Recordset rs = db.OpenRecordset(QStringLiteral("Punti_battuti"));
        tabelle::AggiungiLettura(rs, QStringLiteral("S1"), QStringLiteral("12"),
                                 QStringLiteral("x"));
    }
    {
        Database aperto = OpenDatabase(percorso);
        // An open connection is enough for the refusal, even with no transaction running; the next
        // line shows that it still works afterwards.
        EXPECT_EQ(NumeroErrore([&] { RepairDatabase(percorso, nuovo); }), ErroreDb::FileInUso);
        EXPECT_EQ(aperto.OpenRecordset(QStringLiteral("Punti_battuti")).RecordCount(), 1);
    }
    // The refused repair must not leave its target behind, or the attempt below would start with
    // the name already taken.
    EXPECT_FALSE(QFile::exists(nuovo));
    // Succeeds once the block above has closed the connection; the empty result means that a sound
    // file gives nothing to report.
    EXPECT_TRUE(RepairDatabase(percorso, nuovo).empty());
    VerificaIntegritaConSqlite3(nuovo);
    Database db = OpenDatabase(nuovo);
    Recordset rs = db.OpenRecordset(QStringLiteral("Punti_battuti"));
    rs.SetIndex(QStringLiteral("PrimaryKey"));
    // Seek works on the index chosen just above. The key is built from "s1" while the row was
    // written as "S1", so the search must not depend on case.
    rs.Seek(QStringLiteral("="), tabelle::ChiavePunto(QStringLiteral("s1"), QStringLiteral("12")));
    ASSERT_FALSE(rs.NoMatch());
    EXPECT_EQ(rs.Fields(QStringLiteral("Descrizione")).Value(), QStringLiteral("x"));
    // Closed before the folder is listed, so that the list shows what remains with no connection
    // open.
    db.Close();
    EXPECT_EQ(QDir(cartella.percorso()).entryList(QDir::Files),
              QStringList({"GRAVO.MDB", "nuovo.MDB"})); // no scratch left
}

TEST(Database, ChiusoFermaAncheISuoiRecordset) {
    CartellaProva cartella;
    Database db = CreateDatabase(cartella.file(QStringLiteral("lavoro.mdb")));
    tabelle::CreaTabellaContata(db, QStringLiteral("Poligonale"));
    Recordset rs = db.OpenRecordset(QStringLiteral("Poligonale"));
    // A reference to the recordset's field, held across both closings to see how it answers
    // afterwards.
    Field& nome = rs.Fields(1);
    db.Close();
    // The recordset was never closed itself: it must refuse the write because its database is
    // closed.
    EXPECT_EQ(NumeroErrore([&] {
                  rs.AddNew();
                  rs.Update();
              }),
              ErroreDb::OggettoNonValido);
    EXPECT_EQ(NumeroErrore([&] { db.Execute(QStringLiteral("DELETE FROM Poligonale")); }),
              ErroreDb::OggettoNonValido);
    rs.Close();
    // The field was taken while everything was open; once its recordset is closed too, reading it
    // gives the same error and not an old value.
    EXPECT_EQ(NumeroErrore([&] { nome.Value(); }), ErroreDb::OggettoNonValido);
}

} // namespace
} // namespace gravo::db
