// The readings of PREGEO 7 and 8 field books, line by line in both calculation modes.
#include "transfer/core/lettore_pregeo.h"

#include "lettura_prova.h"

#include <gtest/gtest.h>

namespace gravo {
namespace {

using prova::Leggi;

struct CasoPregeo {
    bool pregeo8;
    const char* riga;
    const char* modo;
    prova::RigaAttesa lettura; // under station S1
};

TEST(LeggiPregeo, ReadingLinesInBothModes) {
    const CasoPregeo casi[] = {
        {true,
         "2|101|123.4560|98.7650|45.678|1.600|confine|",
         "I",
         {"S1", "101", "confine", "1.600", "45.678", "98.7650", "123.4560"}},
        // D sin z and D cos z.
        {true,
         "2|101|123.4560|98.7650|45.678|1.600|confine|",
         "R",
         {"S1", "101", "confine", "1.600", "45.669", "0.886", "123.4560"}},
        {true,
         "2|103|300.0000|99.0000|20.000| palo |",
         "R",
         {"S1", "103", " palo ", "", "19.998", "0.314", "300.0000"}},
        // Horizontal distance: a level sight in mode "I", no height difference in mode "R".
        {true,
         "2|101|123.4560|45.678|confine|",
         "I",
         {"S1", "101", "confine", "", "45.678", "100.0000", "123.4560"}},
        {true,
         "2|101|123.4560|45.678|confine|",
         "R",
         {"S1", "101", "confine", "", "45.678", "", "123.4560"}},
        {false,
         "2|101|123.4560|45.678|confine|",
         "I",
         {"S1", "101", "confine", "", "45.678", "100.0000", "123.4560"}},
        {false,
         "2|101|123.4560|45.678|confine|",
         "R",
         {"S1", "101", "confine", "", "45.678", "", "123.4560"}},
        // PREGEO 7 reads its four fields whatever the line has after them.
        {false,
         "2|101|123.4560|45.678|confine|1.6|x|",
         "I",
         {"S1", "101", "confine", "", "45.678", "100.0000", "123.4560"}},
        // A form of no known field count: point, direction and note only.
        {true, "2|202|70.0000|nota|", "I", {"S1", "202", "nota", "", "", "", "70.0000"}},
        {true, "2|202|70.0000|nota|", "R", {"S1", "202", "nota", "", "", "", "70.0000"}},
        // Over thirteen separators: read as far as the thirteenth.
        {true, "2|9|1|99|5|1.2|n|a|b|c|d|e|f|g|h|i|", "I", {"S1", "9", "f", "", "", "", "1"}},
        // The type read as a number; an empty point is point 0.
        {true, " 02 | |1|2|x|", "I", {"S1", "0", "x", "", "2", "100.0000", "1"}},
        // Numbers: first 14 characters, trimmed, the comma made a point.
        {true,
         "2|7| 12,5 |99|123456789012345678|1|n|",
         "I",
         {"S1", "7", "n", "1", "12345678901234", "99", "12.5"}},
    };
    prova::CartellaProva cartella;
    for (const CasoPregeo& caso : casi) {
        const QString percorso =
            prova::FileProva(cartella, QStringLiteral("libretto.dat"),
                             {QStringLiteral("1|S1|1.550|CHIODO|"), QString::fromUtf8(caso.riga)});
        const auto esito = Leggi(caso.pregeo8 ? LeggiPregeo8 : LeggiPregeo7, percorso,
                                 QString::fromLatin1(caso.modo));
        const RigaPuntiBattuti attesa = prova::Attese({caso.lettura}).begin()->second;
        SCOPED_TRACE(std::string(caso.riga) + " " + caso.modo);
        EXPECT_EQ(esito.tabella.Conta(), 2u);
        EXPECT_EQ(esito.tabella.Riga(QStringLiteral("S1"), attesa.Punto), attesa);
        EXPECT_EQ(esito.tabella.Riga(QStringLiteral("S1"), QString())->H_Prisma,
                  caso.pregeo8 ? QStringLiteral("1.550") : QString());
    }
}

TEST(LeggiPregeo, OnlyStationAndReadingRecordsAfterAStation) {
    prova::CartellaProva cartella;
    const QString percorso = prova::FileProva(
        cartella, QStringLiteral("libretto.dat"),
        {QStringLiteral("2|1|10|20|prima|"), QStringLiteral("0|01012024|1|A123|0010|||||"),
         QStringLiteral("6|nota|"), QStringLiteral("7|2|1|2|V|"), QStringLiteral("8|1|10.5|20.5||"),
         QStringLiteral("9|50|10|100|1000000|x|FR||"), QStringLiteral("x|1|2|3|"),
         QStringLiteral("1||1.5|"), QStringLiteral("2|1|10|20|senza stazione|")});
    const auto esito = Leggi(LeggiPregeo8, percorso, QStringLiteral("I"));
    // The station record with an empty name writes its row and takes the readings after it
    // with it.
    ASSERT_EQ(esito.tabella.Conta(), 1u);
    EXPECT_EQ(esito.conteggi.letture, 0);
}

} // namespace
} // namespace gravo
