/*
 * Checks how the text of a tie-in box becomes a stored value and how a stored value becomes text
 * again. The box number selects the rule: free text, whole number or decimal number. Validation
 * comes before conversion, and only accepted texts are converted.
 */
#include "editors/core/fuori_centro_numeri.h"

#include "support/stampa_qt.h"

#include <gtest/gtest.h>

namespace gravo {
namespace {

// Box numbers handed to the functions under test: 0 follows the free text rule, which keeps a
// comma, and 4 the decimal rule, which turns it into a point.
constexpr int Comune = 0;
constexpr int XTrig = 4;

struct CasoCasella {
    int casella;
    const char* testo;
    bool valido;
    QVariant memorizzato; // what the field receives when the box is valid
};

TEST(NumeriFuoriCentro, ControlloEFormaMemorizzata) {
    // The sheet box is held to the 16-bit range, so -32768 passes and 32768 does not. Decimals are
    // stored as text, without spaces and with a digit before the point: ".5" becomes "0.5".
    const CasoCasella casi[] = {
        {Comune, "", true, QVariant()},
        {Comune, "San Vito, 12", true, QStringLiteral("San Vito, 12")},
        {CasellaFoglio, "", true, QVariant()},
        {CasellaFoglio, "12", true, 12},
        {CasellaFoglio, "-32768", true, -32768},
        {CasellaFoglio, "32768", false, {}},
        {CasellaFoglio, "-", false, {}},
        {CasellaFoglio, "1-2", false, {}},
        {XTrig, "", true, QVariant()},
        {XTrig, "1234,567", true, QStringLiteral("1234.567")},
        {XTrig, " 1 234.5", true, QStringLiteral("1234.5")},
        {XTrig, ".5", true, QStringLiteral("0.5")},
        {XTrig, "-12.5", true, QStringLiteral("-12.5")},
        {CasellaDistanza, "12345678901.23", true, QStringLiteral("12345678901.23")},
        {CasellaDistanza, "123456789012.34", false, {}}, // a catalogue coordinate of 15
        {CasellaDistanza, ".1234567890123", false, {}},  // 15 once "0" goes in front
        {CasellaHzAppoggio, "-", false, {}},
        {CasellaHzAppoggio, "12-3", false, {}},
        {CasellaHzAppoggio, "1,2,3", false, {}},
        {CasellaHzAppoggio, "abc", false, {}},
    };
    for (const CasoCasella& c : casi) {
        SCOPED_TRACE(std::to_string(c.casella) + " \"" + c.testo + "\"");
        const QString testo = QString::fromUtf8(c.testo);
        EXPECT_EQ(CasellaFuoriCentroValida(c.casella, testo), c.valido);
        if (c.valido) {
            const QVariant valore = ValoreDaCasellaFuoriCentro(c.casella, testo);
            // Null is compared separately, so that an empty box must give a null and not an empty
            // string or a zero.
            EXPECT_EQ(valore.isNull(), c.memorizzato.isNull());
            EXPECT_EQ(valore, c.memorizzato);
        }
    }
}

// Stored decimals are normalised for display too, so a field holding "1234,567" shows a point; a
// null shows as empty text.
TEST(NumeriFuoriCentro, TestoMostrato) {
    EXPECT_EQ(TestoDaCampoFuoriCentro(XTrig, QVariant()), "");
    EXPECT_EQ(TestoDaCampoFuoriCentro(XTrig, QStringLiteral("1234,567")), "1234.567");
    EXPECT_EQ(TestoDaCampoFuoriCentro(XTrig, QStringLiteral(" 12 .5")), "12.5");
    EXPECT_EQ(TestoDaCampoFuoriCentro(CasellaFoglio, 12), "12");
    EXPECT_EQ(TestoDaCampoFuoriCentro(Comune, QStringLiteral("Roma, 1")), "Roma, 1");
}

} // namespace
} // namespace gravo
