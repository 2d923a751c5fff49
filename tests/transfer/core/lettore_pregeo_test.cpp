// The readings of PREGEO 7 and 8 field books, line by line in both calculation modes.
#include "transfer/core/lettore_pregeo.h"

#include "lettura_prova.h"
#include "platform/errore.h"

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
        // PREGEO 7 reads its four fields whatever the line has after them, and those it lacks
        // are empty: a reading without a note ends at its distance.
        {false,
         "2|101|123.4560|45.678|confine|1.6|x|",
         "I",
         {"S1", "101", "confine", "", "45.678", "100.0000", "123.4560"}},
        {false,
         "2|102|200.0000|98.7650|10.000|palo|",
         "I",
         {"S1", "102", "10.000", "", "98.7650", "100.0000", "200.0000"}},
        {false, "2|102|7.0000|20.000|", "I", {"S1", "102", "", "", "20.000", "100.0000", "7.0000"}},
        {false, "2|102|7.0000|", "R", {"S1", "102", "", "", "", "", "7.0000"}},
        // No zenith: the distance as read and no height difference in mode "R", never the
        // 0 m and the whole distance as height that a zenith of 0 would give.
        {true,
         "2|104|10.0000||45.679|1.600||",
         "I",
         {"S1", "104", "", "1.600", "45.679", "", "10.0000"}},
        {true,
         "2|104|10.0000||45.679|1.600||",
         "R",
         {"S1", "104", "", "1.600", "45.679", "", "10.0000"}},
        // No distance: neither a horizontal distance nor a height difference of 0.
        {true,
         "2|105|10.0000|100.0000||1.250||",
         "R",
         {"S1", "105", "", "1.250", "", "", "10.0000"}},
        // The type read as a number; an empty point is point 0.
        {true, " 02 | |1|2|x|", "I", {"S1", "0", "x", "", "2", "100.0000", "1"}},
        // Numbers: trimmed, the comma made a point; longer than 14 characters by the zeros in
        // front, written without them: 12.3456 m, not the 12.34 of a cut.
        {true,
         "2|7| 12,5 |99|00000000012.3456|1|n|",
         "I",
         {"S1", "7", "n", "1", "12.3456", "99", "12.5"}},
        {true,
         "2|7|0000000000000123.4560|99|00000000012.3456|000000000001.6000|n|",
         "R",
         {"S1", "7", "n", "1.6000", "12.344", "0.194", "123.4560"}},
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

// A PREGEO 8 station or reading record of a field count its format does not have, or that goes
// on after its last "|", is refused at its line: read by its separators, the line cut inside
// its distance would keep the zenith as its note and no distance. A number that cannot be
// written in 14 characters is refused naming it.
TEST(LeggiPregeo, RecordsOfAnotherShapeAreRefusedNamingTheLine) {
    const struct {
        bool pregeo8;
        const char* riga;
        const char* testo;
    } casi[] = {
        {true, "2|901|123.4560|98.7650|45.6",
         "Riga 2: la lettura ha 3 campi e \"45.6\" dopo l'ultimo \"|\": le letture del "
         "libretto ne hanno 4, 5 o 6, ciascuno seguito da \"|\""},
        {true, "2|202|70.0000|nota|",
         "Riga 2: la lettura ha 3 campi: le letture del libretto ne hanno 4, 5 o 6, ciascuno "
         "seguito da \"|\""},
        {true, "2|9|1|99|5|1.2|n|a|b|c|d|e|f|g|h|i|",
         "Riga 2: la lettura ha 15 campi: le letture del libretto ne hanno 4, 5 o 6, ciascuno "
         "seguito da \"|\""},
        {true, "2|901|123.4560|98.7650|45.678|1.600|note|1.6",
         "Riga 2: la lettura ha 6 campi e \"1.6\" dopo l'ultimo \"|\": le letture del libretto "
         "ne hanno 4, 5 o 6, ciascuno seguito da \"|\""},
        {true, "1|S2|1.500|",
         "Riga 2: la stazione ha 2 campi: le stazioni del libretto ne hanno 3, ciascuno "
         "seguito da \"|\""},
        {true, "1|S2",
         "Riga 2: la stazione ha 0 campi e \"S2\" dopo l'ultimo \"|\": le stazioni del "
         "libretto ne hanno 3, ciascuno seguito da \"|\""},
        {true, "2|7|1|99|123456789012345678|1|n|",
         "Riga 2: Il numero \"123456789012345678\" non sta nei 14 caratteri dei numeri delle "
         "letture"},
    };
    prova::CartellaProva cartella;
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.riga);
        const QString percorso =
            prova::FileProva(cartella, QStringLiteral("libretto.dat"),
                             {QStringLiteral("1|S1|1.550|CHIODO|"), QString::fromUtf8(caso.riga),
                              QStringLiteral("2|101|123.4560|45.678|confine|")});
        try {
            Leggi(caso.pregeo8 ? LeggiPregeo8 : LeggiPregeo7, percorso, QStringLiteral("I"));
            ADD_FAILURE() << "accepted";
        } catch (const Errore& errore) {
            EXPECT_EQ(errore.descrizione(), QString::fromUtf8(caso.testo));
        }
    }
}

TEST(LeggiPregeo, OnlyStationAndReadingRecordsAfterAStation) {
    prova::CartellaProva cartella;
    const QString percorso = prova::FileProva(
        cartella, QStringLiteral("libretto.dat"),
        {QStringLiteral("2|1|10|20|prima|"), QStringLiteral("0|01012024|1|A123|0010|||||"),
         QStringLiteral("6|nota|"), QStringLiteral("7|2|1|2|V|"), QStringLiteral("8|1|10.5|20.5||"),
         QStringLiteral("9|50|10|100|1000000|x|FR||"), QStringLiteral("x|1|2|3|"),
         QStringLiteral("1||1.5|CHIODO|"), QStringLiteral("2|1|10|20|senza stazione|")});
    const auto esito = Leggi(LeggiPregeo8, percorso, QStringLiteral("I"));
    // The station record with an empty name writes its row and takes the readings after it
    // with it.
    ASSERT_EQ(esito.tabella.Conta(), 1u);
    EXPECT_EQ(esito.conteggi.letture, 0);
}

} // namespace
} // namespace gravo
