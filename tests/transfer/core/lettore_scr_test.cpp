// The SCR and FC-2 token streams: the rilievo files of the fixtures in modes "I" and "R", and
// the limits and faults of the stream.
#include "transfer/core/lettore_fc2.h"
#include "transfer/core/lettore_scr.h"

#include "lettura_prova.h"
#include "platform/errore.h"
#include "transfer/core/errori_importazione.h"

#include <gtest/gtest.h>

namespace gravo {
namespace {

using prova::Attese;
using prova::Leggi;

// Prepends the folder transfer/ to the fixture's file name.
QString Fixture(const char* nome) {
    return prova::fixture(QStringLiteral("transfer/") + QString::fromUtf8(nome));
}

// A reading stays open until its prism height arrives, so the end of the stream has to close the
// last one, or P3 would be missing.
TEST(LeggiSCR, StationsAndReadingsOfTheStreamInBothModes) {
    const auto esitoI = Leggi(LeggiSCR, Fixture("rilievo.scr"), QStringLiteral("I"));
    EXPECT_EQ(esitoI.tabella.Righe(),
              Attese({
                  {"S1", nullptr, "", "1.55", "", "", ""},
                  {"S1", "P1", "PALO", "1.30", "123.456", "100.0000", "50.0000"},
                  {"S1", "P2", "", "1.30", "", "", "123.4567"},
                  {"S2", nullptr, "", "1.60", "", "", ""},
                  {"S2", "P1", "", "1.50", "10.000", "0.0000", "300.0000"},
                  // An empty point name stays empty, but never on the station row's key.
                  {"S2", "*", "", "1.40", "", "", "123.4567"},
                  // The last reading, never closed by a prism height, is written at the end.
                  {"S2", "P3", "", "", "", "", "123.4567"},
              }));

    // Mode "R": zenith 0 or missing keeps the token's horizontal distance and the zenith text.
    const auto esitoR = Leggi(LeggiSCR, Fixture("rilievo.scr"), QStringLiteral("R"));
    // P1 of S2 has zenith 0, so its 9.876 is not worked out from the 10.000 of mode "I" but taken
    // from the stream. P1 of S1 has a usable zenith of 100.0000 and gets a height difference of
    // 0.000.
    EXPECT_EQ(esitoR.tabella.Righe(),
              Attese({
                  {"S1", nullptr, "", "1.55", "", "", ""},
                  {"S1", "P1", "PALO", "1.30", "123.456", "0.000", "50.0000"},
                  {"S1", "P2", "", "1.30", "", "", "123.4567"},
                  {"S2", nullptr, "", "1.60", "", "", ""},
                  {"S2", "P1", "", "1.50", "9.876", "0.0000", "300.0000"},
                  {"S2", "*", "", "1.40", "", "", "123.4567"},
                  {"S2", "P3", "", "", "", "", "123.4567"},
              }));
    // Zenith 0 does not count as unreduced here, because the stream brings a horizontal distance
    // of its own.
    EXPECT_EQ(esitoR.conteggi.nonRidotte, 0);
}

TEST(LeggiSCR, ASecondImportKeepsEveryReadingUnderOneMoreStar) {
    auto primo = Leggi(LeggiSCR, Fixture("rilievo.scr"), QStringLiteral("I"));
    // The table of the first import is passed in as the starting point, which is what makes the
    // names collide.
    const auto secondo =
        Leggi(LeggiSCR, Fixture("rilievo.scr"), QStringLiteral("I"), primo.tabella);
    // The first import leaves seven rows, two stations and five readings. The second overwrites
    // the stations and adds the five readings under new names: 7 + 5 = 12.
    EXPECT_EQ(secondo.tabella.Conta(), 12u); // the two station rows are written again
    const auto& tabella = secondo.tabella;
    EXPECT_EQ(tabella.Riga(QStringLiteral("S1"), QStringLiteral("*P1"))->Distanza,
              QStringLiteral("123.456"));
    // The reading with the empty name was stored as "*", so its second copy becomes "**".
    EXPECT_EQ(tabella.Riga(QStringLiteral("S2"), QStringLiteral("**"))->Azimut,
              QStringLiteral("123.4567"));
}

TEST(LeggiSCR, HeaderOnlyGivesNothingAndLongFilesAreReadToTheEnd) {
    prova::CartellaProva cartella;
    // The tokens begin after a header of 128 bytes. A station name alone, with no height token
    // after it, stores no row.
    cartella.scrivi(QStringLiteral("corto.scr"), QByteArray(128, 'x') + "'S1_");
    EXPECT_EQ(Leggi(LeggiSCR, cartella.file(QStringLiteral("corto.scr")), QStringLiteral("I"))
                  .tabella.Conta(),
              0u);

    // Beyond the 32 767 bytes that a 16-bit position could count.
    QByteArray lungo = QByteArray(128, ' ') + "'S1_)1.50_";
    // The 3000 readings bring the stream to 38028 bytes.
    for (int i = 0; i < 3000; ++i)
        lungo += "+P" + QByteArray::number(i) + "_,1.30_";
    // Guards the test itself: if the stream were made shorter, the check on long files would pass
    // without proving anything.
    ASSERT_GT(lungo.size(), 32767);
    cartella.scrivi(QStringLiteral("lungo.scr"), lungo);
    const auto esito =
        Leggi(LeggiSCR, cartella.file(QStringLiteral("lungo.scr")), QStringLiteral("I"));
    // One station row and 3000 readings; the lookup of P2999 then confirms that the very last one
    // arrived.
    EXPECT_EQ(esito.tabella.Conta(), 3001u);
    EXPECT_TRUE(esito.tabella.Riga(QStringLiteral("S1"), QStringLiteral("P2999")));
}

TEST(LeggiFC2, OneValuePerTokenAndHeightsInMillimetres) {
    const auto esitoI = Leggi(LeggiFC2, Fixture("rilievo_fc2.scr"), QStringLiteral("I"));
    // Heights below one metre are written without a zero in front, as in ".150".
    EXPECT_EQ(esitoI.tabella.Righe(),
              Attese({
                  {"S1", nullptr, "", "1.550", "", "", ""},
                  {"S1", "12", "PALO", "1.300", "45.678", "98.7654", "123.4567"},
                  {"S1", "13", "", ".150", "", "", "200.0000"},
                  {"S1", "14", "", ".000", "", "", ""},
              }));
    EXPECT_EQ(esitoI.beep, 1); // the measurement token "e"

    const auto esitoR = Leggi(LeggiFC2, Fixture("rilievo_fc2.scr"), QStringLiteral("R"));
    // Point 12 is reduced from its slope distance: 45.678 at zenith 98.7654 gives 45.669
    // horizontally and 0.886 in height. Point 13 shows a distance in this mode only, and without a
    // zenith it has no height difference.
    EXPECT_EQ(esitoR.tabella.Righe(),
              Attese({
                  {"S1", nullptr, "", "1.550", "", "", ""},
                  {"S1", "12", "PALO", "1.300", "45.669", "0.886", "123.4567"},
                  {"S1", "13", "", ".150", "10.000", "", "200.0000"},
                  {"S1", "14", "", ".000", "", "", ""},
              }));
}

// The last three digits are the decimals: 12345 gives 12.345. Two digits are the exception, filled
// with a zero at the end, so 15 gives .150 like 150, and an empty token gives .000.
TEST(LeggiFC2, HeightTokensByTheirNumberOfDigits) {
    prova::CartellaProva cartella;
    const std::pair<const char*, const char*> casi[] = {
        {"1500", "1.500"}, {"150", ".150"}, {"15", ".150"}, {"", ".000"}, {"12345", "12.345"}};
    for (const auto& [cifre, altezza] : casi) {
        // The same digits go into the station height and the prism height, so both tokens are held
        // to one rule.
        cartella.scrivi(QStringLiteral("h.scr"),
                        QByteArray(128, ' ') + "'S1_)" + cifre + "_+P1_," + cifre + "_");
        const auto esito =
            Leggi(LeggiFC2, cartella.file(QStringLiteral("h.scr")), QStringLiteral("I"));
        const auto& tabella = esito.tabella;
        // The empty point name in the key selects the station row.
        EXPECT_EQ(tabella.Riga(QStringLiteral("S1"), {})->H_Prisma, QString::fromUtf8(altezza));
        EXPECT_EQ(tabella.Riga(QStringLiteral("S1"), QStringLiteral("P1"))->H_Prisma,
                  QString::fromUtf8(altezza))
            << cifre;
    }
}

TEST(LeggiFC2, AOneDigitHeightStopsTheImportAtItsByte) {
    prova::CartellaProva cartella;
    // The station height is valid, so the import gets as far as the prism height ",5_". The 128
    // bytes of the header and the 14 up to the end of "+P1_" make its comma the 143rd byte of the
    // file, the position expected in the message.
    cartella.scrivi(QStringLiteral("h.scr"), QByteArray(128, ' ') + "'S1_)1550_+P1_,5_");
    try {
        Leggi(LeggiFC2, cartella.file(QStringLiteral("h.scr")), QStringLiteral("I"));
        FAIL() << "a one-digit height was read";
    } catch (const Errore& errore) {
        EXPECT_EQ(errore.numero(), ErroreArgomento);
        EXPECT_TRUE(errore.descrizione().startsWith(QStringLiteral("Byte 143: ")))
            << errore.descrizione().toStdString();
    }
}

} // namespace
} // namespace gravo
