#include "dxf/core/numeri_dxf.h"
#include "support/stampa_qt.h"

#include <cmath>
#include <gtest/gtest.h>
#include <random>

namespace gravo {
namespace {

// Coordinates of either precision: six decimals right-aligned in 14 characters, and a value
// that does not fit written wider, whole.
TEST(FormaFissa, SeiDecimaliIn14Caratteri) {
    const struct {
        double valore;
        const char* atteso;
    } doppi[] = {
        {1234.5, "   1234.500000"},
        {0.0, "      0.000000"},
        {-5.25, "     -5.250000"},
        {1234567.5, "1234567.500000"}, // seven digits fill the field
        {5012345.678901, "5012345.678901"},
        {0.0000004, "      0.000000"},
        {-0.0000004, "      0.000000"}, // no sign left without a digit
        {0.1234565, "      0.123457"},  // halves away from zero
        {-1234567.5, "-1234567.500000"}, // wider: the sign is kept
        {12345678.25, "12345678.250000"},
    };
    for (const auto& c : doppi)
        EXPECT_EQ(FormaFissa(c.valore), c.atteso) << c.valore;

    // A single keeps 7 significant digits before the six decimals are written.
    const struct {
        float valore;
        const char* atteso;
    } singoli[] = {
        {2.0f, "      2.000000"},
        {12345.678f, "  12345.680000"},
        {1234567.5f, "1234568.000000"},
        {-0.75f, "     -0.750000"},
        {-98765432.0f, "-98765430.000000"},
    };
    for (const auto& c : singoli)
        EXPECT_EQ(FormaFissa(c.valore), c.atteso) << c.valore;
}

// The composition from the digits against the line formatter's path, on values of every size
// around the field's limits and on decimal values whose seventh decimal is a half.
TEST(FormaFissa, ComeIlFormatoreSuValoriCasuali) {
    std::mt19937_64 caso(48);
    std::uniform_real_distribution<double> esponente(-6.0, 9.0);
    std::uniform_int_distribution<long long> millesimi(-5'000'000'000LL, 5'000'000'000LL);
    int diversi = 0;
    for (int i = 0; i < 50'000; ++i) {
        const double segno = (i % 2) ? -1.0 : 1.0;
        const double valore = i % 3 == 0   ? segno * std::pow(10.0, esponente(caso))
                              : i % 3 == 1 ? double(millesimi(caso)) / 1000.0
                                           : double(millesimi(caso)) / 1e7 + 5e-7;
        if (FormaFissa(valore) != FormaFissaDiRiferimento(valore) && ++diversi < 10)
            ADD_FAILURE() << valore << ": " << FormaFissa(valore).toStdString() << " / "
                          << FormaFissaDiRiferimento(valore).toStdString();
        const float singolo = static_cast<float>(valore);
        if (FormaFissa(singolo) != FormaFissaDiRiferimento(singolo) && ++diversi < 10)
            ADD_FAILURE() << singolo << "f: " << FormaFissa(singolo).toStdString() << " / "
                          << FormaFissaDiRiferimento(singolo).toStdString();
    }
    EXPECT_EQ(diversi, 0);
}

TEST(FormaBreve, SetteCifreSenzaSpazi) {
    const struct {
        float valore;
        const char* atteso;
    } casi[] = {
        {1.0f, "1"},         {0.5f, ".5"},           {2.5f, "2.5"},  {0.8f, ".8"},
        {0.0f, "0"},         {-0.25f, "-.25"},       {1.0e-5f, "1E-05"},
        {1234567.5f, "1234568"}, {3.1415927f, "3.141593"},
    };
    for (const auto& c : casi)
        EXPECT_EQ(FormaBreve(c.valore), c.atteso) << c.valore;
}

} // namespace
} // namespace gravo
