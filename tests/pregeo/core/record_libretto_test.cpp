// The field-book records: splitting, reading forms, the header's sheet, point variants, the
// record lines read and written.
#include "pregeo/core/record_libretto.h"

#include "pregeo/core/file_libretto.h"
#include "support/cartella_prova.h"

#include <gtest/gtest.h>

namespace gravo {
namespace {

QString U(const char* testo) {
    return QString::fromUtf8(testo);
}

TEST(RecordLibretto, SplitGivesPiecesAndSeparatorCount) {
    const struct {
        const char* campi;
        QStringList pezzi;
        int conteggio;
    } casi[] = {
        // Every field is followed by "|": the empty piece after the last one is counted.
        {"S1|1.550|CHIODO|", {"S1", "1.550", "CHIODO", ""}, 3},
        {"", {""}, 0},
        {"101|123.4560|45.678||", {"101", "123.4560", "45.678", "", ""}, 4},
        // A "|" typed into a note splits it: nothing escapes the separator.
        {"nota a|b|", {"nota a", "b", ""}, 2},
        {"senza separatore", {"senza separatore"}, 0},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.campi);
        const PezziRecord p = DividiCampi(U(caso.campi));
        EXPECT_EQ(p.pezzi, caso.pezzi);
        EXPECT_EQ(p.conteggio, caso.conteggio);
    }
    EXPECT_EQ(DividiCampi(U("S1|1.550|CHIODO|")).Campo(2), U("1.550"));
    EXPECT_EQ(DividiCampi(U("S1|")).Campo(5), QString());
}

TEST(RecordLibretto, ReadingFormByFieldCountAlone) {
    const struct {
        const char* campi;
        FormaLettura forma;
    } casi[] = {
        {"101|123.4560|45.678||", FormaLettura::AzimutDistanzaRidotta},
        {"101|123.4560|98.7650|45.678|palo|", FormaLettura::AzimutZenitDistanza},
        {"101|123.4560|98.7650|45.678|1.600||", FormaLettura::AzimutZenitDistanzaAltezza},
        {"101|123.4560|", FormaLettura::Sconosciuta},
        {"", FormaLettura::Sconosciuta},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.campi);
        EXPECT_EQ(FormaDiLettura(U(caso.campi)), caso.forma);
    }
}

TEST(RecordLibretto, HeaderSheetPaddedWithAnnexPlace) {
    const struct {
        const char* digitato;
        const char* scritto;
    } casi[] = {
        {"7", "0070"},    {"7b", "007b"},   {"", "0000"},    {"12", "0120"},   {"12A", "012A"},
        {"1234", "1234"}, {" 12 ", "0120"}, {"123", "1230"}, {"123z", "123z"},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.digitato);
        EXPECT_EQ(FoglioIntestazione(U(caso.digitato)), U(caso.scritto));
    }
}

TEST(RecordLibretto, PointVariantFromItsFields) {
    const struct {
        const char* campi;
        bool planimetrico, fiduciale, riferimento;
    } casi[] = {
        {"PF01|5000.123|1234.567|08|", true, true, false},
        {"Q1|101.25|02|", false, false, false},
        // Field 3 without "." is read as a height, whatever it means.
        {"Q1|5000|1234|", false, false, false},
        {"P7|5000.1|1234.2|20|2019123456=P7|", true, false, true},
        {"P7|5000.1|1234.2||", true, false, false},
        // "PF" is compared as written.
        {"pf01|5000.1|1234.2|08|", true, false, false},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.campi);
        const VariantePunto v = LeggiVariantePunto(U(caso.campi));
        EXPECT_EQ(v.planimetrico, caso.planimetrico);
        EXPECT_EQ(v.fiduciale, caso.fiduciale);
        EXPECT_EQ(v.riferimento, caso.riferimento);
    }
}

TEST(RecordLibretto, LineAndRowBothWays) {
    const RigaLibretto riga = RigaDaLinea(U("1|S1|1.550|CHIODO|"));
    EXPECT_EQ(riga, (RigaLibretto{U("1"), U("S1|1.550|CHIODO|")}));
    EXPECT_EQ(LineaRecord(riga), U("1|S1|1.550|CHIODO|"));
    const std::vector<RigaLibretto> righe{riga, {U("6"), U("nota|")}};
    EXPECT_EQ(TestoArchivioLibretto(righe), U("1|S1|1.550|CHIODO|\r\n6|nota|\r\n"));
    EXPECT_EQ(TestoAreaLibretto(righe), U("1\tS1|1.550|CHIODO|\r\n6\tnota|\r\n"));
}

// The workspace text keeps every character of the fields: TAB, line ends and the escape
// character itself come back; a record from `agg` keeps its mark. A text stored before the
// fields were coded, a TAB of a record's own in it, reads whole.
TEST(RecordLibretto, WorkspaceTextKeepsEveryCharacterOfTheFields) {
    const std::vector<RigaLibretto> righe{
        {U("2"), U("101|1.0000|2.000|a\tb|")},
        {U("6"), U("riga\r\ndopo|\x1b|\x1bt|fine\x1b")},
        {U("8"), U("PF01|5000.1|1234.2|08|"), true},
        {U("6"), U("agg|")},
        {{}, {}},
    };
    const QString testo = TestoAreaLibretto(righe);
    EXPECT_EQ(testo.count(U("\r\n")), 5); // one line a row, the line ends inside coded
    EXPECT_EQ(testo.count(U("\t")), 6);   // the type code's TAB, and the mark's
    EXPECT_EQ(RigheAreaLibretto(testo), righe);
    EXPECT_EQ(RigheAreaLibretto(U("6\tnota|\r\n2\t101|1.0|2.0|a\tb|\r\n8\tP|1.0|2.0|\tagg\r\n")),
              (std::vector<RigaLibretto>{{U("6"), U("nota|")},
                                         {U("2"), U("101|1.0|2.0|a\tb|")},
                                         {U("8"), U("P|1.0|2.0|"), true}}));

    // The archived book whose `agg` holds the marked records comes back with them; a text that
    // names none gives none.
    std::optional<qint64> origine;
    EXPECT_EQ(RigheAreaLibretto(TestoAreaLibretto(righe, 17), &origine), righe);
    EXPECT_EQ(origine, 17);
    EXPECT_EQ(RigheAreaLibretto(testo, &origine), righe);
    EXPECT_EQ(origine, std::nullopt);
}

TEST(RecordLibretto, LinesThatAreNoRecordAreNamedAndSkipped) {
    const LibrettoLetto letto = LeggiLineeLibretto(
        {U("0|01012024||A123|0120|||||"), U(""), U("|"), U("12|x|"), U("6|nota|"), U("9")}, 1);
    ASSERT_EQ(letto.righe.size(), 2u);
    EXPECT_EQ(letto.righe[0].tipo, U("0"));
    EXPECT_EQ(letto.righe[1], (RigaLibretto{U("6"), U("nota|")}));
    ASSERT_EQ(letto.scarti.size(), 4);
    EXPECT_TRUE(letto.scarti[0].startsWith(U("Riga 2:")));
    EXPECT_TRUE(letto.scarti[1].startsWith(U("Riga 3:")));
    EXPECT_TRUE(letto.scarti[2].startsWith(U("Riga 4:")));
    EXPECT_TRUE(letto.scarti[3].startsWith(U("Riga 6:")));
}

TEST(RecordLibretto, FileReadAndWrittenBackByteForByte) {
    prova::CartellaProva cartella;
    const QString originale = prova::fixture(U("transfer/libretto8.dat"));
    const LibrettoLetto letto = LeggiFileLibretto(originale);
    EXPECT_TRUE(letto.scarti.isEmpty());
    ASSERT_EQ(letto.righe.size(), 14u);
    EXPECT_EQ(letto.righe[3], (RigaLibretto{U("1"), U("S1|1.550|CHIODO|")}));
    ScriviFileLibretto(cartella.file(U("copia.dat")), letto.righe);
    QFile file(originale);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(cartella.leggi(U("copia.dat")), file.readAll());

    // Windows-1252 both ways: "ù" is the byte F9, the line end CR LF.
    const QByteArray accentata("6|nota pi\xf9 lunga|\r\n");
    cartella.scrivi(U("nota.dat"), accentata);
    const LibrettoLetto nota = LeggiFileLibretto(cartella.file(U("nota.dat")));
    ASSERT_EQ(nota.righe.size(), 1u);
    EXPECT_EQ(nota.righe[0].campi, U("nota più lunga|"));
    ScriviFileLibretto(cartella.file(U("nota2.dat")), nota.righe);
    EXPECT_EQ(cartella.leggi(U("nota2.dat")), accentata);
}

// A file that is no book: a line of a megabyte without "|", a record line with a field of a
// megabyte and thirty stray lines. The message names ten lines, each cut short, and counts
// the rest; it never carries the megabytes into a message box.
TEST(RecordLibretto, LongLinesAreNamedShortAndTheRestCounted) {
    prova::CartellaProva cartella;
    const QByteArray mega(1 << 20, 'x');
    // A line's own "%1" stays as it is in the message that names it.
    const QByteArray nota = "Nota%1 " + mega.left(mega.size() - 7);
    QByteArray contenuto = "6|nota|\r\n" + nota + "\r\n2|101|" + mega + "|1.5|\r\n";
    for (int i = 0; i < 30; ++i)
        contenuto += "riga " + QByteArray::number(i) + "\r\n";
    cartella.scrivi(U("guasto.dat"), contenuto);
    const QString file = cartella.file(U("guasto.dat"));
    const LibrettoLetto letto = LeggiFileLibretto(file);
    ASSERT_EQ(letto.righe.size(), 1u);
    ASSERT_EQ(letto.scarti.size(), 32);
    const QString sessanta(60, u'x');
    EXPECT_EQ(letto.scarti[0], U("Riga 2: manca \"|\" dopo il tipo di record, riga ignorata: ") +
                                   U("Nota%1 ") + sessanta.left(53) + U("... (1048576 caratteri)"));
    EXPECT_EQ(letto.scarti[1],
              U("Riga 3: una riga di 1048587 caratteri, più dei 16384 che un record ammette, "
                "ignorata: 2|101|") +
                  sessanta.left(54) + U("..."));
    const QString messaggio = MessaggioRigheScartate(file, letto.scarti);
    QStringList attese{file + U(": righe non lette, che non sono record del libretto:"),
                       letto.scarti[0], letto.scarti[1]};
    for (int i = 0; i < 8; ++i)
        attese.append(QStringLiteral("Riga %1: manca \"|\" dopo il tipo di record, riga "
                                     "ignorata: riga %2")
                          .arg(i + 4)
                          .arg(i));
    attese.append(U("e altre 22 righe."));
    EXPECT_EQ(messaggio.split(u'\n'), attese);

    // A field of exactly 255 characters is still a field, and a line list of 16384 characters
    // (2047 points) still a record; a type code that is no digit is no record.
    const QString punti = U("7|2|") + U("1234567|").repeated(2047);
    const LibrettoLetto limite = LeggiLineeLibretto(
        {U("6|") + QString(255, u'n') + U("|"), U("6|") + QString(256, u'n') + U("|"), U("x|a|"),
         punti + U("R12|"), punti + U("R123|")});
    EXPECT_EQ(limite.righe.size(), 2u);
    ASSERT_EQ(limite.scarti.size(), 3);
    EXPECT_TRUE(limite.scarti[0].startsWith(U("Riga 2: un campo di 256 caratteri")));
    EXPECT_EQ(limite.scarti[1],
              U("Riga 3: il tipo di record \"x\" non è una cifra, riga ignorata: x|a|"));
    EXPECT_TRUE(limite.scarti[2].startsWith(U("Riga 5: una riga di 16385 caratteri")));
}

// Each type's forms by its count of fields: a record that fits none is kept and named with
// its line number, what it has and what its type takes.
TEST(RecordLibretto, RecordsOfACountTheirTypeDoesNotTakeAreNamed) {
    const struct {
        const char* linea;
        const char* nome; // empty when the count fits
    } casi[] = {
        {"0|15032024|123456|A123|0120|1|ROSSI|GEOMETRA|PD|", ""},
        {"0|15032024|123456|A123|", "record di tipo 0 con 3 campi, ne vuole 8"},
        {"0|", "record di tipo 0 con 0 campi, ne vuole 8"},
        {"1|S1|1.550|CHIODO|", ""},
        {"1|S1|1.550|", "record di tipo 1 con 2 campi, ne vuole 3"},
        {"2|101|123.4560|45.678|", "record di tipo 2 con 3 campi, ne vuole 4, 5 o 6"},
        {"2|101|123.4560|45.678||", ""},
        {"2|101|1|2|3|4|", ""},
        {"2|101|1|2|3|4||", ""},
        {"2|101|1|2|3|4|5||", "record di tipo 2 con 7 campi, ne vuole 4, 5 o 6"},
        {"6|nota|", ""},
        {"6|nota|con barra|", "record di tipo 6 con 2 campi, ne vuole 1"},
        {"7|2|", "record di tipo 7 con 1 campi, ne vuole almeno 2"},
        {"7|2|101|102|103|104|105|106|107|V|", ""},
        {"8|Q1|101.25|", ""},
        {"8|Q1|", "record di tipo 8 con 1 campi, ne vuole da 2 a 6"},
        {"8|P1|1.0|2.0|20|2024123=P|nota|x|", "record di tipo 8 con 7 campi, ne vuole da 2 a 6"},
        {"9|25|10|100|1725000|9.00|FR||", ""},
        {"9|25|10|100|1725000|", "record di tipo 9 con 4 campi, ne vuole 7"},
        // A type the book does not list takes any count.
        {"4|a|", ""},
    };
    prova::CartellaProva cartella;
    QByteArray contenuto;
    QStringList attesi;
    int numero = 0;
    for (const auto& caso : casi) {
        contenuto += QByteArray(caso.linea) + "\r\n";
        ++numero;
        if (*caso.nome != '\0')
            attesi.append(
                QStringLiteral("Riga %1: %2: %3").arg(numero).arg(U(caso.nome), U(caso.linea)));
    }
    cartella.scrivi(U("forme.dat"), contenuto);
    const LibrettoLetto letto = LeggiFileLibretto(cartella.file(U("forme.dat")));
    EXPECT_EQ(letto.righe.size(), std::size(casi)); // kept, to be put right in the grid
    EXPECT_TRUE(letto.scarti.isEmpty());
    EXPECT_EQ(letto.fuoriForma, attesi);
}

} // namespace
} // namespace gravo
