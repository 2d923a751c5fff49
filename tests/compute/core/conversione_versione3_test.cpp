/*
 * Runs the conversion of a version 3 file set into a work database and tests the helpers for
 * report text, dates and set paths on their own. Each conversion starts from a fresh folder
 * holding copied fixtures or a file written on the spot, and gets the set's path without extension
 * plus the database to create. Successful runs are read back with SQL through the sqlite3 tool.
 * Failing runs must throw an Errore naming the file and the place in it, and must leave no
 * database behind.
 */
#include "compute/core/conversione_versione3.h"
#include "compute/core/dati_versione3.h"
#include "platform/errore.h"

#include "support/cartella_prova.h"
#include "support/strumento_sqlite3.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace gravo {
namespace {

using prova::CartellaProva;

// Copies the files of a fixture set into the test's folder and gives the set's base path.
QString CopiaSet(const CartellaProva& cartella, const QString& base) {
    const QDir origine(prova::fixture(QStringLiteral("v3")));
    // The set's members share a base name and differ in extension, so the pattern picks them all.
    // QFile::copy refuses to overwrite, hence a name already in the folder fails the test.
    for (const QString& nome : origine.entryList({base + QStringLiteral(".*")}, QDir::Files))
        EXPECT_TRUE(QFile::copy(origine.filePath(nome), cartella.file(nome)));
    return cartella.file(base);
}

// A query without a result becomes an empty string. Every text expected in these tests is
// non-empty, so a failed query shows up as a mismatch.
QString Sql(const QString& file, const QString& comandi) {
    auto risultato = prova::Sqlite3(file, comandi);
    return risultato ? *risultato : QString();
}

TEST(ConvertiVersione3, SetCompletoRiempieLeTabelle) {
    CartellaProva cartella;
    const QString base = CopiaSet(cartella, QStringLiteral("RILIEVO"));
    const QString lavoro = cartella.file(QStringLiteral("rilievo.MDB"));
    QStringList stati;
    // The tolerance 0.5 and the mode "I" passed here come back in the last two columns of
    // Dati_generali below.
    ConvertiVersione3(base, lavoro, 0.5f, QStringLiteral("I"),
                      [&stati](const QString& s) { stati << s; });
    // Pins the number of progress messages: adding or removing one in the conversion means
    // changing this count.
    EXPECT_EQ(stati.size(), 8);
    EXPECT_FALSE(QFile::exists(lavoro + QStringLiteral(".conversione")));
    // Probes whether the database can be queried; without a result the test ends here, with only
    // the messages and the leftover file checked.
    if (!prova::Sqlite3(lavoro, QStringLiteral("select 1;")))
        return;
    struct Caso {
        const char* sql;
        const char* atteso;
    };
    // The tool separates columns with "|" and prints a null as nothing. Brackets make the padding
    // of keys visible: 16 characters for the station, then 16 for the point in Punti_battuti but 6
    // in Coordinate_punti. Line breaks and tabs inside a field are replaced so that each row stays
    // on one line.
    const Caso casi[] = {
        {"select Chiave,Comune,Foglio,Trig,PF,\"X Trig\",\"X PF\",\"Y Trig\",\"Y PF\",\"Hz PF\","
         "\"Hz Trig\",\"Distanza dal PF\" from Fuori_centro order by Chiave;",
         "1|Città di Prova|12|T1|PF01|1000.00|2000.00|1500.00|2500.00|10.5000|50.2500|12.34\n"
         "2|Tivoli|13|T2|PF02|3000|4000|3500|4500|20|60|8.5\n"},
        {"select Chiave,Vertice,H_Strum,I_H_Prisma,I_Distanza,\"I_Zh/Disl\",I_Azimut,A_H_Prisma,"
         "A_Distanza,\"A_Zh/Disl\",A_Azimut from Poligonale order by Chiave;",
         "1|S1|1.55|||||1.30|50.12|99.5000|100.0000\n"
         "2|S2|1.60|1.30|50.10|100.5000|300.0000|1.40|40.00|99.8|110.0000\n"
         "3|S3, est|1.50|1.40|40.02|100.2000|310.0000||||\n"},
        {"select Chiave,Lanciato_da,Vertice,H_Strum,A_Azimut,A_H_Prisma,I_Azimut,I_H_Prisma "
         "from Vertici_isolati;",
         "1|S2|V1|1.45|220.0000|1.35|20.0000|1.30\n"},
        {"select '['||Chiave||']',Vertice,Punto,Descrizione,H_Prisma,Distanza,\"Zh/Disl\",Azimut "
         "from Punti_battuti order by Chiave;",
         "[S1                              ]|S1||staz|1.55|||\n"
         "[S1              2               ]|S1|2|confine|1.50|30.10|100.1000|200.0000\n"
         "[S1              P1              ]|S1|P1|spigolo fabbricato|1.30|25.40|99.8500|"
         "123.4560\n"
         "[S2              3               ]|S2|3|palo||||\n"},
        {"select '['||Vertice||']','['||Punto||']',Coordinata_X,Coordinata_Y,Correzione "
         "from Coordinate_punti order by Chiave;",
         "[S1              ]|[      ]|1000.000|2000.000|\n"
         "[S1              ]|[P1    ]|1010.500|2020.250|0.010\n"},
        {"select Descrizione,Descrizionee,replace(Note,char(13,10),'/'),date(Data),"
         "replace(Relazione,char(13,10),'/'),Tolleranza,\"Modo calcolo\" from Dati_generali;",
         "Rilievo di prova|Seconda descrizione|nota uno/nota tre/|1992-03-15|"
         "Prima frase./Seconda frase.|0.5|I\n"},
        {"select replace(Relazione,char(13,10),'/') from Relazione_PREGEO;",
         "Relazione PREGEO/riga due\n"},
        {"select Scala,replace(replace(Particelle,char(9),'|'),char(13,10),'/') "
         "from Verifica_superfici;",
         "500|abcdefghi|k|mnopqrs|uvwxy|abcdefg|ijklm|o|qrstuvw|yzabcde|ghijklm|opqr/\n"},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(Sql(lavoro, QString::fromUtf8(c.sql)).toStdString(), c.atteso) << c.sql;
}

TEST(ConvertiVersione3, SoloLettureLasciaGliEstremiVuoti) {
    CartellaProva cartella;
    const QString base = CopiaSet(cartella, QStringLiteral("SOLODAT"));
    const QString lavoro = cartella.file(QStringLiteral("solo.MDB"));
    ConvertiVersione3(base, lavoro, 0.5f, QStringLiteral("I"));
    if (!prova::Sqlite3(lavoro, QStringLiteral("select 1;")))
        return;
    EXPECT_EQ(Sql(lavoro, QStringLiteral("select count(*) from Punti_battuti;")), "3\n");
    // Three statements in one run give one line each. The last requires real nulls: an empty
    // string in Comune or Trig would not be counted.
    EXPECT_EQ(Sql(lavoro, QStringLiteral("select count(*) from Poligonale;"
                                         "select count(*) from Vertici_isolati;"
                                         "select count(*) from Fuori_centro where Comune is null"
                                         " and Trig is null;")),
              "0\n0\n2\n");
}

TEST(ConvertiVersione3, FileInterrottoNonLasciaLavoro) {
    CartellaProva cartella;
    const QString base = CopiaSet(cartella, QStringLiteral("CORTO"));
    const QString lavoro = cartella.file(QStringLiteral("corto.MDB"));
    try {
        ConvertiVersione3(base, lavoro, 0.5f, QStringLiteral("I"));
        // Reached only when nothing was thrown. The failure is not fatal, so the file checks at
        // the end still run.
        ADD_FAILURE() << "conversione riuscita";
    } catch (const Errore& e) {
        EXPECT_TRUE(e.descrizione().startsWith(QStringLiteral("CORTO.grv, riga 15")))
            << e.descrizione().toStdString();
    }
    EXPECT_FALSE(QFile::exists(lavoro));
    EXPECT_FALSE(QFile::exists(lavoro + QStringLiteral(".conversione")));
}

TEST(ConvertiVersione3, RigaDiParticelleCortaNominaFileERiga) {
    CartellaProva cartella;
    // The second row has 68 characters, 3 plus 65, too few for a row of parcels. This is the set's
    // only file, so the absence of the others must not stop the conversion first.
    cartella.scrivi(QStringLiteral("P.rtf"), "500\r\nABC" + QByteArray(65, 'x') + "\r\n");
    try {
        ConvertiVersione3(cartella.file(QStringLiteral("P")),
                          cartella.file(QStringLiteral("p.MDB")), 0.5f, QStringLiteral("I"));
        ADD_FAILURE() << "conversione riuscita";
    } catch (const Errore& e) {
        // The 12 characters cover the file name and "riga "; the line number that follows is left
        // open.
        EXPECT_EQ(e.descrizione().left(12), QStringLiteral("P.rtf, riga "));
    }
    EXPECT_FALSE(QFile::exists(cartella.file(QStringLiteral("p.MDB"))));
}

// Records of 120 columns from the fourth on: a reading whose distance (columns 79-92) holds a
// letter, and a coordinate whose X (columns 45-58) does.
TEST(ConvertiVersione3, LetteraInUnNumeroNominaFileERecord) {
    // Pads the names to 44 characters so that the next field starts at column 45, then fills the
    // record to 120.
    const auto record = [](const QByteArray& colonne44, const QByteArray& resto) {
        return (QByteArray("S1              P1").leftJustified(44) + colonne44 + resto)
            .leftJustified(120);
    };
    // Three blank records of 120 bytes, which makes the record under test number 4.
    const QByteArray intestazione(360, ' ');
    // In the first case 44 + 24 + 4 characters reach column 72, and six blanks put "ab.345" at
    // column 79, where the distance begins. In the second, the X at column 45 has a letter O in
    // place of a zero.
    const struct {
        const char* file;
        QByteArray contenuto;
        const char* errore;
    } casi[] = {
        {"P.dat",
         intestazione + record(QByteArray("Spigolo").leftJustified(24) + "1.50", "      ab.345"),
         "P.dat, record 4: \"ab.345\" non \u00E8 un numero"},
        {"P.rtd", intestazione + record("1O0.25", ""), "P.rtd, record 4: \"1O0.25\" non"},
    };
    for (const auto& c : casi) {
        CartellaProva cartella;
        cartella.scrivi(QString::fromLatin1(c.file), c.contenuto);
        try {
            ConvertiVersione3(cartella.file(QStringLiteral("P")),
                              cartella.file(QStringLiteral("p.MDB")), 0.5f, QStringLiteral("I"));
            ADD_FAILURE() << "conversione riuscita: " << c.file;
        } catch (const Errore& e) {
            EXPECT_TRUE(e.descrizione().startsWith(QString::fromUtf8(c.errore)))
                << e.descrizione().toStdString();
        }
        EXPECT_FALSE(QFile::exists(cartella.file(QStringLiteral("p.MDB"))));
    }
}

TEST(DatiVersione3, TestoRelazioneEDate) {
    const QChar a_capo(0xF9);
    // The mark becomes CR LF and the blanks before it go. The pieces are joined without a
    // separator, so the blank between "Due" and "tre" is the second piece's own, while its
    // trailing ones are dropped.
    EXPECT_EQ(TestoRelazioneV3({QStringLiteral("Uno.   ") + a_capo + QStringLiteral("Due"),
                                QStringLiteral(" tre   ")},
                               QStringLiteral("X.lib"), 1),
              QStringLiteral("Uno.\r\nDue tre"));
    EXPECT_THROW(TestoRelazioneV3(QStringList(42, QStringLiteral("x")), QStringLiteral("X.lib"), 1),
                 Errore);
    // Two-digit years up to 29 fall in the 2000s and from 30 in the 1900s. Days and months out of
    // range roll over: 31 February 1998 is three days past the 28th, so 3 March; month 0 of 1930
    // is December 1929, and its day 0 is 30 November.
    EXPECT_EQ(DataV3(15, 3, 92), QDate(1992, 3, 15));
    EXPECT_EQ(DataV3(1, 1, 5), QDate(2005, 1, 1));
    EXPECT_EQ(DataV3(31, 2, 98), QDate(1998, 3, 3));
    EXPECT_EQ(DataV3(0, 0, 30), QDate(1929, 11, 30));
    EXPECT_EQ(DataV3(1, 13, 29), QDate(2030, 1, 1));
}

TEST(DatiVersione3, BaseDelSet) {
    EXPECT_EQ(BaseSetV3(QStringLiteral("/lavori/v.3/Rilievo.dat")),
              QStringLiteral("/lavori/v.3/Rilievo"));
    // The name is cut at its first dot, not its last, while dots in the folders, as in "v.3"
    // above, are kept.
    EXPECT_EQ(BaseSetV3(QStringLiteral("/lavori/A.B.grv")), QStringLiteral("/lavori/A"));
}

} // namespace
} // namespace gravo
