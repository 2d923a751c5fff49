/*
 * Checks that text typed in a box parses as one whole number or gives no value, and how the
 * refusal hint is worded.
 */
#include "calculators/core/numero_casella.h"

#include <gtest/gtest.h>

namespace gravo {
namespace {

TEST(NumeroCasella, SoloUnNumeroInteroNellaCasella) {
    struct Caso {
        const char* testo;
        std::optional<double> valore;
    };
    // D marks an exponent as E does: "2D2" is 2 × 10² = 200. 1e999 exceeds a double's range and
    // yields no value, not infinity.
    const Caso casi[] = {
        {"1234.5", 1234.5},
        {"1 234,5", 1234.5},
        {"-12.25", -12.25},
        {".5", 0.5},
        {"7.", 7.0},
        {"0", 0.0},
        {"+3", 3.0},
        {"1.5E3", 1500.0},
        {"2D2", 200.0},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"-", std::nullopt},
        {".", std::nullopt},
        {"12a", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1e999", std::nullopt},
        {"abc", std::nullopt},
    };
    // An empty optional never equals 0.0, so blank text cannot pass as zero.
    for (const Caso& c : casi)
        EXPECT_EQ(NumeroCasella(QString::fromUtf8(c.testo)), c.valore) << c.testo;
}

TEST(NumeroCasella, SuggerimentoNominaLaCasella) {
    // The caption's leading space is dropped from the hint.
    EXPECT_EQ(SuggerimentoNumero(QStringLiteral(" Coordinata Nord")),
              "Coordinata Nord: inserire un numero");
}

} // namespace
} // namespace gravo
