// The record list's grid fill: columns and header from the fields, one numbered row a record,
// cell texts by field type, the row limit and the failure on an empty recordset.
#include "app/core/carica_griglia.h"
#include "app/core/mostra_errore.h"
#include "platform/db/db_engine.h"
#include "platform/db/transazione.h"
#include "platform/interazione/interazione_scritta.h"
#include "platform/modello_griglia/modello_griglia.h"
#include "support/cartella_prova.h"

#include <QDateTime>
#include <QLocale>
#include <gtest/gtest.h>

namespace gravo {
namespace {

using namespace db;

// Fills a grid model from a small table and checks its headings, widths, alignments and cell
// texts. The fixture holds the database, the grid and the scripted user interface; a test creates
// the table, adds rows, opens a recordset and hands it to Carica. The number returned counts the
// heading row too, so one record gives 2, while 0 stands for a failed fill. A fill reads on from
// where the recordset stands, which is how the paging test gets its second page. The closing tests
// call LarghezzaTipo and TestoDaValore directly, without a database.
constexpr double Unita = 150.0; // twips of an "A": every width below is whole pixels

class CaricaGrigliaTest : public ::testing::Test {
protected:
    // `Chiave` counter, then the given fields.
    void CreaTabella(const std::vector<std::tuple<QString, TipoCampo, int>>& campi) {
        // The counter takes position 0 and the given fields follow from 1, an order AggiungiRiga
        // relies on.
        TableDef tabella = db.CreateTableDef(QStringLiteral("Elenco"));
        Field chiave = tabella.CreateField(QStringLiteral("Chiave"), dbLong);
        chiave.SetAttributes(dbAutoIncrField);
        tabella.Fields().Append(chiave);
        for (const auto& [nome, tipo, dimensione] : campi) {
            Field f = tabella.CreateField(nome, tipo, dimensione);
            // Lets a test store "" in a text field, as distinct from Null.
            f.SetAllowZeroLength(tipo == dbText || tipo == dbMemo);
            tabella.Fields().Append(f);
        }
        db.TableDefs().Append(tabella);
    }
    // Value i goes into field i + 1, which skips the counter and leaves its number to the engine.
    // The values must therefore come in the order given to CreaTabella.
    void AggiungiRiga(const QVariantList& valori) {
        Recordset rs = db.OpenRecordset(QStringLiteral("Elenco"));
        rs.AddNew();
        for (qsizetype i = 0; i < valori.size(); ++i)
            rs.Fields(static_cast<int>(i) + 1).SetValue(valori.at(i));
        rs.Update();
    }
    // Fixes the page at 2000 records. `scostamento` changes only the row numbers shown: it does
    // not move the recordset, which has to stand at the right record already.
    int Carica(Recordset& rs, int scostamento = 0, const QLocale& locale = QLocale::c()) {
        return CaricaGriglia(griglia, rs, 2000, scostamento, Unita, locale, ui);
    }
    void CreaTabellaTipi() {
        CreaTabella({{"Nome", dbText, 4},
                     {"Descrizione", dbText, 40},
                     {"Note", dbMemo, 0},
                     {"Foglio", dbInteger, 0},
                     {"Data", dbDate, 0},
                     {"Misura", dbSingle, 0}});
    }

    // Declared before `db`, whose path comes from it; members are destroyed in reverse order, so
    // the database goes before the folder.
    prova::CartellaProva cartella;
    Database db = CreateDatabase(cartella.file(QStringLiteral("lavoro.mdb")));
    ModelloGriglia griglia;
    InterazioneScritta ui;
};

TEST_F(CaricaGrigliaTest, IntestazioneLarghezzeEAllineamentiDaiTipi) {
    CreaTabellaTipi();
    AggiungiRiga({"A1", "x", "y", 1, QDate(2024, 3, 5), 1.0f});
    Recordset rs = db.OpenRecordset(QStringLiteral("Elenco"));
    ASSERT_EQ(Carica(rs), 2);
    ASSERT_EQ(griglia.Cols(), 7);
    ASSERT_EQ(griglia.Rows(), 2);
    const QStringList titoli{"", "NOME", "DESCRIZIONE", "NOTE", "FOGLIO", "DATA", "MISURA"};
    // Text: its size up to 10 letters; Memo 10; Date the 10 characters of dd/mm/yyyy; the others
    // 0.6 of LarghezzaTipo; never narrower than the header and one letter more (NOME, DESCRIZIONE,
    // FOGLIO and MISURA widen).
    const int larghezze[] = {0, 750, 1800, 1500, 1050, 1500, 1050};
    // Numbers stand left and centred, the date left and at the bottom, text and memo keep the
    // general alignment.
    const Allineamento allineamenti[] = {Allineamento::Generale,       Allineamento::Generale,
                                         Allineamento::Generale,       Allineamento::Generale,
                                         Allineamento::SinistraCentro, Allineamento::SinistraBasso,
                                         Allineamento::SinistraCentro};
    // Starts at 1 because column 0 holds the row numbers; the first entry of each array just keeps
    // the positions in step.
    for (int i = 1; i < griglia.Cols(); ++i) {
        EXPECT_EQ(griglia.TextMatrix(0, i), titoli[i]) << i;
        // FOGLIO as an example: 0.6 of 7 characters is 4.2, or 630 twips, but the heading's 6
        // letters and one more need 7 * 150 = 1050. NOME goes from 4 letters to 5, so 750.
        EXPECT_EQ(griglia.ColWidth(i), larghezze[i]) << i;
        EXPECT_EQ(griglia.ColAlignment(i), allineamenti[i]) << i;
    }
    EXPECT_EQ(griglia.TextMatrix(1, 0), "1");
    EXPECT_EQ(griglia.FixedRows(), 1);
    EXPECT_EQ(griglia.FixedCols(), 1);
    EXPECT_EQ(griglia.Row(), 1);
    EXPECT_EQ(griglia.Col(), 1);
}

TEST_F(CaricaGrigliaTest, TestiDelleCelleNelleDueConvenzioniDecimali) {
    CreaTabellaTipi();
    // "Confine", CR, LF and "nord " make 14 characters, so a cut at 255 leaves 241 of the 300 x.
    // CR and LF become one blank each, hence the two blanks expected after "Confine".
    const QString lungo = QStringLiteral("Confine\r\nnord ") + QString(300, u'x');
    AggiungiRiga(
        {QVariant(), "Città\r\nalta", lungo, 12, QDateTime(QDate(2024, 3, 5), QTime(0, 0)), 1.5f});
    AggiungiRiga({"", "", "a\r\nb", -3, QVariant(), 0.25f});
    for (const QLocale& locale : {QLocale(QLocale::Italian, QLocale::Italy), QLocale::c()}) {
        const QString virgola = locale.language() == QLocale::Italian ? "," : ".";
        // Opened anew for each locale, since the fill before it has moved its recordset past the
        // rows.
        Recordset rs = db.OpenRecordset(QStringLiteral("Elenco"));
        ASSERT_EQ(Carica(rs, 0, locale), 3);
        // Null shows empty; a Text keeps its characters; a long memo shows its first 255
        // characters with CR and LF as blanks; numbers with the locale's separator, dates as
        // dd/mm/yyyy in either locale.
        EXPECT_EQ(griglia.TextMatrix(1, 1), "");
        EXPECT_EQ(griglia.TextMatrix(1, 2), "Città\r\nalta");
        EXPECT_EQ(griglia.TextMatrix(1, 3), QStringLiteral("Confine  nord ") + QString(241, u'x'));
        EXPECT_EQ(griglia.TextMatrix(1, 4), "12");
        EXPECT_EQ(griglia.TextMatrix(1, 5), "05/03/2024");
        EXPECT_EQ(griglia.TextMatrix(1, 6), "1" + virgola + "5");
        EXPECT_EQ(griglia.TextMatrix(2, 3), "a  b");
        EXPECT_EQ(griglia.TextMatrix(2, 4), "-3");
        EXPECT_EQ(griglia.TextMatrix(2, 5), "");
        EXPECT_EQ(griglia.TextMatrix(2, 6), "0" + virgola + "25");
    }
}

TEST_F(CaricaGrigliaTest, VentiCampiNeMostranoQuattordici) {
    std::vector<std::tuple<QString, TipoCampo, int>> campi;
    QVariantList valori;
    // With the counter the table has twenty fields. The counter is not shown, so column 1 is C1
    // and column 14 is C14; the column of row numbers makes 15, and C15 to C19 are left out.
    for (int i = 1; i <= 19; ++i) {
        campi.emplace_back(QStringLiteral("C%1").arg(i), dbText, 10);
        valori << QStringLiteral("v%1").arg(i);
    }
    CreaTabella(campi);
    AggiungiRiga(valori);
    Recordset rs = db.OpenRecordset(QStringLiteral("Elenco"));
    ASSERT_EQ(Carica(rs), 2);
    ASSERT_EQ(griglia.Cols(), 15);
    EXPECT_EQ(griglia.TextMatrix(0, 14), "C14");
    EXPECT_EQ(griglia.TextMatrix(1, 14), "v14");
}

TEST_F(CaricaGrigliaTest, DuemilaRigheAllaVoltaNumerateDalloScostamento) {
    CreaTabella({{"Nome", dbText, 10}});
    {
        // One transaction for all the rows: otherwise SQLite would commit each of the 2500 inserts
        // by itself, which is far slower.
        Transazione transazione(db);
        for (int i = 1; i <= 2500; ++i)
            AggiungiRiga({QStringLiteral("P%1").arg(i)});
        transazione.Commit();
    }
    Recordset rs = db.OpenRecordset(QStringLiteral("Elenco"));
    // The full page of 2000 records and the heading row; 500 records are still unread.
    ASSERT_EQ(Carica(rs), 2001);
    EXPECT_EQ(griglia.Rows(), 2001);
    EXPECT_EQ(griglia.TextMatrix(2000, 0), "2000");
    EXPECT_EQ(griglia.TextMatrix(2000, 1), "P2000");

    // The next page goes on from the recordset's place and keeps header and widths.
    griglia.setColWidth(1, 3000);
    // The same recordset, not opened again: 2500 - 2000 = 500 records and the heading give 501,
    // and the numbering starts at 2000 + 1.
    ASSERT_EQ(Carica(rs, 2000), 501);
    EXPECT_EQ(griglia.Rows(), 501);
    EXPECT_EQ(griglia.TextMatrix(1, 0), "2001");
    EXPECT_EQ(griglia.TextMatrix(1, 1), "P2001");
    EXPECT_EQ(griglia.TextMatrix(0, 1), "NOME");
    // A width worked out again would be 10 * 150 = 1500, so 3000 shows that the second fill left
    // the column as the user might have set it.
    EXPECT_EQ(griglia.ColWidth(1), 3000);
}

TEST_F(CaricaGrigliaTest, SenzaRecordMostraLErroreEDaZero) {
    CreaTabella({{"Nome", dbText, 10}});
    Recordset rs = db.OpenRecordset(QStringLiteral("Elenco"));
    // Announced before the fill, because the message comes up during the call to Carica.
    ui.attendiMessaggio(TestoErrore(ErroreRigheFisse, QString::fromLatin1(TestoErroreRigheFisse)));
    // Not 1, which a heading without records would suggest: a caller can tell the failure by the
    // 0.
    EXPECT_EQ(Carica(rs), 0);
    EXPECT_EQ(ui.errori(), QStringList());
    EXPECT_EQ(ui.contaBeep(), 1);
}

TEST(LarghezzaTipo, CaratteriPerTipo) {
    // Widths in characters. The grid takes 0.6 of them for numbers, so 7 becomes 4.2 for
    // dbInteger, but does not use those of dbText and dbDate: a Text column goes by its field's
    // size up to 10, a date column by 10 characters.
    const std::pair<int, int> casi[] = {{dbBoolean, 4}, {dbByte, 4},     {dbLongBinary, 4},
                                        {dbInteger, 7}, {dbDate, 8},     {dbText, 15},
                                        {dbLong, 10},   {dbSingle, 10},  {dbDouble, 10},
                                        {dbMemo, 10},   {dbCurrency, 10}};
    for (const auto& [tipo, larghezza] : casi)
        EXPECT_EQ(LarghezzaTipo(tipo), larghezza) << tipo;
}

TEST(TestoDaValore, NumeriInteriVeriEFalsi) {
    const QLocale italiano(QLocale::Italian, QLocale::Italy);
    // The locale changes the decimal separator and nothing else here: no thousands are grouped in
    // 1234567,891, the Booleans stay in English and dates keep dd/mm/yyyy. A Null gives an empty
    // text, and a time of day follows the date when the value has one.
    const std::pair<QVariant, QString> casi[] = {
        {QVariant(), ""},
        {QVariant(0.5), "0,5"},
        {QVariant(-0.25), "-0,25"},
        {QVariant(1e20), "1E+20"},
        {QVariant(1234567.891), "1234567,891"},
        {QVariant(7), "7"},
        {QVariant(true), "True"},
        {QVariant(false), "False"},
        {QVariant(QDate(2026, 2, 1)), "01/02/2026"},
        {QVariant(QDateTime(QDate(1999, 12, 31), QTime(23, 5, 9))), "31/12/1999 23:05:09"},
        {QVariant(QStringLiteral("testo")), "testo"}};
    for (const auto& [valore, testo] : casi)
        EXPECT_EQ(TestoDaValore(valore, italiano), testo) << valore.toString().toStdString();
}

} // namespace
} // namespace gravo
