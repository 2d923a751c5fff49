// The import command over a job database: file choice, question, busy state, one transaction,
// and the messages at its end.
#include "transfer/core/leggi_registratore.h"

#include "app/core/messaggio_stato.h"
#include "app/core/mostra_errore.h"
#include "lettura_prova.h"
#include "platform/interazione/interazione_scritta.h"
#include "support/lavoro_prova.h"
#include "support/strumento_sqlite3.h"
#include "tabella_punti_memoria.h"
#include "transfer/core/errori_importazione.h"
#include "transfer/core/importa_letture_pregeo.h"

#include <QDir>
#include <QProcess>
#include <gtest/gtest.h>

namespace gravo {
namespace {

using prova::LavoroProva;

using prova::FixtureTrasferimento;

// The first status text the command must show, put together from the command's own two texts so
// that a change of wording there does not have to be repeated here.
const QString StatoOccupato =
    QString::fromUtf8(TestoStatoRegistratore) + QString::fromUtf8(SuffissoAttesa);

// Chooses `percorso`, answers Yes, runs the command and checks the busy state around it; gives
// the status text it ended with.
QString Importa(LavoroProva& lavoro, int codice, const QString& percorso,
                const QStringList& messaggi = {}) {
    // The answers and the expected messages are queued before the call, because the command asks
    // for them while it runs: first the file, then the question, then the messages in the order of
    // `messaggi`.
    InterazioneScritta interazione;
    interazione.attendiFile(percorso);
    interazione.attendiDomanda(DomandaRegistratore(percorso, lavoro.stato.PercorsoLavoro), true);
    for (const QString& messaggio : messaggi)
        interazione.attendiMessaggio(messaggio);
    LeggiRegistratore(lavoro.stato, interazione, codice);
    EXPECT_EQ(interazione.errori(), QStringList());
    // Exactly two status texts are allowed, the busy one and the one the command ends with. A
    // third would mean a stray update, and a single one that the busy text was left standing or
    // not shown.
    EXPECT_EQ(interazione.stati().size(), 2);
    EXPECT_EQ(interazione.stati().value(0), StatoOccupato);
    // A queued message that did not appear stays pending, so this catches a missing notice where
    // the check on `errori` alone would not name it.
    EXPECT_EQ(interazione.attesePendenti(), 0);
    EXPECT_EQ(interazione.richiesteFile().size(), 1);
    // The function returns a value, so the ASSERT macros of gtest cannot be used in it; this test
    // keeps `front` away from an empty list after the failed expectation above.
    if (!interazione.richiesteFile().isEmpty()) {
        const RichiestaFile& richiesta = interazione.richiesteFile().front();
        EXPECT_EQ(richiesta.titolo, QString::fromUtf8(TitoloSceltaRegistratore));
        EXPECT_EQ(richiesta.filtro, Lettore(codice).filtro);
        EXPECT_EQ(richiesta.cartella, lavoro.stato.CartellaLavoro);
    }
    // With two texts recorded, the last is the one that replaced the busy text: the counts after a
    // successful import.
    return interazione.ultimoStato();
}

// The status after an import into an empty job, from the rows it holds: a station's own row
// has an empty point name, every other row is a reading.
QString ConteggiDalleRighe(const std::map<QString, RigaPuntiBattuti>& righe) {
    // Counts the rows with no point name, one for each station, since the station is part of the
    // key.
    int stazioni = 0;
    for (const auto& [chiave, riga] : righe)
        stazioni += riga.Punto.isEmpty() ? 1 : 0;
    // The subtraction is done on int, because size() is unsigned. The Leica fixture gives 6 rows,
    // 2 of them stations, so 4 readings.
    const int letture = static_cast<int>(righe.size()) - stazioni;
    // Only 1 takes the singular; zero takes the plural, as in "0 letture importate, 1 stazione".
    return QStringLiteral("%1 %2, %3 %4")
        .arg(letture)
        .arg(letture == 1 ? "lettura importata" : "letture importate")
        .arg(stazioni)
        .arg(stazioni == 1 ? "stazione" : "stazioni");
}

// Each file is read twice, once by its reader alone into a table in memory and once by the whole
// command into a job, and the two results must agree. The table of cases adds what that comparison
// cannot see: the literal filter and the number of rows.
TEST(LeggiRegistratore, EachCodeAddsTheFileToTheJobInBothModes) {
    const struct {
        int codice;
        const char* file;
        // Pairs of description and pattern divided by "|", with ";" between the patterns of one
        // pair. Code 3 has only the pair for all files; the others put their own format first.
        const char* filtro;
        std::size_t righe;
    } casi[] = {
        {1, "rilievo_fc2.scr", "Formato FC-2 o FC-2C (*.SCR)|*.scr|Tutti i file (*.*)|*.*", 4},
        {2, "listato.mmt", "Formato MEMOTOP (*.MMT;*.MM2)|*.mmt;*.mm2|Tutti i file (*.*)|*.*", 5},
        {4, "rilievo.pre", "Formato HP1000CX (*.PCP;*.PRE)|*.pcp;*.pre|Tutti i file (*.*)|*.*", 5},
        {5, "rilievo.gsi", "Formato Leica (*.WLD;*.GSI)|*.wld;*.gsi|Tutti i file (*.*)|*.*", 6},
        {6, "SDR001.sdr", "Formato SET4C (SDR*.*)|sdr*.*|Tutti i file (*.*)|*.*", 5},
        {10, "rilievo.scr", "Formato SCR (*.SCR)|*.scr|Tutti i file (*.*)|*.*", 7},
        {3, "rilievo_psion.txt", "Tutti i file (*.*)|*.*", 6},
        {7, "rilievo.trc", "Formato GeoNIK (*.TRC)|*.trc|Tutti i file (*.*)|*.*", 5},
        {8, "rilievo.500", "Formato NIKON DTM 520 (*.500)|*.500|Tutti i file (*.*)|*.*", 5},
        {9, "rilievo.geo", "Formato GEO (*.GEO)|*.geo|Tutti i file (*.*)|*.*", 5},
        {11, "rilievo.rec", "Formato Trimble Geotronics (*.REC)|*.rec|Tutti i file (*.*)|*.*", 5},
        {12, "rilievo.gt7", "Formato GTS-600 (*.GT7)|*.gt7|Tutti i file (*.*)|*.*", 7},
        {13, "rilievo.odb", "Formato Pentax serie R300 (*.ODB)|*.odb|Tutti i file (*.*)|*.*", 5},
    };
    for (const auto& caso : casi) {
        // Importa compares the filter of the file request with this same field, and would accept
        // any text the reader holds. The literal in the table is what pins the wording.
        EXPECT_EQ(Lettore(caso.codice).filtro, QString::fromUtf8(caso.filtro));
        for (const char* modo : {"I", "R"}) {
            SCOPED_TRACE(std::string(caso.file) + " " + modo);
            // A new job for each file and mode: in a shared one the second pass would meet the
            // keys of the first, and the row counts would no longer be those of a single import.
            LavoroProva lavoro(QString::fromLatin1(modo));
            const QString percorso = FixtureTrasferimento(caso.file);
            // The store's own tests check every value; here the rows must reach the job as
            // the store in memory makes them.
            const auto attese =
                prova::Leggi(Lettore(caso.codice).leggi, percorso, QString::fromLatin1(modo));
            // The notice is expected only when the reader counted readings it did not reduce. The
            // count comes from the reading in memory, so the table needs no column for it.
            const QStringList messaggi =
                attese.conteggi.nonRidotte > 0
                    ? QStringList{TestoLettureNonRidotte(attese.conteggi.nonRidotte)}
                    : QStringList{};
            const QString stato = Importa(lavoro, caso.codice, percorso, messaggi);
            // The fixed number guards the comparison below, which would also hold if the reader
            // gave no rows to either side.
            EXPECT_EQ(lavoro.Righe().size(), caso.righe);
            // The expected text is counted from the stored rows, so a status that counts lines
            // read instead of rows kept would fail here.
            EXPECT_EQ(stato, ConteggiDalleRighe(lavoro.Righe())) << "the status bar's counts";
            EXPECT_EQ(lavoro.Righe(), attese.tabella.Righe());
        }
    }
}

TEST(LeggiRegistratore, EveryCodeHasItsReader) {
    // Both ends are included, and the failing code is printed. A code added to the range is
    // checked here at once, but it reaches the test above only when a case is written for it.
    for (int codice = PrimoCodiceRegistratore; codice <= UltimoCodiceRegistratore; ++codice)
        EXPECT_TRUE(RegistratoreDisponibile(codice)) << codice;
}

// The star becomes part of the point name and so of the key, which lets both readings of P1 stand
// side by side under station S1. The Leica import repeated in the last test behaves otherwise:
// there the number of rows stays the same.
TEST(LeggiRegistratore, ASecondImportKeepsRepeatsUnderAStar) {
    LavoroProva lavoro(QStringLiteral("I"));
    Importa(lavoro, 10, FixtureTrasferimento("rilievo.scr"));
    Importa(lavoro, 10, FixtureTrasferimento("rilievo.scr"));
    const auto righe = lavoro.Righe();
    const QString chiave = ChiavePunto(QStringLiteral("S1"), QStringLiteral("*P1"));
    // An ASSERT, because `at` on the next line throws when the key is absent.
    ASSERT_EQ(righe.count(chiave), 1u);
    EXPECT_EQ(righe.at(chiave).Punto, QStringLiteral("*P1"));
    // The reading under the plain name must still be there with its distance, neither renamed nor
    // replaced by the repeat.
    EXPECT_EQ(righe.at(ChiavePunto(QStringLiteral("S1"), QStringLiteral("P1"))).Distanza,
              QStringLiteral("123.456"));
}

// Importa cannot serve here: it answers Yes and requires two status texts, while both of these
// runs must stop before the busy state.
TEST(LeggiRegistratore, CancelOrNoChangesNothing) {
    LavoroProva lavoro(QStringLiteral("I"));
    InterazioneScritta annulla;
    // An empty path stands for a cancelled choice. No question is queued, so the command must
    // return without asking one.
    annulla.attendiFile(QString());
    LeggiRegistratore(lavoro.stato, annulla, 5);
    EXPECT_EQ(annulla.errori(), QStringList());

    // A second scripted interaction, so that the records of the cancelled run do not mix with
    // those of the refused one.
    InterazioneScritta no;
    const QString percorso = FixtureTrasferimento("rilievo.gsi");
    no.attendiFile(percorso);
    no.attendiDomanda(DomandaRegistratore(percorso, lavoro.stato.PercorsoLavoro), false);
    LeggiRegistratore(lavoro.stato, no, 5);
    EXPECT_EQ(no.errori(), QStringList());
    // The busy text belongs after the Yes; a status shown here would mean the work had begun
    // before the answer.
    EXPECT_TRUE(no.stati().isEmpty());
    // One check covers both runs, as they share the job.
    EXPECT_TRUE(lavoro.Righe().empty());
}

// The file is named as it is in the question and in the notice of a file without readings:
// in another case it would be another file.
TEST(LeggiRegistratore, TheMessagesNameTheFileAsItIsAndTheFileIsReadByItsOwnName) {
    // The capital R in the file name is the point of the test: a path put into lower case on the
    // way would show in the texts and, where file names are case sensitive, would not be found on
    // disk.
    LavoroProva lavoro(QStringLiteral("I"));
    const QString percorso =
        prova::FileProva(lavoro.cartella, QStringLiteral("Rilievo.gsi"),
                         {QStringLiteral("110001+00000S01 84..10+00012345 88..10+00001600 ")});
    // The question carries the path as it was given, with its forward slash, whereas the error
    // boxes further down show it with native separators.
    EXPECT_TRUE(DomandaRegistratore(percorso, QStringLiteral("C:\\Lavori\\a.mdb"))
                    .endsWith(QStringLiteral("/Rilievo.gsi nel lavoro C:\\Lavori\\a.mdb?")));
    EXPECT_TRUE(TestoFileSenzaLetture(percorso, QStringLiteral("Leica"))
                    .startsWith(QStringLiteral("Nel file ") + percorso + QStringLiteral(" non")));
    // The single line holds a station and its height with no angles or distance, so it gives one
    // station row and no reading.
    EXPECT_EQ(Importa(lavoro, 5, percorso), "0 letture importate, 1 stazione");
    EXPECT_EQ(lavoro.Righe().size(), 1u);
}

// The readings table as the sqlite3 tool dumps it.
QString Dump(const QString& sqlite3, const QString& percorso) {
    // The tool is a process with its own connection, so the dump shows what is committed in the
    // file and not what the program's open connection may still hold. The read-only option keeps
    // the check from altering the job.
    QProcess processo;
    processo.start(sqlite3,
                   {QStringLiteral("-readonly"), percorso, QStringLiteral(".dump Punti_battuti")});
    EXPECT_TRUE(processo.waitForFinished(30000));
    return QString::fromUtf8(processo.readAllStandardOutput());
}

TEST(LeggiRegistratore, AFailureInTheMiddleLeavesTheTableAsItWas) {
    const QString sqlite3 = prova::ProgrammaSqlite3();
    // Without the sqlite3 tool there is no dump to compare, and the test ends here.
    if (sqlite3.isEmpty())
        return;

    LavoroProva lavoro(QStringLiteral("R"));
    Importa(lavoro, 5, FixtureTrasferimento("rilievo.gsi"));
    const QString prima = Dump(sqlite3, lavoro.stato.PercorsoLavoro);
    // Two empty dumps would compare equal at the end, so the first must be shown to hold rows.
    ASSERT_TRUE(prima.contains(QStringLiteral("INSERT INTO")));

    // Station 101 again and a new point come before the line in degrees.
    const QString percorso = prova::FileProva(
        lavoro.cartella, QStringLiteral("gradi.gsi"),
        {QStringLiteral("110001+00000101 84..10+00012345 88..10+00001700 "),
         QStringLiteral("110002+00000P09 21.322+12345678 22.322+09876540 31..00+00045678 "),
         QStringLiteral("110003+00000P10 21.324+12345678 ")});
    InterazioneScritta interazione;
    interazione.attendiFile(percorso);
    interazione.attendiDomanda(DomandaRegistratore(percorso, lavoro.stato.PercorsoLavoro), true);
    interazione.attendiMessaggio(TestoErrore(
        ErroreFormatoRifiutato,
        QStringLiteral("File ") + QDir::toNativeSeparators(percorso) +
            QStringLiteral(", riga 3: la parola 21 ha gli angoli in gradi sessagesimali (unità "
                           "4); il programma legge solo angoli in gon\r\n") +
            QString::fromUtf8(TestoNienteImportato)));
    LeggiRegistratore(lavoro.stato, interazione, 5);
    EXPECT_EQ(interazione.errori(), QStringList());
    // After a failure the status goes back to the ready text instead of giving counts.
    EXPECT_EQ(interazione.ultimoStato(), QString::fromUtf8(TestoPronto));
    EXPECT_EQ(interazione.attesePendenti(), 0);
    // This error box comes with one beep; the stops of the strict formats in the next test come
    // with none.
    EXPECT_EQ(interazione.contaBeep(), 1);
    // Had the first two lines been kept, the dump would show station 101 with height 1.700 and a
    // new row for P09.
    EXPECT_EQ(Dump(sqlite3, lavoro.stato.PercorsoLavoro), prima);
}

// The strict formats stop at a line out of place with their own message, under the name of the
// file; what the file wrote before that line is undone like any failure.
TEST(LeggiRegistratore, AStopOfTheFormatKeepsNothingOfTheFile) {
    const struct {
        int codice;
        const char* nome;
        QStringList righe;
        const char* testo;
    } casi[] = {
        {12,
         "stop.gt7",
         {QStringLiteral("STN     S9,1.500"), QStringLiteral("SS      1,1.3"),
          QStringLiteral("SD      10,100,5"), QStringLiteral("STN     ,1.0"),
          QStringLiteral("SD      10,100,5")},
         "Riferimento stazione mancante - 5"},
        {9,
         "stop.geo",
         {QStringLiteral("ST,S9"), QStringLiteral("HI,1.5"), QStringLiteral("X"),
          QStringLiteral("PT,1"), QStringLiteral("HP,1.3"), QStringLiteral("HZ,10"),
          QStringLiteral("V,100"), QStringLiteral("SD,5"), QStringLiteral("CD,X"),
          QStringLiteral("PT1")},
         "Riga punto non corretta - 10"},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        LavoroProva lavoro(QStringLiteral("I"));
        // Rows of another format are stored first, so that the last check proves they survive and
        // not merely that the job is empty.
        Importa(lavoro, 13, FixtureTrasferimento("rilievo.odb"));
        const auto prima = lavoro.Righe();
        const QString percorso =
            prova::FileProva(lavoro.cartella, QString::fromUtf8(caso.nome), caso.righe);
        InterazioneScritta interazione;
        interazione.attendiFile(percorso);
        interazione.attendiDomanda(DomandaRegistratore(percorso, lavoro.stato.PercorsoLavoro),
                                   true);
        // The format's own sentence goes on a line below the file name, without the wrapping of
        // TestoErrore that the other failures have.
        interazione.attendiMessaggio(QStringLiteral("File ") + QDir::toNativeSeparators(percorso) +
                                     QStringLiteral(":\r\n") + QString::fromUtf8(caso.testo) +
                                     QStringLiteral("\r\n") +
                                     QString::fromUtf8(TestoNienteImportato));
        LeggiRegistratore(lavoro.stato, interazione, caso.codice);
        EXPECT_EQ(interazione.errori(), QStringList());
        EXPECT_EQ(interazione.ultimoStato(), QString::fromUtf8(TestoPronto));
        EXPECT_EQ(interazione.attesePendenti(), 0);
        EXPECT_EQ(interazione.contaBeep(), 0);
        EXPECT_EQ(lavoro.Righe(), prima);
    }
}

// Lines of a test file joined with CR LF, as the text formats come.
QByteArray Righe(const QStringList& righe) {
    // The last line gets its CR LF too, and a line's place in the list, counted from 1, is the
    // number the messages give it.
    return A1252(righe.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

// A token file: the 128-byte header, then the tokens as they stand.
QByteArray Gettoni(const QString& gettoni) {
    // The header counts in the byte positions: the first token stands at byte 129.
    return QByteArray(128, ' ') + A1252(gettoni);
}

// HP1000 records, each filled with blanks to its 149 bytes.
QByteArray RecordHP1000(const QStringList& record) {
    // The records follow one another with no line ends, so record 3 begins at byte 2 * 149 + 1 =
    // 299. leftJustified does not cut a longer text, so a record above 149 bytes would shift those
    // after it.
    QByteArray contenuto;
    for (const QString& r : record)
        contenuto += A1252(r).leftJustified(149, ' ');
    return contenuto;
}

// "Byte n" of the token that begins with the last `gettone` of the file: the token whose work
// stopped the import.
QString ByteDelGettone(const QByteArray& contenuto, const char* gettone) {
    // lastIndexOf counts from 0 and the message from 1. In the code 10 file below, the last
    // ",1.30_" is at index 228, header included, and is named as byte 229.
    return PosizioneByte(contenuto.lastIndexOf(gettone) + 1);
}

// Every reader, each fed a good station and reading and then a reading (or a station) with a
// letter in a numeric field: the import ends with the error box naming the place and the value
// as the file gives it, in both modes, and nothing of the file stays in the job.
TEST(LeggiRegistratore, ALetterInANumericFieldEndsTheImportOfEveryReader) {
    const QChar gs(29); // the MEMOTOP record file's field separator
    const auto memotop = [gs](QStringList campi) { return campi.join(gs); };
    // The letter O stands in the second azimuth, but the place expected is the height token after
    // it, the one that completes the reading.
    const QByteArray scr =
        Gettoni(QStringLiteral("'S1_)1.55_+P1_ ?+00123456m1000000g0500000g+00123456_,1.30_"
                               "+P2_ ?+00123456m1000000g05O0000g+00123456_,1.30_"));
    const QByteArray fc2 = Gettoni(
        QStringLiteral("'S1_)1550_+12_ a 1234567_ c 00045678_,1300_+13_ c 0004S678_,1300_"));
    const struct {
        int codice; // 0 and -1: the PREGEO 7 and 8 books
        const char* nome;
        QByteArray contenuto;
        QString posizione;
        // Fixed-width digits are named with their decimal point put in: "0004S678" becomes
        // "0004S.678". The Leica words also lose leading zeros, so "000ab345" becomes "ab.345".
        // The MEMOTOP listing's "12a456" is named as written.
        const char* valore; // the value as the message names it
    } casi[] = {
        {1, "fc2.scr", fc2, ByteDelGettone(fc2, ",1300_"), "la distanza \"0004S.678\""},
        {2, "record.mmt",
         Righe({memotop({"L|", "RILIEVO"}), memotop({"S|", "S1", "", "1.55"}),
                memotop({"P|", "P1", "PALO", "1.30", "123.4567", "100.0000", "123.456"}),
                memotop({"P|", "P2", "", "1.30", "200.0000", "10O.0000", "5.000"})}),
         PosizioneRiga(4), "l'angolo zenitale \"10O.0000\""},
        {2, "listato.mmt",
         Righe({"MEMOTOP - LISTATO RILIEVO", "", "STAZIONE : S1", "H-STAZ.  : 1550", "NUMERO   : 1",
                "H-PRISMA : 1300", "AZIMUT   : 1234567", "ZENIT    : 1000000", "DISTANZA : 123456",
                "NUMERO   : 2", "AZIMUT   : 2000000", "ZENIT    : 1000000", "DISTANZA : 12a456"}),
         PosizioneRiga(13), "la distanza \"12a456\""},
        {3, "psion.txt",
         Righe({"\"S10\",\"101\",45.678,123.4560,98.7650,1.550,1.300,\"CONFINE\",0",
                "\"S10\",\"102\",10.000,200.0000,100.0000,1.550,1.3O0,\"PALO\",0"}),
         PosizioneRiga(2), "l'altezza del prisma \"1.3O0\""},
        {4, "rilievo.pre",
         RecordHP1000({" 1|S1||1.55|", " 2|P1|1.30|PALO|123.4567|100.0000|123.456|",
                       " 2|P2|1.30||12.34S67|100.0000|10.000|"}),
         QStringLiteral("Record 3 (byte 299)"), "l'azimut \"12.34S67\""},
        {5, "distanza.gsi",
         Righe({"110001+00000101 84..10+00012345 88..10+00001550 ",
                "110002+00000P01 21.322+12345678 22.322+09876540 31..00+00045678 ",
                "110003+00000P02 21.322+20000000 22.322+10500000 31..00+000ab345 "}),
         PosizioneRiga(3), "la distanza \"ab.345\""},
        {5, "azimut.gsi",
         Righe({"110001+00000101 84..10+00012345 88..10+00001550 ",
                "110002+00000P01 21.322+12345678 22.322+09876540 31..00+00045678 ",
                "110003+00000P02 21.322+0501x340 22.322+10500000 31..00+00010000 "}),
         PosizioneRiga(3), "l'azimut \"50.1x340\""},
        {6, "SDR1.sdr",
         Righe({"00NMSDR20 V03-05    000031-Oct-94 12:33 213111",
                "02KI0001  1000.000  2000.000   100.000     1.550STAZIONE",
                "09F100010022    50.000  100.0000   10.0000PRIMA",
                "09F100010023   123.456   98.7654  123.45G7PALO"}),
         PosizioneRiga(4), "l'azimut \"123.45G7\""},
        {7, "rilievo.trc",
         Righe({"St S1", "Hs 1.550", "Pt 101", "hp 1.300", "Az  123.4560", "Zn  98.7650",
                "Dt  45.678", "Pt 102", "Az  200.0000", "Zn  100.0000", "Dt  4S.678"}),
         PosizioneRiga(11), "la distanza \"4S.678\""},
        {8, "rilievo.500",
         Righe({"CO,Angle Units: Gons", "ST,S10,,S9,,1.550,0.0000,0.0000",
                "SS,P1,1.300,45.678,123.4560,98.7650,10:00:00,CONFINE",
                "ST,S11,,S10,,1.5S0,0.0000,0.0000"}),
         PosizioneRiga(4), "l'altezza dello strumento \"1.5S0\""},
        {9, "rilievo.geo",
         Righe({"ST,S1", "HI,1.550", "XX,x", "PT,101", "HP,1.300", "HZ,123.4560", "V,98.7650",
                "SD,45.678", "CD,CONFINE", "PT,102", "HP,1.300", "HZ,200.0000", "V,1OO.0000",
                "SD,10.000", "CD,PALO"}),
         PosizioneRiga(10), "l'angolo zenitale \"1OO.0000\""},
        {10, "rilievo.scr", scr, ByteDelGettone(scr, ",1.30_"), "l'azimut \"05O.0000\""},
        {11, "rilievo.rec",
         Righe({"2=S1", "3=1.550", "5=101", "6=1.300", "7=123.4560", "8=98.7650", "9=45.678",
                "5=102", "6=1.3OO", "7=200.0000", "8=100.0000", "9=10.000"}),
         PosizioneRiga(12), "l'altezza del prisma \"1.3OO\""},
        {12, "rilievo.gt7",
         Righe({"UNITS   M,G", "STN     S1,1.500,", "SS      101,1.300,CONFINE",
                "SD      123.4560,98.7650,45.678", "SS      102,1.300,",
                "SD      200.0000,100.0000,1O.000"}),
         PosizioneRiga(6), "la distanza \"1O.000\""},
        {13, "rilievo.odb",
         Righe({"S1 101 A B 1.550 1.300 98.7650 123.4560 45.678 SPIGOLO",
                "S1 102 A B 1.550 1.300 100.0000 200.0000 1O.000 ANGOLO"}),
         PosizioneRiga(2), "la distanza \"1O.000\""},
        {0, "libretto7.dat",
         Righe({"1|S1|1.550|", "2|101|123.4560|45.678|confine|", "2|102|200.0000|4S.678|palo|"}),
         PosizioneRiga(3), "la distanza \"4S.678\""},
        {-1, "libretto8.dat",
         Righe({"1|S1|1.550|CHIODO|", "2|101|123.4560|98.7650|45.678|1.600|confine|",
                "2|102|200.0000|99.0O00|20.000|1.600|palo|"}),
         PosizioneRiga(3), "l'angolo zenitale \"99.0O00\""},
    };
    for (const auto& caso : casi) {
        for (const char* modo : {"I", "R"}) {
            SCOPED_TRACE(std::string(caso.nome) + " " + modo);
            LavoroProva lavoro(QString::fromLatin1(modo));
            // The bytes go to disk as they were built, since the token and record files have no
            // lines to join.
            lavoro.cartella.scrivi(QString::fromUtf8(caso.nome), caso.contenuto);
            const QString percorso = lavoro.cartella.file(QString::fromUtf8(caso.nome));
            InterazioneScritta interazione;
            interazione.attendiFile(percorso);
            // The Pregeo question names only the job, while the other names the file as well.
            interazione.attendiDomanda(
                caso.codice > 0 ? DomandaRegistratore(percorso, lavoro.stato.PercorsoLavoro)
                                : DomandaPregeo(lavoro.stato.PercorsoLavoro),
                true);
            // The file named in front of the place, as every import names a bad line.
            QString posizione = caso.posizione;
            // The place opens with a capital when it stands alone, but here it follows the file
            // name, so "Record 3 (byte 299)" becomes "record 3 (byte 299)". The change is made on
            // a copy, because the case is const and serves both modes.
            posizione[0] = posizione[0].toLower();
            interazione.attendiMessaggio(TestoErrore(
                ErroreArgomento, QStringLiteral("File ") + QDir::toNativeSeparators(percorso) +
                                     QStringLiteral(", ") + posizione + QStringLiteral(": ") +
                                     QString::fromUtf8(caso.valore) +
                                     QStringLiteral(" non è un numero\r\n") +
                                     QString::fromUtf8(TestoNienteImportato)));
            // All three commands take the same file choice and error box; only the recorder
            // command needs the code.
            if (caso.codice > 0)
                LeggiRegistratore(lavoro.stato, interazione, caso.codice);
            else if (caso.codice == 0)
                DatiPreg7(lavoro.stato, interazione);
            else
                DatiPreg8(lavoro.stato, interazione);
            EXPECT_EQ(interazione.errori(), QStringList());
            EXPECT_EQ(interazione.attesePendenti(), 0);
            // The good lines before the bad one would have left rows, so an empty job shows that
            // they were undone as well.
            EXPECT_TRUE(lavoro.Righe().empty());
        }
    }
}

// A file in which the reader finds nothing is not treated as a failure: the command runs to its
// end with the usual two status texts, and a notice names the file and the format that was looked
// for.
TEST(LeggiRegistratore, AFileWithNothingOfItsFormatIsReported) {
    LavoroProva lavoro(QStringLiteral("I"));
    const QString percorso = prova::FileProva(
        lavoro.cartella, QStringLiteral("SDR1.csv"),
        {QStringLiteral("STN,1,1.550"), QStringLiteral("SS,23,1.500,123.456,98.7654,123.4567")});
    Importa(lavoro, 6, percorso, {TestoFileSenzaLetture(percorso, QStringLiteral("SET4C SDR"))});
    EXPECT_TRUE(lavoro.Righe().empty());
    EXPECT_TRUE(TestoFileSenzaLetture(percorso, QStringLiteral("SET4C SDR"))
                    .contains(QStringLiteral("SDR1.csv")));
}

// A second import of the same download finds every key taken: each row is written again in
// place, and the station's row keeps what the user added to it.
TEST(LeggiRegistratore, StationRowsKeepTheUsersKnownCoordinates) {
    LavoroProva lavoro(QStringLiteral("I"));
    Importa(lavoro, 5, FixtureTrasferimento("rilievo.gsi"));
    // Not const, because the station row is taken out of both maps before they are compared.
    auto prima = lavoro.Righe();
    {
        // The recordset lives only in this block, so it is gone before the second import writes to
        // the same table.
        db::Recordset rs = lavoro.stato.DbLavoro->OpenRecordset(QStringLiteral("Punti_battuti"));
        // The index is chosen before Seek, which looks the key up in it. A station's own row has
        // the key made with an empty point name.
        rs.SetIndex(QStringLiteral("PrimaryKey"));
        rs.Seek(QStringLiteral("="), ChiavePunto(QStringLiteral("101"), QString()));
        // Edit needs a row to stand on, so the test stops here if the station was not found.
        ASSERT_FALSE(rs.NoMatch());
        rs.Edit();
        // In a reading's row fields 5 to 7 hold distance, zenith angle and azimuth; in a station's
        // row they hold what the user enters. A second import that wrote the whole station row
        // afresh would wipe them.
        rs.Fields(5).SetValue(QStringLiteral("1000.000"));
        rs.Fields(6).SetValue(QStringLiteral("2000.000"));
        rs.Fields(7).SetValue(QStringLiteral("12.3456"));
        rs.Update();
    }
    Importa(lavoro, 5, FixtureTrasferimento("rilievo.gsi"));
    auto dopo = lavoro.Righe();
    const QString stazione = ChiavePunto(QStringLiteral("101"), QString());
    EXPECT_EQ(dopo.size(), prima.size());
    // Copied, not referenced, because the row is erased from the map two lines below.
    const RigaPuntiBattuti rigaStazione = dopo.at(stazione);
    prima.erase(stazione);
    dopo.erase(stazione);
    // With the station set aside, the remaining rows must match those of the first import exactly,
    // which also rules out starred repeats.
    EXPECT_EQ(dopo, prima);
    // The height 1.550 is the file's, and the three values after it are those entered above.
    EXPECT_EQ(rigaStazione, (RigaPuntiBattuti{ChiavePunto(QStringLiteral("101"), QString()),
                                              QStringLiteral("101"),
                                              {},
                                              {},
                                              QStringLiteral("1.550"),
                                              QStringLiteral("1000.000"),
                                              QStringLiteral("2000.000"),
                                              QStringLiteral("12.3456")}));
}

} // namespace
} // namespace gravo
