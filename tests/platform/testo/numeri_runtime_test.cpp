/*
 * Checks reading numbers from text, rounding them to integers and writing them as text, against
 * tables of inputs and expected results. Reading and the extraction of significant digits are also
 * compared with the C and C++ libraries on thousands of random values from fixed seeds. Results
 * that do not fit must end in an Errore numbered 6, which one shared helper checks.
 */
#include "platform/testo/numeri_runtime.h"

#include "platform/errore.h"

#include "support/stampa_qt.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <random>
#include <string>
#include <vector>

namespace gravo {
namespace {

// Passes only when the action throws an Errore with number 6 and description "Overflow".
// ADD_FAILURE records the failure without throwing, so the catch below does not see it.
void AttendiOverflow(auto&& azione, const char* caso) {
    try {
        azione();
        ADD_FAILURE() << caso << ": no overflow";
    } catch (const Errore& e) {
        EXPECT_EQ(e.numero(), 6) << caso;
        EXPECT_EQ(e.descrizione(), "Overflow") << caso;
    }
}

TEST(Val, NumeroInTesta) {
    struct Caso {
        const char* testo;
        double atteso;
    } casi[] = {
        {"", 0},           {"abc", 0},
        {"12.5", 12.5},    {"  -12.5xyz", -12.5},
        {"+.5", 0.5},      {"1 234.5", 1234.5}, // blanks anywhere are skipped
        {"\t1\n2", 12},                         // so are tabs and line feeds
        {"- 3", -3},       {"1,5", 1},          // "," is not a decimal point here
        {"1.2.3", 1.2},    {"1e3", 1000},
        {"2.5E-2", 0.025}, {"1D2", 100}, // the other exponent letter
        {"1e", 1},                       // an exponent without digits is ignored
        {"1e+", 1},        {"-", 0},
        {".", 0},          {"--1", 0},
        {"1e-400", 0}, // below a double's range reads as zero
        {"0.1", 0.1},      {"00012.500", 12.5},
        {"5,01", 5},
    };
    for (const Caso& c : casi) {
        EXPECT_DOUBLE_EQ(Val(QString::fromUtf8(c.testo)), c.atteso) << c.testo;
    }
}

// Plain decimals, as grids and files hold them, read to the very double that the C library's
// correctly rounded strtod gives: digits near a half between two doubles included, and the
// sign of a zero kept.
TEST(Val, DecimaliComeStrtod) {
    // A locale object of its own, handed to strtod_l, keeps "." as the decimal point whatever
    // locale the process runs in, and leaves that locale unchanged.
    const locale_t localeC = newlocale(LC_ALL_MASK, "C", nullptr);
    std::mt19937 caso(49);
    auto cifre = [&](int quante) {
        std::string c;
        for (int i = 0; i < quante; ++i)
            c += static_cast<char>('0' + caso() % 10);
        return c;
    };
    // Among these, 9007199254740993 is 2^53 + 1, exactly halfway between two doubles, and must go
    // to the even one, 9007199254740992.
    std::vector<std::string> testi = {"-0",
                                      "-0.000",
                                      "+.5",
                                      "7.",
                                      "  -12.345",
                                      "000.10",
                                      "0.1",
                                      "9007199254740993",
                                      "1234567.8901234567",
                                      "0.30000000000000004441"};
    for (int i = 0; i < 20000; ++i) {
        // Up to two blanks, a sign, 0 to 8 integer digits and, three times in four, a point with 0
        // to 13 decimals: up to 21 digits, more than a double holds.
        std::string t(caso() % 3, ' ');
        t += "+-"[caso() % 2];
        t += cifre(static_cast<int>(caso() % 9));
        if (caso() % 4 != 0)
            t += "." + cifre(static_cast<int>(caso() % 14));
        testi.push_back(t);
    }
    for (const std::string& t : testi) {
        // A draw may hold no digit, such as "-."; strtod converts nothing there and returns a
        // positive zero, which is no reference for the sign.
        if (t.find_first_of("0123456789") == std::string::npos)
            continue;
        const double atteso = strtod_l(t.c_str(), nullptr, localeC);
        const double letto = Val(QString::fromStdString(t));
        // Comparing bits allows no tolerance and tells -0 from 0, which == takes as equal.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(letto), std::bit_cast<std::uint64_t>(atteso)) << t;
    }
    freelocale(localeC);
}

TEST(Val, OltreIlDoubleEOverflow) {
    AttendiOverflow([] { Val("1e400"); }, "1e400");
    AttendiOverflow([] { Val("-1" + QString(400, u'0')); }, "400 cifre");
    // The exponent itself does not fit in 64 bits, so it cannot simply be read into an integer.
    AttendiOverflow([] { Val("1e99999999999999999999999"); }, "esponente enorme");
    // A large exponent alone is no overflow: the 1 is the 19th decimal, so the value is
    // 10^(300-19).
    EXPECT_DOUBLE_EQ(Val("0.0000000000000000001e300"), 1e281);
}

// Exact halves go to the even neighbour, 2.5 to 2 and 3.5 to 4. The range applies to the rounded
// value: -32768.5 is below the 16-bit minimum but rounds to -32768 and is accepted.
TEST(CIntCLng, ArrotondamentoAlPari) {
    struct Caso {
        double valore;
        int atteso;
    } casi[] = {
        {2.5, 2},         {3.5, 4},           {-2.5, -2}, {-3.5, -4}, {2.4999, 2},
        {2.5001, 3},      {0.5, 0},           {-0.5, 0},  {1.5, 2},   {-1.4, -1},
        {32767.4, 32767}, {-32768.5, -32768}, {0, 0},
    };
    for (const Caso& c : casi) {
        EXPECT_EQ(CInt(c.valore), c.atteso) << c.valore;
        EXPECT_EQ(CLng(c.valore), c.atteso) << c.valore;
    }
    EXPECT_EQ(CLng(2147483647.4), 2147483647);
    EXPECT_EQ(CLng(-2147483648.5), -2147483648LL);
    EXPECT_EQ(CLng(1234567.5), 1234568);
}

TEST(CIntCLng, FuoriCampoEOverflow) {
    AttendiOverflow([] { CInt(32767.5); }, "32767.5"); // rounds to 32768
    AttendiOverflow([] { CInt(-32769); }, "-32769");
    AttendiOverflow([] { CLng(2147483647.5); }, "2147483647.5");
    AttendiOverflow([] { CLng(std::numeric_limits<double>::infinity()); }, "inf");
    // NaN is false in every ordered comparison, so a check looking only for values below the
    // minimum or above the maximum would let it pass.
    AttendiOverflow([] { CInt(std::nan("")); }, "nan");
}

// A blank stands where a minus would be, and the zero before the point is dropped. The form is
// chosen after rounding to 15 significant digits: 999999999999999.9 becomes 1E+15 and so takes the
// exponent. Small values switch to it between .0001 and 1E-05.
TEST(Str, Double) {
    struct Caso {
        double valore;
        const char* atteso;
    } casi[] = {
        {0, " 0"},
        {-0.0, " 0"},
        {0.5, " .5"},
        {-0.5, "-.5"},
        {1200, " 1200"},
        {-4.5, "-4.5"},
        {0.1 + 0.2, " .3"}, // the binary tail never shows
        {1.0 / 3, " .333333333333333"},
        {2.0 / 3, " .666666666666667"},
        {123456789012345, " 123456789012345"},
        {999999999999999.9, " 1E+15"},
        {1e15, " 1E+15"},
        {-1.5e20, "-1.5E+20"},
        {1.5e300, " 1.5E+300"},
        {0.0001, " .0001"},
        {0.00012345, " .00012345"},
        {0.00001, " 1E-05"},
        {-1.5e-7, "-1.5E-07"},
        {1234.5678, " 1234.5678"},
    };
    for (const Caso& c : casi) {
        EXPECT_EQ(Str(c.valore), c.atteso) << c.valore;
    }
}

// The float field selects the 7-digit conversion: 1234567 still fits in plain form, while 12345678
// needs eight digits and is rounded to 1.234568E+07.
TEST(Str, SingleSetteCifre) {
    struct Caso {
        float valore;
        const char* atteso;
    } casi[] = {
        {0.1f, " .1"}, // not .100000001490116
        {2.5f, " 2.5"},
        {-0.35f, "-.35"},
        {1234567.0f, " 1234567"},
        {12345678.0f, " 1.234568E+07"},
        {1e7f, " 1E+07"},
        {1e-5f, " 1E-05"},
        {123.4567f, " 123.4567"},
    };
    for (const Caso& c : casi) {
        EXPECT_EQ(Str(c.valore), c.atteso) << c.valore;
    }
}

// The significant digits against the standard library's own rounding of the binary value to
// 15 (and 7) digits, trailing zeros aside: on values of every size, on values of few digits
// (millimetres, sums of them) and on values just beside a rounding half.
TEST(CifreSignificative, ComeLArrotondamentoDellaLibreria) {
    // Gives digits and exponent as one comparable string. For 1234.5 at 7 digits to_chars writes
    // 1.234500e+03; without point and trailing zeros that is "12345 3".
    const auto attese = [](double valore, int significative) {
        char testo[64];
        const auto esito = std::to_chars(testo, testo + sizeof testo, valore,
                                         std::chars_format::scientific, significative - 1);
        const std::string t(testo, esito.ptr);
        const std::size_t e = t.find('e');
        std::string cifre = t.substr(0, 1) + (e > 1 ? t.substr(2, e - 2) : std::string());
        cifre.erase(cifre.find_last_not_of('0') + 1);
        return cifre + " " + std::to_string(std::stoi(t.substr(e + 1)));
    };
    const auto lette = [](double valore, int significative) {
        Scientifica s = CifreSignificative(valore, significative);
        s.cifre.erase(s.cifre.find_last_not_of('0') + 1);
        return s.cifre + " " + std::to_string(s.esponente);
    };
    std::mt19937_64 caso(49);
    std::uniform_real_distribution<double> esponente(-320.0, 308.0);
    std::uniform_int_distribution<long long> millesimi(1, 9'000'000'000'000LL);
    // Counts every mismatch, but only the first nine are printed; the check after the loop fails
    // on the total.
    int diversi = 0;
    for (int i = 0; i < 30'000; ++i) {
        const double millimetri = double(millesimi(caso)) / 1000.0;
        // The fourth value gets a 5 in the eighth decimal, then moves one double toward zero. The
        // last lies beside a half at 15 digits; at 7 its nines carry into the next power of ten,
        // changing the exponent.
        const double valori[] = {
            std::pow(10.0, esponente(caso)),
            millimetri,
            millimetri + 0.75,
            std::nextafter(double(millesimi(caso)) / 1e7 + 5e-8, 0.0),
            9.999999999999995 * std::pow(10.0, double(i % 20 - 10)),
        };
        for (const double v : valori)
            for (const int significative : {15, 7})
                if (lette(v, significative) != attese(v, significative) && ++diversi < 10)
                    ADD_FAILURE() << v << " a " << significative << ": " << lette(v, significative)
                                  << " / " << attese(v, significative);
    }
    EXPECT_EQ(diversi, 0);
}

// A "0" always gives a digit, a "#" only a needed one. Halves are judged on the value at 15
// significant digits: 2.675 is slightly less in binary, yet gives 2.68. With "#-#", 5551234 puts 4
// in the last placeholder and 555123 in the first.
TEST(Format, SegnapostoCifre) {
    struct Caso {
        double valore;
        const char* figura;
        const char* atteso;
    } casi[] = {
        {12.3456, "####0.000", "12.346"},
        {12.5, "#######.##0", "12.500"},
        {12.5, "##.###", "12.5"},
        {12, "##.###", "12."},
        {0.5, "####0.000", "0.500"},
        {0.5, "#.##", ".5"},
        {-0.5, "#.##", "-.5"},
        {1000, "########.######", "1000."},
        {0.25, "########.######", ".25"},
        {0, "#.##", "."},
        {0, "#", ""},
        {0, "0.000", "0.000"},
        {2.5, "0", "3"}, // halves away from zero
        {-2.5, "0", "-3"},
        {1.0005, "0.000", "1.001"}, // 1.000499999... in binary, 1.0005 at 15 digits
        {2.675, "0.00", "2.68"},
        {0.995, "0.00", "1.00"}, // the carry reaches the integer part
        {99.96, "#.#", "100."},
        {-1234.56789, "######0.000000", "-1234.567890"},
        {12, "0000", "0012"},
        {123456, "00", "123456"}, // integer digits are never cut
        {1234.5, "#0.0#", "1234.5"},
        {1234.55, "#0.0#", "1234.55"},
        {1234.5, "#0.#0", "1234.50"}, // shown up to the last "0"
        {1234.4, "#0.##", "1234.4"},
        {5551234, "###-####", "555-1234"},
        {5551234, "#-#", "555123-4"}, // extra digits go to the leftmost placeholder
        {5, "###-####", "-5"},        // literals stay, digits fill from the right
        {-0.0001, "0.000", "0.000"},  // no sign when no digit is left
        {-0.0005, "0.000", "-0.001"},
        {0.1 + 0.2, "0.00000000000000000", "0.30000000000000000"},
        {1e20, "0.0", "100000000000000000000.0"},
        {1.5e-10, "0.000", "0.000"},
        {12.5, "0.00 m", "12.50 m"},
    };
    for (const Caso& c : casi) {
        EXPECT_EQ(Format(c.valore, c.figura, u'.'), c.atteso) << c.valore << " " << c.figura;
    }
}

// The argument changes only the output: the figure still marks the decimals with ".". A figure
// without a point gets no separator.
TEST(Format, SeparatoreDelLocale) {
    EXPECT_EQ(Format(3.14159, "0.00", u','), "3,14");
    EXPECT_EQ(Format(0.0400000001, "###0.000", u','), "0,040");
    EXPECT_EQ(Format(-0.5, "#.##", u','), "-,5");
    EXPECT_EQ(Format(1000, "####.##", u','), "1000,");
    EXPECT_EQ(Format(12, "0000", u','), "0012");
}

TEST(Format, NonFinitoEOverflow) {
    AttendiOverflow([] { Format(std::numeric_limits<double>::infinity(), "0", u'.'); }, "inf");
}

} // namespace
} // namespace gravo
