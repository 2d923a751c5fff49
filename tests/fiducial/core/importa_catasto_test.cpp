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
    void Inizia() override { ++inizi; }
    bool Segnala(int percento) override {
        valori.push_back(percento);
        return fermaDopo < 0 || static_cast<int>(valori.size()) <= fermaDopo;
    }
    void Termina() override { ++fini; }

    int inizi = 0;
    int fini = 0;
    int fermaDopo = -1;
    std::vector<int> valori;
};

class ImportaCatastoTest : public ::testing::Test {
protected:
    // A file of the office: Windows-1252, CR LF after every line.
    QString ScriviFile(const QString& nome, const QStringList& righe) {
        QByteArray byte;
        for (const QString& riga : righe)
            byte += A1252(riga) + "\r\n";
        QDir().mkpath(QFileInfo(cartella.file(nome)).absolutePath());
        cartella.scrivi(nome, byte);
        return QDir::toNativeSeparators(cartella.file(nome));
    }

    // Runs the command on `files` and expects the messages in order.
    void Importa(TipoCatasto tipo, const QStringList& files, const QStringList& messaggi = {}) {
        InterazioneScritta interazione;
        interazione.attendiFiles(files);
        for (const QString& messaggio : messaggi)
            interazione.attendiMessaggio(messaggio);
        ImportaCatasto(tipo, archivio, cartella.percorso(), interazione, avanzamento);
        EXPECT_EQ(interazione.errori(), QStringList());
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
        ultimoStato = interazione.ultimoStato();
        ASSERT_EQ(interazione.richiesteFile().size(), 1);
        const RichiestaFile& richiesta = interazione.richiesteFile().front();
        EXPECT_EQ(richiesta.titolo, QString::fromUtf8(TitoloSceltaCatasto));
        EXPECT_EQ(richiesta.cartella, cartella.percorso());
        EXPECT_EQ(
            richiesta.filtro,
            QString::fromUtf8(tipo == TipoCatasto::PFCatasto ? FiltroPFCatasto : FiltroMisurate));
        EXPECT_EQ(avanzamento.inizi, avanzamento.fini);
    }

    QString Sql(const QString& comandi) {
        return prova::Sqlite3(percorsoArchivio, comandi).value_or(QString());
    }

    // Both tables as sqlite3 writes them out, for a before-and-after comparison.
    QString Tabelle() { return Sql(QStringLiteral(".dump PF_Catasto Misurate")); }

    prova::CartellaProva cartella;
    const QString percorsoArchivio = cartella.file(QStringLiteral("GRAVO.MDB"));
    db::Database archivio = [this] {
        CreaArchivio(percorsoArchivio);
        return db::OpenDatabase(percorsoArchivio);
    }();
    AvanzamentoProva avanzamento;
    QString ultimoStato; // the status text the last import ended with
};

TEST_F(ImportaCatastoTest, CatalogueRowsWithTheirKeysAndFields) {
    const QString taf = ScriviFile(
        QStringLiteral("catasto A.taf"),
        {RigaTaf(QStringLiteral("a001"), QStringLiteral("0012   "), QStringLiteral("00034"),
                 QStringLiteral("Spigolo à nord")),
         QString(),
         RigaTaf(QStringLiteral("A001"), QStringLiteral("     12"), QStringLiteral("   35")),
         QStringLiteral("   ")});
    Importa(TipoCatasto::PFCatasto, {taf});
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

TEST_F(ImportaCatastoTest, AKeyTakenAgainReplacesEveryFieldOfItsRow) {
    const QString primo = ScriviFile(
        QStringLiteral("primo.taf"),
        {RigaTaf(QStringLiteral("A001"), QStringLiteral("   12  "), QStringLiteral("   34"))});
    Importa(TipoCatasto::PFCatasto, {primo});
    EXPECT_EQ(ultimoStato, QStringLiteral("1 punto fiduciale importato da 1 file"));
    // Within one file the later line wins; blank columns empty the fields they feed.
    QString vuota = RigaTaf(QStringLiteral("A001"), QStringLiteral("   12  "),
                            QStringLiteral("   34"), QStringLiteral("Nuova"));
    vuota.replace(126, 125, QString(125, u' '));
    vuota.replace(18, 11, QString(11, u' '));
    const QString secondo =
        ScriviFile(QStringLiteral("secondo.taf"),
                   {RigaTaf(QStringLiteral("A001"), QStringLiteral("   12  "),
                            QStringLiteral("   34"), QStringLiteral("Intermedia")),
                    vuota});
    Importa(TipoCatasto::PFCatasto, {secondo});
    EXPECT_EQ(Sql(QStringLiteral("SELECT count(*), Descrizione, quote(Sigla), \"Num 1\", "
                                 "quote(Data), quote(Quota) FROM PF_Catasto")),
              QStringLiteral("1|Nuova|''|0|'  /  /  '|''\n"));
}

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
    cattiva.replace(130, 5, QStringLiteral("99999"));
    const QString buono =
        ScriviFile(QStringLiteral("buono.taf"),
                   {RigaTaf(QStringLiteral("A001"), QStringLiteral("   12  "),
                            QStringLiteral("   34"), QStringLiteral("Cambiata"))});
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
                            QStringLiteral("  2"), QStringLiteral("    1O.000"))});
    Importa(TipoCatasto::Misurate, {misure},
            {QStringLiteral("File %1, riga 2: le colonne 53-62 (Distanza) non contengono un "
                            "numero: \"1O.000\"\r\n")
                 .arg(misure) +
             QString::fromUtf8(TestoArchivioInvariato)});
    EXPECT_EQ(Tabelle(), prima);
}

// A catalogue line cut short after its coordinates, at a field's end or inside one, is refused
// naming its file and line: the stored point keeps its date, notes and elevation, and its Num 2
// is not cut from 123456 to 12345. A distance line cut inside its deviation likewise.
TEST_F(ImportaCatastoTest, ACutLineIsRefusedAndTheArchiveKept) {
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
    ASSERT_TRUE(prima.contains(QStringLiteral("Quota su marciapiede")));
    for (const int lunghezza : {126, 140, 149, 165, 250}) {
        const QString taf = ScriviFile(
            QStringLiteral("tagliato%1.taf").arg(lunghezza),
            {RigaTaf(QStringLiteral("B001"), QStringLiteral("    1  "), QStringLiteral("    1")),
             RigaTaf(QStringLiteral("A001"), QStringLiteral("   12  "), QStringLiteral("   34"),
                     QStringLiteral("Cambiata"))
                 .left(lunghezza)});
        Importa(TipoCatasto::PFCatasto, {taf},
                {QStringLiteral("File %1, riga 2: la riga ha %2 caratteri: una riga del catalogo "
                                "dei punti fiduciali arriva alla colonna 251 (la quota)\r\n")
                     .arg(taf)
                     .arg(lunghezza) +
                 QString::fromUtf8(TestoArchivioInvariato)});
        EXPECT_EQ(Tabelle(), prima) << lunghezza;
    }
    const QString dis =
        ScriviFile(QStringLiteral("tagliato.dis"),
                   {RigaDis(QStringLiteral("C001"), QStringLiteral("  1"), QStringLiteral("C001"),
                            QStringLiteral("  2"), QStringLiteral("    10.000"))
                        .left(70)});
    Importa(TipoCatasto::Misurate, {dis},
            {QStringLiteral("File %1, riga 1: la riga ha 70 caratteri: una riga di distanze "
                            "misurate arriva alla colonna 75 (lo scarto)\r\n")
                 .arg(dis) +
             QString::fromUtf8(TestoArchivioInvariato)});
    EXPECT_EQ(Tabelle(), prima);
}

TEST_F(ImportaCatastoTest, AMeasuredDistanceFileChosenAsCatalogueIsRefusedAtLineOne) {
    const QString dis =
        ScriviFile(QStringLiteral("misure.dis"),
                   {RigaDis(QStringLiteral("A001"), QStringLiteral(" 34"), QStringLiteral("A001"),
                            QStringLiteral(" 35"), QStringLiteral("   123.456"))});
    Importa(TipoCatasto::PFCatasto, {dis},
            {QStringLiteral("File %1, riga 1: la riga ha 75 caratteri: una riga del catalogo "
                            "dei punti fiduciali arriva alla colonna 251 (la quota)\r\n")
                 .arg(dis) +
             QString::fromUtf8(TestoArchivioInvariato)});
    EXPECT_EQ(Sql(QStringLiteral("SELECT count(*) FROM PF_Catasto")), "0\n");
}

// An empty file, or one of blank lines only, is named and nothing is imported: an empty
// distance file would otherwise empty the table.
TEST_F(ImportaCatastoTest, AFileWithNoLineIsNamedAndNothingChanges) {
    Importa(
        TipoCatasto::Misurate,
        {ScriviFile(QStringLiteral("m.dis"),
                    {RigaDis(QStringLiteral("A001"), QStringLiteral(" 34"), QStringLiteral("A001"),
                             QStringLiteral(" 35"), QStringLiteral("   123.456"))})});
    const QString prima = Tabelle();
    const QString buono = ScriviFile(
        QStringLiteral("buono.taf"),
        {RigaTaf(QStringLiteral("A001"), QStringLiteral("   12  "), QStringLiteral("   34"))});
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
        const QStringList files =
            c.tipo == TipoCatasto::PFCatasto ? QStringList{buono, vuoto} : QStringList{vuoto};
        Importa(
            c.tipo, files,
            {QStringLiteral("Il file %1 non contiene alcuna riga da importare.\r\n").arg(vuoto) +
             QString::fromUtf8(TestoArchivioInvariato)});
        EXPECT_EQ(Tabelle(), prima) << c.nome;
    }
}

TEST_F(ImportaCatastoTest, MeasuredDistancesReplaceTheTableOnceForAllFiles) {
    Importa(
        TipoCatasto::Misurate,
        {ScriviFile(QStringLiteral("vecchio.dis"),
                    {RigaDis(QStringLiteral("Z999"), QStringLiteral("  1"), QStringLiteral("Z999"),
                             QStringLiteral("  2"), QStringLiteral("     1.000"))})});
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
    InterazioneScritta interazione;
    interazione.attendiFiles({});
    ImportaCatasto(TipoCatasto::Misurate, archivio, QString(), interazione, avanzamento);
    EXPECT_EQ(interazione.errori(), QStringList());
    EXPECT_TRUE(interazione.stati().isEmpty());
    EXPECT_EQ(Sql(QStringLiteral("SELECT count(*) FROM Misurate")), "1\n");
}

TEST_F(ImportaCatastoTest, AStopFromTheProgressUndoesTheImport) {
    QStringList righe;
    for (int i = 1; i <= 3000; ++i)
        righe.append(RigaTaf(QStringLiteral("A001"), QStringLiteral("   12  "),
                             QString::number(i).rightJustified(5)));
    const QString taf = ScriviFile(QStringLiteral("grande.taf"), righe);
    avanzamento.fermaDopo = 8; // well into the writing: the check signals about 7 times
    Importa(TipoCatasto::PFCatasto, {taf},
            {QString::fromUtf8(TestoImportazioneAnnullata) + QStringLiteral(" ") +
             QString::fromUtf8(TestoArchivioInvariato)});
    EXPECT_EQ(Sql(QStringLiteral("SELECT count(*) FROM PF_Catasto")), "0\n");
    // The bar grew with the bytes read, both readings of the file counted.
    ASSERT_GE(avanzamento.valori.size(), 9u);
    EXPECT_TRUE(std::is_sorted(avanzamento.valori.begin(), avanzamento.valori.end()));
    EXPECT_GT(avanzamento.valori.back(), 50);
    EXPECT_LT(avanzamento.valori.back(), 100);
}

TEST_F(ImportaCatastoTest, AMissingFileIsTheErrorBoxAndNothingIsWritten) {
    const QString manca = cartella.file(QStringLiteral("manca.taf"));
    InterazioneScritta interazione;
    interazione.attendiFiles({manca});
    interazione.attendiMessaggio(QStringLiteral("The following Error occurred:\r\n\r\nFile non "
                                                "trovato: %1\r\n%2\r\nNumber: 53")
                                     .arg(manca, QString::fromUtf8(TestoArchivioInvariato)));
    ImportaCatasto(TipoCatasto::PFCatasto, archivio, QString(), interazione, avanzamento);
    EXPECT_EQ(interazione.errori(), QStringList());
    EXPECT_EQ(interazione.contaBeep(), 1);
}

} // namespace
} // namespace gravo
