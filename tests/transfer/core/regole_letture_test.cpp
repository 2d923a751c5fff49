// Point key, zero stripping, number rule and the reduction of mode "R".
#include "transfer/core/regole_letture.h"

#include "app/core/stato_programma.h"
#include "platform/errore.h"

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
        // Letters beyond ASCII take Qt's upper case, which may lengthen a name before the cut.
        {"\tcittà", "p1", "CITTÀ           P1              "},
        {"s1", "straße_lunghissimo", "S1              STRASSE_LUNGHISS"},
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
    // Zeros in front carry nothing: longer than 14 characters by them, the number is written
    // without them rather than cut (12.3456, not 12.34); a cut after them keeps the decimals
    // that fit.
    EXPECT_EQ(NumeroDaArchiviare(QStringLiteral("00000000012.3456")), QStringLiteral("12.3456"));
    EXPECT_EQ(NumeroDaArchiviare(QStringLiteral("-0000000000000.25")), QStringLiteral("-0.25"));
    EXPECT_EQ(NumeroDaArchiviare(QStringLiteral("0000000000000000045")), QStringLiteral("45"));
    EXPECT_EQ(NumeroDaArchiviare(QStringLiteral("000012.34567890123456")),
              QStringLiteral("12.34567890123"));
    // A cut that would leave no number or one of another size: plain digits rounded to fit.
    // 1.23456789012E+05 = 123456.789012, seven decimals in 14 characters; 2.5D-3 in 16
    // characters = 0.0025, twelve decimals.
    EXPECT_EQ(NumeroDaArchiviare(QStringLiteral("1.23456789012E+05")),
              QStringLiteral("123456.7890120"));
    EXPECT_EQ(NumeroDaArchiviare(QStringLiteral("2.50000000000D-3")),
              QStringLiteral("0.002500000000"));
    for (const char* fuori :
         {"12345678901234567", "100.000666666d666666666666", "1.50000000000E+300"})
        EXPECT_THROW(NumeroDaArchiviare(QString::fromLatin1(fuori)), Errore) << fuori;
    EXPECT_DOUBLE_EQ(ValoreNumero(QStringLiteral(".150")), 0.15);
    EXPECT_DOUBLE_EQ(ValoreNumero(QStringLiteral("1,5m")), 1.5);
    EXPECT_DOUBLE_EQ(ValoreNumero(QStringLiteral("abc")), 0.0);
}

// What a reader may hand over as a number: a letter anywhere, a second point or a bare sign is
// no number, where the leading-number rule would have read a prefix or 0.
TEST(NumeroLeggibile, AWholeNumberOrNothing) {
    const std::pair<const char*, bool> casi[] = {
        {"123.456", true},   {" -2,180 ", true}, {"+.5", true},     {"7.", true},
        {"1.5E-3", true},    {"2D3", true},      {"", true},        {"  ", true},
        {"1.55\r\n", true},  {"1 234.5", true},  {"ab.345", false}, {"50.1x340", false},
        {"10O.0000", false}, {"1.2.3", false},   {"-", false},      {".", false},
        {"1E", false},       {"12m", false},     {"1.5\t2", false}, {"--1", false},
    };
    for (const auto& [testo, numero] : casi)
        EXPECT_EQ(NumeroLeggibile(QString::fromUtf8(testo)), numero) << testo;
}

// Columns of digits with implied decimals: the exponent that a number may carry is a letter
// there, as is a point.
TEST(CifreLeggibili, DigitsWithASignAlone) {
    const std::pair<const char*, bool> casi[] = {
        {"00123", true},  {" 0 12", true},  {"-001", true}, {"", true},
        {"001e3", false}, {"0004a", false}, {"1.5", false}, {"1-", false},
    };
    for (const auto& [testo, cifre] : casi)
        EXPECT_EQ(CifreLeggibili(QString::fromUtf8(testo)), cifre) << testo;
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
