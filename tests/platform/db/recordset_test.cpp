/*
 * Tests table recordsets and snapshots against a real database file made afresh for each test. The
 * fixture fills a readings table with five rows whose one-letter descriptions, "a" to "e", stand
 * for the rows, so that a walk can be checked as a short string such as "acdeb". Tests open
 * recordsets on that table, with or without an index, then seek, move and write through them, and
 * read the outcome back through the same recordset, a second one or a snapshot. Expected failures
 * are checked by the error number that the call throws. The last test builds a table of its own to
 * check dates, singles and booleans.
 */
#include "platform/db/db_engine.h"
#include "support/cartella_prova.h"
#include "tabelle_prova.h"

#include <QDateTime>
#include <algorithm>

namespace gravo::db {
namespace {

using tabelle::AggiungiLettura;
using tabelle::ChiavePunto;
using tabelle::NumeroErrore;

// A readings table filled in an order unlike its key order.
class RecordsetLetture : public ::testing::Test {
protected:
    // The rows go in as b, d, a, c, e while the key order is a, c, d, e, b, so a walk that ignores
    // the index cannot pass for one that follows it. One station is written both "s1" and "S1" to
    // show that case does not split it in the order. Changing a row here changes the expected
    // strings and counts of most tests below.
    void SetUp() override {
        db_.emplace(CreateDatabase(cartella_.file(QStringLiteral("lavoro.mdb"))));
        tabelle::CreaTabellaLetture(*db_, QStringLiteral("Punti battuti"));
        Recordset rs = Apri();
        AggiungiLettura(rs, QStringLiteral("S2"), QStringLiteral("1"), QStringLiteral("b"));
        AggiungiLettura(rs, QStringLiteral("s1"), QStringLiteral("12*"), QStringLiteral("d"));
        AggiungiLettura(rs, QStringLiteral("S1"), QString(), QStringLiteral("a"));
        AggiungiLettura(rs, QStringLiteral("S1"), QStringLiteral("12"), QStringLiteral("c"));
        AggiungiLettura(rs, QStringLiteral("S1"), QStringLiteral("3"), QStringLiteral("e"));
    }

    // With no index name the recordset has no current index: it walks in the order of insertion
    // and refuses Seek. Each call gives a separate recordset with its own position.
    Recordset Apri(const QString& indice = {}) {
        Recordset rs = db_->OpenRecordset(QStringLiteral("Punti battuti"));
        if (!indice.isEmpty())
            rs.SetIndex(indice);
        return rs;
    }

    // Joins the descriptions in the order met, so each row of the fixture adds one letter. The
    // walk moves the recordset that the caller passed in and leaves it past the end, at Eof going
    // forward or at Bof going backward. An empty recordset returns before any move, because a move
    // to the first record fails when there is none.
    static QString Descrizioni(Recordset& rs, bool indietro = false) {
        QString visti;
        if (rs.RecordCount() == 0)
            return visti;
        indietro ? rs.MoveLast() : rs.MoveFirst();
        while (!(indietro ? rs.Bof() : rs.Eof())) {
            visti += rs.Fields(QStringLiteral("Descrizione")).Value().toString();
            indietro ? rs.MovePrevious() : rs.MoveNext();
        }
        return visti;
    }

    // Declared before the database so that it is destroyed after it: members go in reverse order,
    // and the database file lies in this folder.
    gravo::prova::CartellaProva cartella_;
    // Optional because the database can only be made in SetUp, once the folder gives it a path.
    std::optional<Database> db_;
};

TEST_F(RecordsetLetture, CamminaInOrdineDiChiaveSenzaRiguardoAlleMaiuscole) {
    Recordset inserimento = Apri();
    // With no index the rows come in the order SetUp added them.
    EXPECT_EQ(Descrizioni(inserimento), QStringLiteral("bdace"));
    Recordset rs = Apri(QStringLiteral("PrimaryKey"));
    // The station's own row (blank point) first, then "12" before "12*" before "3".
    EXPECT_EQ(Descrizioni(rs), QStringLiteral("acdeb"));
    EXPECT_EQ(Descrizioni(rs, true), QStringLiteral("bedca"));
    // The backward walk ended before the first record, which must set Bof alone and leave Eof
    // false though no record is current.
    EXPECT_TRUE(rs.Bof());
    EXPECT_FALSE(rs.Eof());
    EXPECT_EQ(rs.RecordCount(), 5);
    // The name is given as "VP" elsewhere: index names are found whatever their case.
    Recordset vp = Apri(QStringLiteral("vp"));
    EXPECT_EQ(Descrizioni(vp), QStringLiteral("acdeb"));
}

// Covers whole keys, keys that fall between two rows, and keys that give only the first field of a
// two-field index.
TEST_F(RecordsetLetture, SeekTrovaLaPrimaChiaveAdattaONoMatch) {
    struct Caso {
        const char* indice;
        const char* confronto;
        QVariantList chiave;
        const char* trovato; // descrizione, "" = NoMatch
    };
    const QString s1 = ChiavePunto(QStringLiteral("S1"), QString());
    // Points compare as text, so S1 holds blank, "12", "12*", "3" in that order; ">=" with S1 and
    // "4" passes them all and lands on "b" of S2. The bare "S1" equals no primary key, not even
    // that of the station's own row, but sorts just before it, hence "a" for ">=". On VP a lone
    // "S1" is compared with the first field only: "=" gives the first S1 row, and ">" skips the
    // whole station to reach "b".
    const Caso casi[] = {
        {"PrimaryKey", "=", {ChiavePunto(QStringLiteral("s1"), QStringLiteral("12"))}, "c"},
        {"PrimaryKey", "=", {ChiavePunto(QStringLiteral("S1"), QStringLiteral("4"))}, ""},
        {"PrimaryKey", "=", {QStringLiteral("S1")}, ""},
        {"PrimaryKey", ">=", {QStringLiteral("S1")}, "a"},
        {"PrimaryKey", ">=", {s1}, "a"},
        {"PrimaryKey", ">", {s1}, "c"},
        {"PrimaryKey", ">", {ChiavePunto(QStringLiteral("S1"), QStringLiteral("12"))}, "d"},
        {"PrimaryKey", ">=", {ChiavePunto(QStringLiteral("S1"), QStringLiteral("4"))}, "b"},
        {"PrimaryKey", ">", {ChiavePunto(QStringLiteral("S2"), QStringLiteral("1"))}, ""},
        {"PrimaryKey", ">=", {QString()}, "a"},
        {"VP", "=", {QStringLiteral("s1")}, "a"},
        {"VP", "=", {QStringLiteral("S1"), QStringLiteral("3")}, "e"},
        {"VP", ">", {QStringLiteral("S1"), QStringLiteral("12")}, "d"},
        {"VP", ">", {QStringLiteral("S1")}, "b"},
        {"VP", "=", {QStringLiteral("S3")}, ""},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(std::string(caso.indice) + " " + caso.confronto + " '" +
                     caso.chiave.first().toString().toStdString() + "'");
        // A new recordset for each case, so that no position or earlier seek can help the next
        // one.
        Recordset rs = Apri(QString::fromLatin1(caso.indice));
        rs.Seek(QString::fromLatin1(caso.confronto), caso.chiave);
        const QString atteso = QString::fromLatin1(caso.trovato);
        EXPECT_EQ(rs.NoMatch(), atteso.isEmpty());
        if (atteso.isEmpty()) {
            // A failed seek leaves no current record, so reading a field must fail instead of
            // giving the row where the recordset stood before.
            EXPECT_TRUE(rs.Eof());
            EXPECT_EQ(NumeroErrore([&] { rs.Fields(0).Value(); }), ErroreDb::NessunRecordCorrente);
        } else {
            EXPECT_EQ(rs.Fields(QStringLiteral("Descrizione")).Value().toString(), atteso);
        }
    }
}

// Seek only sets the starting point: the moves after it go on through the index to its end, past
// the rows that matched.
TEST_F(RecordsetLetture, SeekDopoAvantiNellOrdineDellIndice) {
    Recordset rs = Apri(QStringLiteral("PrimaryKey"));
    rs.Seek(QStringLiteral(">="), ChiavePunto(QStringLiteral("S1"), QString()));
    QString visti;
    for (; !rs.Eof(); rs.MoveNext())
        visti += rs.Fields(3).Value().toString();
    EXPECT_EQ(visti, QStringLiteral("acdeb"));
    // The move that reaches Eof is allowed, the one after it is an error.
    EXPECT_EQ(NumeroErrore([&] { rs.MoveNext(); }), ErroreDb::NessunRecordCorrente);
    // "<" is refused as an argument, even with an index set.
    EXPECT_EQ(NumeroErrore([&] { rs.Seek(QStringLiteral("<"), QStringLiteral("S")); }),
              ErroreDb::ArgomentoNonValido);
    Recordset senzaIndice = Apri();
    EXPECT_EQ(NumeroErrore([&] { senzaIndice.Seek(QStringLiteral("="), QStringLiteral("S")); }),
              ErroreDb::SenzaIndiceCorrente);
    // "Chiave" is a field of the table, not an index, and must not be taken for one.
    EXPECT_EQ(NumeroErrore([&] { senzaIndice.SetIndex(QStringLiteral("Chiave")); }),
              ErroreDb::IndiceNonTrovato);
}

TEST_F(RecordsetLetture, DueRecordsetVedonoLeScrittureDellAltro) {
    Recordset lettore = Apri(QStringLiteral("PrimaryKey"));
    Recordset scrittore = Apri(QStringLiteral("PrimaryKey"));
    lettore.MoveFirst(); // a
    // The new key sorts between the blank point, where the reader stands, and "12". The reader's
    // next step must therefore look at the table as it is now, not at a list of rows taken when it
    // was opened.
    AggiungiLettura(scrittore, QStringLiteral("S1"), QStringLiteral("1"), QStringLiteral("n"));
    scrittore.Seek(QStringLiteral("="), ChiavePunto(QStringLiteral("S1"), QStringLiteral("12")));
    scrittore.Delete();
    lettore.MoveNext();
    EXPECT_EQ(lettore.Fields(3).Value(), QStringLiteral("n")); // added after it, before "12"
    lettore.MoveNext();
    EXPECT_EQ(lettore.Fields(3).Value(), QStringLiteral("d")); // "12" is gone

    // This is the row where the reader stands, changed through the other recordset.
    scrittore.Seek(QStringLiteral("="), ChiavePunto(QStringLiteral("S1"), QStringLiteral("12*")));
    scrittore.Edit();
    scrittore.Fields(3).SetValue(QStringLiteral("cambiato"));
    scrittore.Update();
    lettore.Edit(); // Edit reads the record afresh
    EXPECT_EQ(lettore.Fields(3).Value(), QStringLiteral("cambiato"));
    lettore.CancelUpdate();
    // Five rows, one added and one deleted; the cancelled edit changes nothing.
    EXPECT_EQ(lettore.RecordCount(), 5);
}

// A deleted record stays the current position although it can be neither read nor edited: the next
// move starts from its key, so after "c" comes "d" and no row is skipped.
TEST_F(RecordsetLetture, DopoDeleteMoveNextVaAlRecordSeguente) {
    Recordset rs = Apri(QStringLiteral("PrimaryKey"));
    rs.Seek(QStringLiteral("="), ChiavePunto(QStringLiteral("S1"), QStringLiteral("12")));
    rs.Delete();
    EXPECT_EQ(NumeroErrore([&] { rs.Fields(0).Value(); }), ErroreDb::RecordEliminato);
    EXPECT_EQ(NumeroErrore([&] { rs.Edit(); }), ErroreDb::RecordEliminato);
    rs.MoveNext();
    EXPECT_EQ(rs.Fields(3).Value(), QStringLiteral("d"));
    EXPECT_EQ(rs.RecordCount(), 4);
}

// The key moves from S2, last in the index, to S0, before every S1 row. The recordset must follow
// its record: from the new place the next row is "a", whereas from the old one it would be the
// end.
TEST_F(RecordsetLetture, AggiornaCambiandoChiaveESpostandosiConLei) {
    Recordset rs = Apri(QStringLiteral("PrimaryKey"));
    rs.Seek(QStringLiteral("="), ChiavePunto(QStringLiteral("S2"), QStringLiteral("1")));
    rs.Edit();
    rs.Fields(0).SetValue(ChiavePunto(QStringLiteral("S0"), QStringLiteral("1")));
    rs.Update();
    EXPECT_EQ(rs.Fields(3).Value(), QStringLiteral("b"));
    rs.MoveNext();
    EXPECT_EQ(rs.Fields(3).Value(), QStringLiteral("a"));
}

// The refusals for the new row run on a single AddNew: a refused Update keeps the row pending, so
// the next value can be set and Update tried again without starting over.
TEST_F(RecordsetLetture, RifiutaComeDao) {
    Recordset rs = Apri(QStringLiteral("PrimaryKey"));
    EXPECT_EQ(NumeroErrore([&] { rs.Update(); }), ErroreDb::UpdateSenzaAddNewEdit);
    EXPECT_EQ(NumeroErrore([&] { rs.Fields(1).SetValue(QStringLiteral("X")); }),
              ErroreDb::UpdateSenzaAddNewEdit);
    EXPECT_EQ(NumeroErrore([&] { rs.Fields(QStringLiteral("Quota")); }),
              ErroreDb::ElementoNonTrovato);
    EXPECT_EQ(NumeroErrore([&] { rs.Fields(9); }), ErroreDb::ElementoNonTrovato);

    rs.AddNew();
    // The mode is 2 while a new row is being filled and returns to 0 once Update has stored it.
    EXPECT_EQ(rs.EditMode(), 2);
    // An empty text and a Null are different faults in a key: this one fails as an empty string,
    // the QVariant() below as a Null key.
    rs.Fields(QStringLiteral("Chiave")).SetValue(QString(""));
    EXPECT_EQ(NumeroErrore([&] { rs.Update(); }), ErroreDb::StringaVuota);
    rs.Fields(QStringLiteral("Chiave")).SetValue(QVariant());
    EXPECT_EQ(NumeroErrore([&] { rs.Update(); }), ErroreDb::ChiaveNull);
    // The table holds this key as "S2": the unique key ignores case, so "s2" is a duplicate.
    rs.Fields(QStringLiteral("Chiave")).SetValue(ChiavePunto(QStringLiteral("s2"), "1"));
    EXPECT_EQ(NumeroErrore([&] { rs.Update(); }), ErroreDb::ChiaveDuplicata);
    // Too long a text is refused when it is assigned, not at Update, and the field keeps what it
    // had: Vertice is still Null when the saved row is read below.
    EXPECT_EQ(NumeroErrore([&] { rs.Fields(1).SetValue(QString(17, QLatin1Char('x'))); }),
              ErroreDb::CampoTroppoPiccolo);
    rs.Fields(QStringLiteral("Chiave")).SetValue(ChiavePunto(QStringLiteral("S9"), "1"));
    rs.Fields(QStringLiteral("Punto")).SetValue(QString("")); // empty text allowed here
    rs.Update();
    EXPECT_EQ(rs.EditMode(), 0);

    rs.Seek(QStringLiteral("="), ChiavePunto(QStringLiteral("S9"), "1"));
    EXPECT_EQ(rs.Fields(QStringLiteral("Punto")).Value(), QString(""));
    // The empty text must come back as empty text and not as Null, unlike Vertice, which was given
    // no value.
    EXPECT_FALSE(rs.Fields(QStringLiteral("Punto")).Value().isNull());
    EXPECT_TRUE(rs.Fields(QStringLiteral("Vertice")).Value().isNull());
    EXPECT_EQ(NumeroErrore([&] { rs.Fields(0).SetAllowZeroLength(true); }),
              ErroreDb::OperazioneNonValida);
    rs.Close();
    EXPECT_EQ(NumeroErrore([&] { rs.MoveFirst(); }), ErroreDb::OggettoNonValido);
}

TEST_F(RecordsetLetture, SnapshotConValoriLegatiAncheConApici) {
    Recordset rs = Apri();
    AggiungiLettura(rs, QStringLiteral("S3"), QStringLiteral("1"), QStringLiteral("l'albero"));
    AggiungiLettura(rs, QStringLiteral("S3"), QStringLiteral("2"), QStringLiteral("l'albero"));
    // The closing semicolon and line break are part of the test: a statement that ends so must
    // still open.
    const QString sql = QStringLiteral("SELECT [Chiave], Descrizione, length(Punto) AS n "
                                       "FROM [Punti battuti] WHERE Descrizione = ? AND "
                                       "Vertice = ? ORDER BY Chiave DESC;\r\n");
    // The values fill the question marks in order. They differ in case from the stored "l'albero"
    // and "S3" and must match all the same; with DESC, point "2" comes first.
    Recordset snap = db_->OpenRecordset(sql, dbOpenSnapshot, {QStringLiteral("L'ALBERO"), "s3"});
    EXPECT_EQ(snap.Type(), dbOpenSnapshot);
    ASSERT_EQ(snap.RecordCount(), 2);
    EXPECT_EQ(snap.Fields().Count(), 3);
    EXPECT_EQ(snap.Fields(0).Value(), ChiavePunto(QStringLiteral("S3"), QStringLiteral("2")));
    // A column taken straight from a table keeps the type and size of its field, while the
    // computed length comes back as a 64-bit integer.
    EXPECT_EQ(snap.Fields(0).Type(), dbText);
    EXPECT_EQ(snap.Fields(0).Size(), 32);
    EXPECT_EQ(snap.Fields(QStringLiteral("N")).Value(), QVariant(qint64(1)));
    snap.MoveNext();
    snap.MoveNext();
    EXPECT_TRUE(snap.Eof());
    EXPECT_EQ(NumeroErrore([&] { snap.Edit(); }), ErroreDb::SolaLettura);
    EXPECT_EQ(NumeroErrore([&] { snap.Seek(QStringLiteral("="), 1); }),
              ErroreDb::OperazioneNonSupportata);
    // One value for two question marks is an error, not a Null for the second.
    EXPECT_EQ(NumeroErrore([&] { db_->OpenRecordset(sql, dbOpenSnapshot, {1}); }),
              ErroreDb::ParametriErrati);
    // The number of values is right here, so the refusal is for running a SELECT through Execute.
    EXPECT_EQ(NumeroErrore([&] { db_->Execute(sql, {1, 2}); }), ErroreDb::SelezioneInExecute);

    // The quote travels as a value: nothing of it reaches the SQL text.
    Recordset nessuno =
        db_->OpenRecordset(QStringLiteral("SELECT * FROM [Punti battuti] WHERE Descrizione = ?"),
                           dbOpenSnapshot, {QStringLiteral("x' OR '1'='1")});
    // An empty result is at Bof and Eof together, and any move to a first record fails.
    EXPECT_TRUE(nessuno.Eof() && nessuno.Bof());
    EXPECT_EQ(NumeroErrore([&] { nessuno.MoveFirst(); }), ErroreDb::NessunRecordCorrente);
}

// One recordset keeps a statement for each kind of move and seek it makes: whether the key
// values are Null, how many are given and how they compare must each reach the right one.
TEST_F(RecordsetLetture, UnRecordsetSeguelIndiceAncheConNullNellaChiave) {
    Recordset rs = Apri(QStringLiteral("VP"));
    // Fields by position: 0 the key, 1 the vertex, 2 the point, 3 the description. The vertex and
    // point are variants so that they can be Null, which differs from the blank point of row "a".
    const auto aggiungi = [&rs](const QString& chiave, const QVariant& vertice,
                                const QVariant& punto, const QString& descrizione) {
        rs.AddNew();
        rs.Fields(0).SetValue(chiave);
        rs.Fields(1).SetValue(vertice);
        rs.Fields(2).SetValue(punto);
        rs.Fields(3).SetValue(descrizione);
        rs.Update();
    };
    aggiungi(QStringLiteral("N1"), QVariant(), QStringLiteral("1"), QStringLiteral("n1"));
    aggiungi(QStringLiteral("N2"), QVariant(), QVariant(), QStringLiteral("n2"));
    aggiungi(QStringLiteral("N3"), QStringLiteral("S1"), QVariant(), QStringLiteral("n3"));

    // Null sorts first, then S1 ("s1" alike) with the blank point before "12".
    const QStringList ordine{"n2", "n1", "n3", "a", "c", "d", "e", "b"};
    // The second round repeats the same moves on the same recordset, so the statements kept from
    // the first are used again, with other values, in both directions.
    for (int giro = 0; giro < 2; ++giro) {
        EXPECT_EQ(Descrizioni(rs), ordine.join(QString()));
        QStringList indietro = ordine;
        std::reverse(indietro.begin(), indietro.end());
        EXPECT_EQ(Descrizioni(rs, true), indietro.join(QString()));
    }

    struct Caso {
        const char* confronto;
        QVariantList chiave;
        const char* trovato; // descrizione, "" = NoMatch
    };
    // Null works as an ordinary lowest value: it equals Null, so two Nulls find "n2", and ">" can
    // start from it. How many values are given matters: ">" with one Null skips both Null
    // vertices, "n2" and "n1", and lands on "n3", while ">" with S1 and Null passes only "n3" and
    // lands on "a", whose blank point comes after Null.
    const Caso casi[] = {
        {"=", {QVariant()}, "n2"},
        {"=", {QStringLiteral("S1")}, "n3"},
        {"=", {QVariant(), QStringLiteral("1")}, "n1"},
        {"=", {QStringLiteral("s1"), QVariant()}, "n3"},
        {">", {QVariant()}, "n3"},
        {">=", {QStringLiteral("S1"), QVariant()}, "n3"},
        {">", {QStringLiteral("S1"), QVariant()}, "a"},
        {"=", {QStringLiteral("S1"), QStringLiteral("12")}, "c"},
        {"=", {QVariant(), QVariant()}, "n2"},
        {"=", {QStringLiteral("S1"), QStringLiteral("4")}, ""},
        {">", {QStringLiteral("S2"), QStringLiteral("1")}, ""},
    };
    const auto cerca = [&rs](const Caso& caso) {
        SCOPED_TRACE(std::string(caso.confronto) + " " + std::to_string(caso.chiave.size()) +
                     " valori, atteso '" + caso.trovato + "'");
        rs.Seek(QString::fromLatin1(caso.confronto), caso.chiave);
        const QString atteso = QString::fromLatin1(caso.trovato);
        EXPECT_EQ(rs.NoMatch(), atteso.isEmpty());
        if (!atteso.isEmpty()) {
            EXPECT_EQ(rs.Fields(3).Value().toString(), atteso);
        }
    };
    for (const Caso& caso : casi)
        cerca(caso);
    // The same cases in reverse, so that each seek now follows a different one and cannot depend
    // on what the one before it left.
    for (auto caso = std::rbegin(casi); caso != std::rend(casi); ++caso)
        cerca(*caso);
}

// Each write names only the fields it was given: the others keep Null on a new row and their
// value on an edited one, whatever the recordset wrote before.
TEST_F(RecordsetLetture, OgniScritturaToccaSoloICampiAssegnati) {
    Recordset rs = Apri(QStringLiteral("PrimaryKey"));
    struct Scrittura {
        // The flag chooses between a new row and an edit of the row with this key; the pairs hold
        // a field number and its value, and no other field is touched.
        const char* chiave;
        bool nuova;
        std::vector<std::pair<int, QVariant>> campi;
    };
    // The sets of fields change from one write to the next on purpose. K1 gets its vertex when new
    // and its point when edited, so it ends as 'V1' 'p1' NULL; K3 has its description set to Null
    // outright, which must count as an assignment and clear "d3".
    const Scrittura scritture[] = {
        {"K1", true, {{1, QStringLiteral("V1")}}},
        {"K2", true, {{3, QStringLiteral("d2")}}},
        {"K3", true, {{1, QStringLiteral("V3")}, {2, QString("")}, {3, QStringLiteral("d3")}}},
        {"K1", false, {{2, QStringLiteral("p1")}}},
        {"K2", false, {{1, QStringLiteral("v2")}}},
        {"K3", false, {{3, QVariant()}}},
    };
    for (const Scrittura& scrittura : scritture) {
        const QString chiave = QString::fromLatin1(scrittura.chiave);
        if (scrittura.nuova) {
            rs.AddNew();
            rs.Fields(0).SetValue(chiave);
        } else {
            rs.Seek(QStringLiteral("="), chiave);
            // Without a match there is no record to edit, so the test stops here.
            ASSERT_FALSE(rs.NoMatch());
            rs.Edit();
        }
        for (const auto& [campo, valore] : scrittura.campi)
            rs.Fields(campo).SetValue(valore);
        rs.Update();
    }

    // quote() writes a Null as NULL and an empty text as '', which would look alike as plain
    // strings. The pattern K_ leaves out the rows of SetUp.
    Recordset snap = db_->OpenRecordset(
        QStringLiteral("SELECT quote(Vertice), quote(Punto), quote(Descrizione) FROM "
                       "[Punti battuti] WHERE Chiave LIKE 'K_' ORDER BY Chiave"),
        dbOpenSnapshot);
    QStringList righe;
    for (; !snap.Eof(); snap.MoveNext())
        righe << snap.Fields(0).Value().toString() + QLatin1Char(' ') +
                     snap.Fields(1).Value().toString() + QLatin1Char(' ') +
                     snap.Fields(2).Value().toString();
    EXPECT_EQ(righe, QStringList({"'V1' 'p1' NULL", "'v2' NULL 'd2'", "'V3' '' NULL"}));

    // The statements the recordset kept end with the database.
    db_->Close();
    EXPECT_EQ(NumeroErrore([&] { rs.MoveFirst(); }), ErroreDb::OggettoNonValido);
    EXPECT_EQ(NumeroErrore([&] { rs.Seek(QStringLiteral("="), QStringLiteral("K1")); }),
              ErroreDb::OggettoNonValido);
}

// A recordset binds the texts of each row through buffers it keeps from row to row: a shorter
// text after a longer one, letters outside ASCII and the same key sought again must come back
// as they were given, never with the bytes of the row before.
TEST_F(RecordsetLetture, OgniRigaSalvaIPropriTesti) {
    Recordset rs = Apri(QStringLiteral("PrimaryKey"));
    // The lengths go 40, 5, 0, 8 and 1 characters, so most rows are shorter than an earlier one
    // and would show its leftover bytes. In UTF-8 the accented letters take two bytes and the euro
    // sign three, so a length counted in characters would cut the text.
    const QStringList descrizioni{
        QStringLiteral("una descrizione lunga quaranta caratteri"),
        QStringLiteral("città"),
        QString(""),
        QStringLiteral("€ perché"),
        QStringLiteral("x"),
    };
    for (int i = 0; i < descrizioni.size(); ++i) {
        const QString chiave = ChiavePunto(QStringLiteral("T"), QString::number(i));
        // The key is sought before it is written, so the same text is bound for a search and then
        // for the new row.
        rs.Seek(QStringLiteral("="), chiave);
        ASSERT_TRUE(rs.NoMatch());
        rs.AddNew();
        rs.Fields(0).SetValue(chiave);
        rs.Fields(1).SetValue(QStringLiteral("T"));
        rs.Fields(3).SetValue(descrizioni.at(i));
        rs.Update();
    }
    for (int i = 0; i < descrizioni.size(); ++i) {
        // Sought as "t" though stored as "T", once more without regard to case.
        rs.Seek(QStringLiteral("="), ChiavePunto(QStringLiteral("t"), QString::number(i)));
        ASSERT_FALSE(rs.NoMatch()) << i;
        EXPECT_EQ(rs.Fields(3).Value().toString(), descrizioni.at(i));
    }
    // hex() shows the bytes in the file, so an error made alike in writing and reading cannot
    // hide. It gives capital digits, hence toUpper below; the keys end in 0 to 4, so the rows come
    // in the order of the list.
    Recordset snap = db_->OpenRecordset(
        QStringLiteral("SELECT hex(Descrizione) FROM [Punti battuti] WHERE Vertice = 'T' "
                       "ORDER BY Chiave"),
        dbOpenSnapshot);
    for (const QString& descrizione : descrizioni) {
        ASSERT_FALSE(snap.Eof());
        EXPECT_EQ(snap.Fields(0).Value().toString().toLatin1(),
                  descrizione.toUtf8().toHex().toUpper());
        snap.MoveNext();
    }
}

// Opened by its bare name instead of a SELECT, a table still gives a snapshot, and its values have
// the types of the fields, not the texts that were assigned.
TEST(Recordset, SnapshotDaiTipiDellaTabella) {
    gravo::prova::CartellaProva cartella;
    Database db = CreateDatabase(cartella.file(QStringLiteral("lavoro.mdb")));
    TableDef tabella = db.CreateTableDef(QStringLiteral("Dati_generali"));
    tabella.Fields().Append(tabella.CreateField(QStringLiteral("Data"), dbDate));
    tabella.Fields().Append(tabella.CreateField(QStringLiteral("Tolleranza"), dbSingle));
    tabella.Fields().Append(tabella.CreateField(QStringLiteral("Stato"), dbBoolean));
    db.TableDefs().Append(tabella);
    Recordset rs = db.OpenRecordset(QStringLiteral("Dati_generali"));
    rs.AddNew();
    // Read day first, so this is 5 March; the next value has a comma as its decimal sign.
    rs.Fields(0).SetValue(QStringLiteral("05/03/2024"));
    rs.Fields(1).SetValue(QStringLiteral("0,05"));
    rs.Fields(2).SetValue(true);
    rs.Update();
    Recordset snap = db.OpenRecordset(QStringLiteral("Dati_generali"), dbOpenSnapshot);
    EXPECT_EQ(snap.Fields(0).Value(), QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
    // Compared as a float because the field is a single: 0.05 as a double is a different number.
    EXPECT_EQ(snap.Fields(1).Value(), QVariant(0.05f));
    EXPECT_EQ(snap.Fields(2).Value(), QVariant(true));
}

} // namespace
} // namespace gravo::db
