// The catalogue and measured-distance imports into a new archive, read back by sqlite3.
#include "fiducial/core/importa_catasto.h"

#include "app/core/archivio.h"
#include "app/core/messaggio_stato.h"
#include "fiducial/core/righe_catasto.h"
#include "platform/db/db_engine.h"
#include "platform/interazione/interazione_scritta.h"
#include "platform/testo/codifica_1252.h"
#include "righe_catasto_prova.h"
#include "support/cartella_prova.h"
#include "support/strumento_sqlite3.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <gtest/gtest.h>

namespace gravo {
namespace {

using prova::RigaDis;
using prova::RigaTaf;

// The calling window's progress bar: what it was told, and a stop after so many signals.
class AvanzamentoProva : public AvanzamentoCatasto {
public:
    // Counted here and in Termina, because Importa compares the two totals after an import instead
    // of expecting one of each.
    void Inizia() override { ++inizi; }
    // The value is stored before the test, so the size already counts the current signal. With
    // fermaDopo at 8, signals 1 to 8 return true and the ninth returns false, which leaves nine
    // values in the list.
    bool Segnala(int percento) override {
        valori.push_back(percento);
        return fermaDopo < 0 || static_cast<int>(valori.size()) <= fermaDopo;
    }
    void Termina() override { ++fini; }

    int inizi = 0;
    int fini = 0;
    // A negative number lets the import run to its end; zero would stop it at the first signal.
    int fermaDopo = -1;
    // Nothing clears the list between imports, so a test that runs several imports finds the
    // percentages of all of them here, in order.
    std::vector<int> valori;
};

// Each test gets its own folder, archive file and progress object. ScriviFile prepares the input,
// Importa runs the command and checks the dialogue around it, and the Sql helpers read the tables
// back through the sqlite3 tool instead of through the connection the import wrote with.
class ImportaCatastoTest : public ::testing::Test {
protected:
    // A file of the office: Windows-1252, CR LF after every line.
    QString ScriviFile(const QString& nome, const QStringList& righe) {
        QByteArray byte;
        for (const QString& riga : righe)
            byte += A1252(riga) + "\r\n";
        // A name may hold a subfolder, as in "cartella con spazi/secondo file.dis", which has to
        // exist before the file is written. For a plain name this is the test folder itself and
        // nothing changes.
        QDir().mkpath(QFileInfo(cartella.file(nome)).absolutePath());
        cartella.scrivi(nome, byte);
        // The tests hand this same spelling of the path to the command and put it in the messages
        // they expect, so the texts match to the character.
        return QDir::toNativeSeparators(cartella.file(nome));
    }

    // Runs the command on `files` and expects the messages in order.
    void Importa(TipoCatasto tipo, const QStringList& files, const QStringList& messaggi = {}) {
        // A new scripted user for each import, so that its expectations, messages and states start
        // from nothing. The progress object, by contrast, is shared by the whole test.
        InterazioneScritta interazione;
        interazione.attendiFiles(files);
        for (const QString& messaggio : messaggi)
            interazione.attendiMessaggio(messaggio);
        ImportaCatasto(tipo, archivio, cartella.percorso(), interazione, avanzamento);
        EXPECT_EQ(interazione.errori(), QStringList());
        // An expected message that was not shown would still be waiting here, so this catches an
        // import that succeeds where a refusal was due.
        EXPECT_EQ(interazione.attesePendenti(), 0);
        // An import says what it wrote; one that ends in a message has written nothing.
        if (messaggi.isEmpty())
            EXPECT_TRUE(QRegularExpression(
                            QStringLiteral("^\\d+ (punt[io] fiducial[ei] importat[oi]|distanz[ae] "
                                           "misurat[ae] importat[ae]) da \\d+ file$"))
                            .match(interazione.ultimoStato())
                            .hasMatch())
                << interazione.ultimoStato().toStdString();
        else
            EXPECT_EQ(interazione.ultimoStato(), QString::fromUtf8(TestoPronto));
        // Copied to the fixture because the scripted interaction ends with this call, while tests
        // want to check the exact count and the singular or plural wording afterwards.
        ultimoStato = interazione.ultimoStato();
        // This guards the front() below. A failed ASSERT leaves this helper but not the test that
        // called it, which goes on with its own checks.
        ASSERT_EQ(interazione.richiesteFile().size(), 1);
        const RichiestaFile& richiesta = interazione.richiesteFile().front();
        EXPECT_EQ(richiesta.titolo, QString::fromUtf8(TitoloSceltaCatasto));
        EXPECT_EQ(richiesta.cartella, cartella.percorso());
        EXPECT_EQ(
            richiesta.filtro,
            QString::fromUtf8(tipo == TipoCatasto::PFCatasto ? FiltroPFCatasto : FiltroMisurate));
        // The totals run over all imports of the test, so they are compared with each other and
        // not with 1. An import that ends in a message must close the bar it opened, just like one
        // that succeeds.
        EXPECT_EQ(avanzamento.inizi, avanzamento.fini);
    }

    // If the tool gives no result the text is empty. Two empty dumps would compare equal, which is
    // why tests that compare Tabelle() before and after can first assert that the dump holds a
    // known value.
    QString Sql(const QString& comandi) {
        return prova::Sqlite3(percorsoArchivio, comandi).value_or(QString());
    }

    // Every field of the measured distances, texts quoted so that their blanks show.
    QString MisurateIntere() {
        // There is no ORDER BY, so this suits tests that leave a single row in the table. The
        // quotes make an annex of two blanks, '  ', differ from an empty one, ''.
        return Sql(QStringLiteral("SELECT quote(Comune1), quote(Sezione1), Foglio1, "
                                  "quote(allegato1), PF1, quote(Comune2), quote(Sezione2), "
                                  "Foglio2, quote(allegato2), PF2, quote(Prot_uff), Distanza, "
                                  "Scarto FROM Misurate"));
    }

    // Both tables as sqlite3 writes them out, for a before-and-after comparison.
    QString Tabelle() { return Sql(QStringLiteral(".dump PF_Catasto Misurate")); }

    // The order of these members matters: the path is taken from the folder and the archive is
    // opened on the path. Destruction runs backwards, so the database object goes before the
    // folder that holds its file.
    prova::CartellaProva cartella;
    const QString percorsoArchivio = cartella.file(QStringLiteral("GRAVO.MDB"));
    // The initializer is a lambda because two steps are needed, in this order: the file is created
    // with its tables, then opened.
    db::Database archivio = [this] {
        CreaArchivio(percorsoArchivio);
        return db::OpenDatabase(percorsoArchivio);
    }();
    AvanzamentoProva avanzamento;
    QString ultimoStato; // the status text the last import ended with
};

// The key is the municipality in capitals, the seven sheet columns and the five point columns,
// blanks included: "a001", "0012   " and "00034" give 'A0010012   00034'. The numeric fields hold
// the values 12 and 34. The empty line and the line of blanks are skipped, so four lines give two
// points.
TEST_F(ImportaCatastoTest, CatalogueRowsWithTheirKeysAndFields) {
    const QString taf = ScriviFile(
        QStringLiteral("catasto A.taf"),
        {RigaTaf(QStringLiteral("a001"), QStringLiteral("0012   "), QStringLiteral("00034"),
                 QStringLiteral("Spigolo à nord")),
         QString(),
         RigaTaf(QStringLiteral("A001"), QStringLiteral("     12"), QStringLiteral("   35")),
         QStringLiteral("   ")});
    Importa(TipoCatasto::PFCatasto, {taf});
    // A blank sorts before a digit, so the key of the file's third line, 'A001     12   35', comes
    // out ahead of the key of its first.
    EXPECT_EQ(Sql(QStringLiteral(
                  "SELECT quote(Chiave), Comune, Foglio, Punto, Descrizione, X, \"Num 1\", "
                  "\"Num 2\", Data, Quota FROM PF_Catasto ORDER BY Chiave")),
              QStringLiteral("'A001     12   35'|A001|12|35|Spigolo fabbricato|5012345.67|12|"
                             "123456|24/03/05|123.450\n"
                             "'A0010012   00034'|A001|12|34|Spigolo à nord|5012345.67|12|"
                             "123456|24/03/05|123.450\n"));
    EXPECT_EQ(avanzamento.valori.back(), 100);
    EXPECT_EQ(ultimoStato, QStringLiteral("2 punti fiduciali importati da 1 file"));
}

// The second import carries the same key twice, so it tests both replacements at once: a row
// already in the archive, and a row written a moment earlier from the same file.
TEST_F(ImportaCatastoTest, AKeyTakenAgainReplacesEveryFieldOfItsRow) {
    const QString primo = ScriviFile(
        QStringLiteral("primo.taf"),
        {RigaTaf(QStringLiteral("A001"), QStringLiteral("   12  "), QStringLiteral("   34"))});
    Importa(TipoCatasto::PFCatasto, {primo});
    EXPECT_EQ(ultimoStato, QStringLiteral("1 punto fiduciale importato da 1 file"));
    // Within one file the later line wins; blank columns empty the fields they feed.
    // A line that ends with its coordinates, as a trimmed file holds a point without the rest.
    QString vuota = RigaTaf(QStringLiteral("A001"), QStringLiteral("   12  "),
                            QStringLiteral("   34"), QStringLiteral("Nuova"))
                        .left(126);
    // Index 18 counts from zero, so this blanks columns 19 to 29, the ones that feed Sigla. The
    // length stays the same and the later columns do not shift.
    vuota.replace(18, 11, QString(11, u' '));
    const QString secondo =
        ScriviFile(QStringLiteral("secondo.taf"),
                   {RigaTaf(QStringLiteral("A001"), QStringLiteral("   12  "),
                            QStringLiteral("   34"), QStringLiteral("Intermedia")),
                    vuota});
    Importa(TipoCatasto::PFCatasto, {secondo});
    // SQLite allows plain columns beside count(*). As the count must be 1, they are the values of
    // that one row. Emptied numbers read 0, the date keeps its two slashes, and the texts are
    // empty rather than NULL, as quote() shows.
    EXPECT_EQ(Sql(QStringLiteral("SELECT count(*), Descrizione, quote(Sigla), \"Num 1\", "
                                 "quote(Data), quote(Quota) FROM PF_Catasto")),
              QStringLiteral("1|Nuova|''|0|'//'|''\n"));
}

// Both tables are filled first, so that a lost, added or changed row would show in the dump
// whichever table the failing import works on.
TEST_F(ImportaCatastoTest, ABadLineInTheMiddleLeavesBothTablesAsTheyWere) {
    Importa(
        TipoCatasto::Misurate,
        {ScriviFile(QStringLiteral("m.dis"),
                    {RigaDis(QStringLiteral("A001"), QStringLiteral(" 34"), QStringLiteral("A001"),
                             QStringLiteral(" 35"), QStringLiteral("   123.456"))})});
    Importa(TipoCatasto::PFCatasto,
            {ScriviFile(QStringLiteral("a.taf"),
                        {RigaTaf(QStringLiteral("A001"), QStringLiteral("   12  "),
                                 QStringLiteral("   34"))})});
    const QString prima = Tabelle();
    ASSERT_TRUE(prima.contains(QStringLiteral("123.456")));

    QString cattiva =
        RigaTaf(QStringLiteral("A001"), QStringLiteral("   12  "), QStringLiteral("   36"));
    // Index 130 is column 131, the start of the five columns of Num 1. The value 99999 is a good
    // number but does not fit the field's upper limit of 32767.
    cattiva.replace(130, 5, QStringLiteral("99999"));
    // This file has no fault and comes first in the list. Its key is already in the catalogue, so
    // if any of it were kept, "Cambiata" would replace the description in the dump.
    const QString buono =
        ScriviFile(QStringLiteral("buono.taf"),
                   {RigaTaf(QStringLiteral("A001"), QStringLiteral("   12  "),
                            QStringLiteral("   34"), QStringLiteral("Cambiata"))});
    // The bad line stands between two good ones, so neither the good line before it nor the one
    // after it may reach the table.
    const QString guasto = ScriviFile(
        QStringLiteral("guasto.taf"),
        {RigaTaf(QStringLiteral("B001"), QStringLiteral("    1  "), QStringLiteral("    1")),
         cattiva,
         RigaTaf(QStringLiteral("B001"), QStringLiteral("    1  "), QStringLiteral("    2"))});
    Importa(TipoCatasto::PFCatasto, {buono, guasto},
            {QStringLiteral("File %1, riga 2: le colonne 131-135 (Num 1) contengono 99999, "
                            "fuori dai limiti del campo (da -32768 a 32767)\r\n")
                 .arg(guasto) +
             QString::fromUtf8(TestoArchivioInvariato)});
    EXPECT_EQ(Tabelle(), prima);

    // The measured distances too: their emptying is undone with the rest.
    const QString misure =
        ScriviFile(QStringLiteral("guasto.dis"),
                   {RigaDis(QStringLiteral("C001"), QStringLiteral("  1"), QStringLiteral("C001"),
                            QStringLiteral("  2"), QStringLiteral("    10.000")),
                    RigaDis(QStringLiteral("C001"), QStringLiteral("  1"), QStringLiteral("C001"),
                            QStringLiteral("  2"), QStringLiteral("    1E999 "))});
    Importa(TipoCatasto::Misurate, {misure},
            {QStringLiteral("File %1, riga 2: le colonne 53-62 (Distanza) contengono 1E999, un "
                            "numero troppo grande per essere registrato\r\n")
                 .arg(misure) +
             QString::fromUtf8(TestoArchivioInvariato)});
    EXPECT_EQ(Tabelle(), prima);
}

// A file whose trailing blanks were trimmed: a point without notes and elevation ends with its
// date (column 148), one with nothing after its coordinates at column 126, a distance without
// residual with its distance (column 62). Each reads as its whole line: what is missing is
// blank, and a date whose columns are missing is its two slashes.
TEST_F(ImportaCatastoTest, ATrimmedFileReadsAsItsWholeLines) {
    // Blanks the line from the given column to its end, keeping the length, then drops every
    // trailing blank. Blanks standing before that column go too: cutting from 150 leaves 148
    // characters, because column 149 is a gap between two fields.
    const auto rifilata = [](QString riga, int daColonna) {
        riga.replace(daColonna - 1, riga.size() - daColonna + 1,
                     QString(riga.size() - daColonna + 1, u' '));
        while (riga.endsWith(u' '))
            riga.chop(1);
        return riga;
    };
    const QString senzaNote = rifilata(
        RigaTaf(QStringLiteral("A001"), QStringLiteral("   12  "), QStringLiteral("   34")), 150);
    const QString soloCoordinate = rifilata(
        RigaTaf(QStringLiteral("A001"), QStringLiteral("   12  "), QStringLiteral("   35")), 127);
    const QString senzaScarto =
        rifilata(RigaDis(QStringLiteral("A001"), QStringLiteral(" 34"), QStringLiteral("A001"),
                         QStringLiteral(" 35"), QStringLiteral("   123.456")),
                 64);
    // These lengths prove that the prepared lines end where the case needs them to. Should the
    // sample line builders change, the test stops here instead of passing on a different case.
    ASSERT_EQ(senzaNote.size(), 148);
    ASSERT_EQ(soloCoordinate.size(), 126);
    ASSERT_EQ(senzaScarto.size(), 62);

    Importa(TipoCatasto::PFCatasto,
            {ScriviFile(QStringLiteral("rifilato.taf"), {senzaNote, soloCoordinate})});
    EXPECT_EQ(ultimoStato, QStringLiteral("2 punti fiduciali importati da 1 file"));
    // The first point keeps Att, both numbers and the date, and has empty texts after them. The
    // second loses those too: Att is empty, the numbers are 0 and the date is '//'.
    EXPECT_EQ(
        Sql(QStringLiteral("SELECT quote(Chiave), Comune, Foglio, Punto, Sigla, Descrizione, "
                           "X, Y, quote(Att), \"Num 1\", \"Num 2\", quote(Data), quote(Note), "
                           "quote(Descr_Quota), quote(Att_Quota), quote(Quota) "
                           "FROM PF_Catasto ORDER BY Chiave")),
        QStringLiteral("'A001   12     34'|A001|12|34|PF01/0012|Spigolo fabbricato|"
                       "5012345.67|1523456.78|'1'|12|123456|'24/03/05'|''|''|''|''\n"
                       "'A001   12     35'|A001|12|35|PF01/0012|Spigolo fabbricato|"
                       "5012345.67|1523456.78|''|0|0|'//'|''|''|''|''\n"));

    Importa(TipoCatasto::Misurate, {ScriviFile(QStringLiteral("rifilato.dis"), {senzaScarto})});
    // The missing residual is stored as 0.0. The protocol keeps its full fifteen columns, which is
    // why four blanks follow "2005/123456" inside the quotes.
    EXPECT_EQ(MisurateIntere(),
              QStringLiteral("'A001'|'A'|12|'  '|34|'A001'|' '|13|'B '|35|'2005/123456    '|"
                             "123.456|0.0\n"));
}

// An annexed sheet, its letter after the number ("0012B  ", "  12 B "), is the sheet of its
// number, while the key keeps the sheet's columns as they stand: two points.
TEST_F(ImportaCatastoTest, AnAnnexedSheetIsItsNumberAndKeepsItsColumnsInTheKey) {
    // Both lines name sheet 12 and point 4 of the same municipality. Were the key built from the
    // numbers, the second line would replace the first and one row would be left; built from the
    // columns, it gives two rows.
    Importa(TipoCatasto::PFCatasto,
            {ScriviFile(QStringLiteral("allegati.taf"),
                        {RigaTaf(QStringLiteral("H501"), QStringLiteral("0012B  "),
                                 QStringLiteral("    4")),
                         RigaTaf(QStringLiteral("H501"), QStringLiteral("  12 B "),
                                 QStringLiteral("    4"))})});
    EXPECT_EQ(Sql(QStringLiteral("SELECT quote(Chiave), Comune, Foglio, Punto FROM PF_Catasto "
                                 "ORDER BY Chiave")),
              QStringLiteral("'H501  12 B     4'|H501|12|4\n"
                             "'H5010012B      4'|H501|12|4\n"));
}

// The columns between the fields are read by no field: a section letter in column 5 of a
// catalogue line, marks in the others, and a note after column 75 of a distance line.
TEST_F(ImportaCatastoTest, ColumnsBetweenTheFieldsAreNotRead) {
    QString taf =
        RigaTaf(QStringLiteral("A001"), QStringLiteral("   12  "), QStringLiteral("   34"));
    // Index 4 is column 5, between the municipality in columns 1 to 4 and the sheet in 6 to 12.
    // Read with either, the letter would show in the key.
    taf[4] = u'A';
    // Column numbers count from 1 as in the messages, hence the minus one. A mark taken into a
    // text field would show in the row read back, and one taken into a number would spoil it.
    for (const int colonna : {18, 30, 101, 114, 127, 130, 142, 149, 236, 239})
        taf[colonna - 1] = u'|';
    QString dis = RigaDis(QStringLiteral("A001"), QStringLiteral(" 34"), QStringLiteral("A001"),
                          QStringLiteral(" 35"), QStringLiteral("   123.456"));
    // The same for the distance line. Column 52, for example, follows the protocol, whose quoted
    // text would end in the mark if the field were read one column too far.
    for (const int colonna : {5, 7, 11, 14, 18, 23, 25, 29, 32, 36, 52, 63})
        dis[colonna - 1] = u'|';
    // Added at the end of the whole line, so the residual before it must still read 0.012 and the
    // longer line must not be refused.
    dis += QStringLiteral(" verificata il 12/03/2005");
    Importa(TipoCatasto::PFCatasto, {ScriviFile(QStringLiteral("sezione.taf"), {taf})});
    Importa(TipoCatasto::Misurate, {ScriviFile(QStringLiteral("nota.dis"), {dis})});
    EXPECT_EQ(Sql(QStringLiteral("SELECT quote(Chiave), Comune, Foglio, Punto, Sigla, Descrizione, "
                                 "X, Y, Att, \"Num 1\", \"Num 2\", Data, Note, Descr_Quota, "
                                 "Att_Quota, Quota FROM PF_Catasto")),
              QStringLiteral("'A001   12     34'|A001|12|34|PF01/0012|Spigolo fabbricato|"
                             "5012345.67|1523456.78|1|12|123456|24/03/05|nota|"
                             "Quota su marciapiede|2|123.450\n"));
    EXPECT_EQ(MisurateIntere(),
              QStringLiteral("'A001'|'A'|12|'  '|34|'A001'|' '|13|'B '|35|'2005/123456    '|"
                             "123.456|0.012\n"));
}

// What is still refused: what the tables cannot hold and what cannot be a catalogue line. The
// message names the file and the line, and both tables stay as they were.
TEST_F(ImportaCatastoTest, ALineThatCannotBeStoredIsRefusedNamingFileAndLine) {
    Importa(TipoCatasto::PFCatasto,
            {ScriviFile(QStringLiteral("a.taf"),
                        {RigaTaf(QStringLiteral("A001"), QStringLiteral("   12  "),
                                 QStringLiteral("   34"))})});
    Importa(
        TipoCatasto::Misurate,
        {ScriviFile(QStringLiteral("m.dis"),
                    {RigaDis(QStringLiteral("A001"), QStringLiteral(" 34"), QStringLiteral("A001"),
                             QStringLiteral(" 35"), QStringLiteral("   123.456"))})});
    const QString prima = Tabelle();
    // One text from the catalogue and one from the distances show that both tables really hold a
    // row. Without them the comparisons below could pass on empty dumps.
    ASSERT_TRUE(prima.contains(QStringLiteral("Quota su marciapiede")));
    ASSERT_TRUE(prima.contains(QStringLiteral("123.456")));

    const QString taf =
        RigaTaf(QStringLiteral("B001"), QStringLiteral("    1  "), QStringLiteral("    2"));
    // Returns a copy of the good line with the text written over it from a column counted from 1.
    // It replaces as many characters as the text has, so a test value must fill its field with
    // blanks or the old characters show beside it.
    const auto cambiaTaf = [&taf](int colonna, const QString& testo) {
        return QString(taf).replace(colonna - 1, testo.size(), testo);
    };
    const QString dis =
        RigaDis(QStringLiteral("C001"), QStringLiteral("  1"), QStringLiteral("C001"),
                QStringLiteral("  2"), QStringLiteral("    10.000"));
    // The same for distance lines: cambiaDis(33, "9E9") overwrites columns 33 to 35, the whole of
    // PF2.
    const auto cambiaDis = [&dis](int colonna, const QString& testo) {
        return QString(dis).replace(colonna - 1, testo.size(), testo);
    };
    // Each case spoils one field of a good line, and motivo is the message text after "riga 2: ".
    // Short text can stand for a large number: 1E9 fits the seven sheet columns, but written out
    // it is 1000000000, ten characters, and is refused for its length. 9E10 in the point columns
    // is refused for its range instead.
    const struct {
        TipoCatasto tipo;
        QString riga;
        const char* motivo;
    } casi[] = {
        {TipoCatasto::PFCatasto, cambiaTaf(1, QStringLiteral("    ")),
         "le colonne 1-4 devono contenere il codice del comune: \"    \""},
        {TipoCatasto::PFCatasto, cambiaTaf(6, QStringLiteral("       ")),
         "le colonne 6-12 (Foglio) non contengono un numero: \"\""},
        {TipoCatasto::PFCatasto, cambiaTaf(6, QStringLiteral("  ABC  ")),
         "le colonne 6-12 (Foglio) non contengono un numero: \"ABC\""},
        {TipoCatasto::PFCatasto, cambiaTaf(13, QStringLiteral("  -  ")),
         "le colonne 13-17 (Punto) non contengono un numero: \"-\""},
        {TipoCatasto::PFCatasto, cambiaTaf(6, QStringLiteral("  1E9  ")),
         "le colonne 6-12 (Foglio) contengono 1E9, che per esteso (1000000000) supera i 7 "
         "caratteri del campo"},
        {TipoCatasto::PFCatasto, cambiaTaf(13, QStringLiteral(" 9E10")),
         "le colonne 13-17 (Punto) contengono 9E10, fuori dai limiti del campo (da -2147483648 "
         "a 2147483647)"},
        {TipoCatasto::PFCatasto, cambiaTaf(131, QStringLiteral("40000")),
         "le colonne 131-135 (Num 1) contengono 40000, fuori dai limiti del campo (da -32768 a "
         "32767)"},
        {TipoCatasto::PFCatasto, cambiaTaf(136, QStringLiteral("-1E10 ")),
         "le colonne 136-141 (Num 2) contengono -1E10, fuori dai limiti del campo (da "
         "-2147483648 a 2147483647)"},
        {TipoCatasto::Misurate, cambiaDis(33, QStringLiteral("9E9")),
         "le colonne 33-35 (PF2) contengono 9E9, fuori dai limiti del campo (da -32768 a 32767)"},
        {TipoCatasto::Misurate, cambiaDis(53, QStringLiteral(" 1E999    ")),
         "le colonne 53-62 (Distanza) contengono 1E999, un numero troppo grande per essere "
         "registrato"},
    };
    int n = 0;
    for (const auto& caso : casi) {
        // The checks run inside Importa, where a failure would name the helper's line; the trace
        // adds which case was running.
        SCOPED_TRACE(caso.motivo);
        const bool catalogo = caso.tipo == TipoCatasto::PFCatasto;
        const QString file =
            ScriviFile(QStringLiteral("rifiutato%1.%2").arg(++n).arg(catalogo ? "taf" : "dis"),
                       {catalogo ? taf : dis, caso.riga});
        Importa(
            caso.tipo, {file},
            {QStringLiteral("File %1, riga 2: %2\r\n").arg(file, QString::fromUtf8(caso.motivo)) +
             QString::fromUtf8(TestoArchivioInvariato)});
        // Compared with the same dump after every case, so a row left behind by one case is caught
        // there and cannot hide in the next.
        EXPECT_EQ(Tabelle(), prima);
    }
}

// An empty file, or one of blank lines only, is named and nothing is imported: an empty
// distance file would otherwise empty the table.
TEST_F(ImportaCatastoTest, AFileWithNoLineIsNamedAndNothingChanges) {
    // The row that an empty distance file must not wipe out.
    Importa(
        TipoCatasto::Misurate,
        {ScriviFile(QStringLiteral("m.dis"),
                    {RigaDis(QStringLiteral("A001"), QStringLiteral(" 34"), QStringLiteral("A001"),
                             QStringLiteral(" 35"), QStringLiteral("   123.456"))})});
    const QString prima = Tabelle();
    const QString buono = ScriviFile(
        QStringLiteral("buono.taf"),
        {RigaTaf(QStringLiteral("A001"), QStringLiteral("   12  "), QStringLiteral("   34"))});
    // One case of a file without content: an empty list writes a file of no bytes, while the list
    // of "" and "   " writes two line ends and three blanks. Both must count as having no line.
    struct Caso {
        TipoCatasto tipo;
        const char* nome;
        QStringList righe;
    } casi[] = {
        {TipoCatasto::PFCatasto, "vuoto.taf", {}},
        {TipoCatasto::PFCatasto, "bianchi.taf", {"", "   "}},
        {TipoCatasto::Misurate, "vuoto.dis", {}},
    };
    for (const Caso& c : casi) {
        const QString vuoto = ScriviFile(QString::fromLatin1(c.nome), c.righe);
        // In the catalogue cases a good file goes first, so the empty one has to stop the whole
        // import. Its point is not in the dump taken before, and would show if it had been stored.
        const QStringList files =
            c.tipo == TipoCatasto::PFCatasto ? QStringList{buono, vuoto} : QStringList{vuoto};
        Importa(
            c.tipo, files,
            {QStringLiteral("Il file %1 non contiene alcuna riga da importare.\r\n").arg(vuoto) +
             QString::fromUtf8(TestoArchivioInvariato)});
        EXPECT_EQ(Tabelle(), prima) << c.nome;
    }
}

// The old Z999 row must go, yet the rows of both new files must stay. Emptying the table for each
// file would leave just the row of the second.
TEST_F(ImportaCatastoTest, MeasuredDistancesReplaceTheTableOnceForAllFiles) {
    Importa(
        TipoCatasto::Misurate,
        {ScriviFile(QStringLiteral("vecchio.dis"),
                    {RigaDis(QStringLiteral("Z999"), QStringLiteral("  1"), QStringLiteral("Z999"),
                             QStringLiteral("  2"), QStringLiteral("     1.000"))})});
    // The empty line at the end is not a distance, so the status below counts 2 and not 3.
    const QString primo =
        ScriviFile(QStringLiteral("primo.dis"),
                   {RigaDis(QStringLiteral("A001"), QStringLiteral(" 34"), QStringLiteral("A001"),
                            QStringLiteral(" 35"), QStringLiteral("   123.456")),
                    QString()});
    const QString secondo =
        ScriviFile(QStringLiteral("cartella con spazi/secondo file.dis"),
                   {RigaDis(QStringLiteral("B002"), QStringLiteral("  7"), QStringLiteral("B002"),
                            QStringLiteral("  8"), QStringLiteral("  1E2     "))});
    Importa(TipoCatasto::Misurate, {primo, secondo});
    EXPECT_EQ(ultimoStato, QStringLiteral("2 distanze misurate importate da 2 file"));
    // No ORDER BY: the rows are expected in the order of the files. The distance written as "  1E2
    // " is stored as the number 100.0.
    EXPECT_EQ(Sql(QStringLiteral("SELECT quote(Comune1), quote(Sezione2), Foglio1, PF1, PF2, "
                                 "quote(Prot_uff), Distanza, Scarto FROM Misurate")),
              QStringLiteral("'A001'|' '|12|34|35|'2005/123456    '|123.456|0.012\n"
                             "'B002'|' '|12|7|8|'2005/123456    '|100.0|0.012\n"));
}

TEST_F(ImportaCatastoTest, ACancelledChooserChangesNothing) {
    Importa(
        TipoCatasto::Misurate,
        {ScriviFile(QStringLiteral("m.dis"),
                    {RigaDis(QStringLiteral("A001"), QStringLiteral(" 34"), QStringLiteral("A001"),
                             QStringLiteral(" 35"), QStringLiteral("   123.456"))})});
    // The command is called directly because Importa expects a final status, and a cancelled
    // choice must set none. An empty list of files is how the scripted user cancels.
    InterazioneScritta interazione;
    interazione.attendiFiles({});
    ImportaCatasto(TipoCatasto::Misurate, archivio, QString(), interazione, avanzamento);
    EXPECT_EQ(interazione.errori(), QStringList());
    EXPECT_TRUE(interazione.stati().isEmpty());
    EXPECT_EQ(Sql(QStringLiteral("SELECT count(*) FROM Misurate")), "1\n");
}

// The point number fills its five columns, so the 3000 lines have 3000 different keys and no line
// replaces another. The file is long enough for the import to signal many times.
TEST_F(ImportaCatastoTest, AStopFromTheProgressUndoesTheImport) {
    QStringList righe;
    for (int i = 1; i <= 3000; ++i)
        righe.append(RigaTaf(QStringLiteral("A001"), QStringLiteral("   12  "),
                             QString::number(i).rightJustified(5)));
    const QString taf = ScriviFile(QStringLiteral("grande.taf"), righe);
    avanzamento.fermaDopo = 8; // well into the writing: the check signals about 7 times
    // The stop is reported to the user like a refusal, with the same assurance that the archive is
    // unchanged.
    Importa(TipoCatasto::PFCatasto, {taf},
            {QString::fromUtf8(TestoImportazioneAnnullata) + QStringLiteral(" ") +
             QString::fromUtf8(TestoArchivioInvariato)});
    EXPECT_EQ(Sql(QStringLiteral("SELECT count(*) FROM PF_Catasto")), "0\n");
    // The bar grew with the bytes read, both readings of the file counted.
    ASSERT_GE(avanzamento.valori.size(), 9u);
    // Equal neighbours are allowed, but a step back is not: the second reading must continue from
    // where the first one left the bar. Above 50 the stop fell in the second reading, the one that
    // writes, and below 100 the import had not finished.
    EXPECT_TRUE(std::is_sorted(avanzamento.valori.begin(), avanzamento.valori.end()));
    EXPECT_GT(avanzamento.valori.back(), 50);
    EXPECT_LT(avanzamento.valori.back(), 100);
}

TEST_F(ImportaCatastoTest, AMissingFileIsTheErrorBoxAndNothingIsWritten) {
    const QString manca = cartella.file(QStringLiteral("manca.taf"));
    // Called without Importa, since this test needs the interaction object itself to count the
    // beeps.
    InterazioneScritta interazione;
    interazione.attendiFiles({manca});
    // The box has three parts: the error text with the path as it was passed, the line saying the
    // archive is unchanged, and the error number 53.
    interazione.attendiMessaggio(QStringLiteral("The following Error occurred:\r\n\r\nFile non "
                                                "trovato: %1\r\n%2\r\nNumber: 53")
                                     .arg(manca, QString::fromUtf8(TestoArchivioInvariato)));
    ImportaCatasto(TipoCatasto::PFCatasto, archivio, QString(), interazione, avanzamento);
    EXPECT_EQ(interazione.errori(), QStringList());
    EXPECT_EQ(interazione.contaBeep(), 1);
}

} // namespace
} // namespace gravo
