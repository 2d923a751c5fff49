// Point key, zero stripping, number rule and the reduction of mode "R".
#include "transfer/core/regole_letture.h"

#include "app/core/stato_programma.h"

#include <gtest/gtest.h>

namespace gravo {
namespace {

TEST(ChiavePunto, StationAndPointEachTrimmedCutOrFilledToSixteenInUpperCase) {
    struct Caso {
        const char* stazione;
        const char* punto;
        const char* chiave;
    } casi[] = {
        {"s1", "12", "S1              12              "},
        {"S1", "", "S1                              "},
        {"  S1  ", " p1 ", "S1              P1              "},
        {"", "P1", "                P1              "},
        {"ABCDEFGHIJKLMNOPQRS", "abcdefghijklmnopXYZ", "ABCDEFGHIJKLMNOPABCDEFGHIJKLMNOP"},
    };
    for (const Caso& caso : casi) {
        const QString chiave =
            ChiavePunto(QString::fromUtf8(caso.stazione), QString::fromUtf8(caso.punto));
        EXPECT_EQ(chiave, QString::fromUtf8(caso.chiave)) << caso.stazione << "/" << caso.punto;
        EXPECT_EQ(chiave.size(), 32);
    }
}

TEST(TogliZeri, RemovesOnlyTheLeadingZeros) {
    const std::pair<const char*, const char*> casi[] = {
        {"000120", "120"}, {"0.500", ".500"},       {"000", ""},      {"10", "10"},
        {"", ""},          {"00012.340", "12.340"}, {" 012", " 012"},
    };
    for (const auto& [testo, atteso] : casi)
        EXPECT_EQ(TogliZeri(QString::fromUtf8(testo)), QString::fromUtf8(atteso)) << testo;
}

TEST(NumeroDaArchiviare, CommaBecomesPointBlanksGoAndTheTextIsCutToFourteen) {
    EXPECT_EQ(NumeroDaArchiviare(QStringLiteral(" 1 234,5,6 ")), QStringLiteral("1234.5,6"));
    EXPECT_EQ(NumeroDaArchiviare(QStringLiteral("123456789.123456")),
              QStringLiteral("123456789.1234"));
    EXPECT_EQ(NumeroDaArchiviare(QString()), QString());
    EXPECT_DOUBLE_EQ(ValoreNumero(QStringLiteral(".150")), 0.15);
    EXPECT_DOUBLE_EQ(ValoreNumero(QStringLiteral("1,5m")), 1.5);
    EXPECT_DOUBLE_EQ(ValoreNumero(QStringLiteral("abc")), 0.0);
}

TEST(RiduciMisura, HeightDifferenceComesFromTheHorizontalDistanceAsStored) {
    struct Caso {
        const char* distanza;
        const char* zenit;
        const char* orizzontale;
        const char* dislivello;
    } casi[] = {
        {"100", "10", "15.643", "98.766"},
        {"100", "100", "100.000", "0.000"},
        {"45.678", "98.7654", "45.669", "0.886"},
        {"10,000", "105", "9.969", "-0.785"},
        {"", "100", "0.000", "0.000"},
    };
    for (const Caso& caso : casi) {
        const auto ridotta = RiduciMisura(QString::fromUtf8(caso.distanza),
                                          QString::fromUtf8(caso.zenit), PiGrecoProgramma);
        ASSERT_TRUE(ridotta) << caso.distanza << " " << caso.zenit;
        EXPECT_EQ(ridotta->distanza, QString::fromUtf8(caso.orizzontale)) << caso.zenit;
        EXPECT_EQ(ridotta->dislivello, QString::fromUtf8(caso.dislivello)) << caso.zenit;
    }
}

TEST(RiduciMisura, AZenithOfZeroHasNoHeightDifference) {
    EXPECT_FALSE(RiduciMisura(QStringLiteral("100"), QStringLiteral("0"), PiGrecoProgramma));
    EXPECT_FALSE(RiduciMisura(QStringLiteral("100"), QString(), PiGrecoProgramma));
}

} // namespace
} // namespace gravo
