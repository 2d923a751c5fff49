#include "terrain/core/chiave_estremo.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace gravo {
namespace {

constexpr double Infinito = std::numeric_limits<double>::infinity();

// The double nearest to a decimal text.
double DaTesto(const std::string& testo) {
    double v = 0;
    std::from_chars(testo.data(), testo.data() + testo.size(), v);
    return v;
}

std::string Esatto(double v) {
    return QString::number(v, 'g', 17).toStdString();
}

// The value, its opposite and the `passi` doubles on either side of both.
void ConVicini(std::vector<double>& valori, double v, int passi = 2) {
    for (const double s : {v, -v}) {
        double giu = s, su = s;
        valori.push_back(s);
        for (int i = 0; i < passi; ++i) {
            giu = std::nextafter(giu, -Infinito);
            su = std::nextafter(su, Infinito);
            valori.push_back(giu);
            valori.push_back(su);
        }
    }
}

// Every value goes in once as X and once as Y, each time beside another value of the list.
void VerificaComeLaViaGenerale(const std::vector<double>& valori) {
    for (std::size_t i = 0; i < valori.size(); ++i) {
        const double x = valori[i], y = valori[valori.size() - 1 - i];
        ASSERT_EQ(ChiaveEstremo(x, y), detail::ChiaveEstremoLenta(x, y))
            << Esatto(x) << " " << Esatto(y);
    }
}

std::string Cifre(std::mt19937_64& caso, int quante) {
    std::string testo;
    for (int i = 0; i < quante; ++i)
        testo.push_back(static_cast<char>('0' + caso() % 10));
    return testo;
}

// A whole part of 1 to 10 digits, survey sizes (6 and 7 digits) most often.
std::string Intera(std::mt19937_64& caso) {
    static constexpr int cifre[] = {1, 2, 3, 4, 5, 6, 6, 6, 7, 7, 7, 7, 8, 9, 10};
    const int n = cifre[caso() % std::size(cifre)];
    return std::to_string(1 + caso() % 9) + Cifre(caso, n - 1);
}

TEST(ChiaveEstremo, IRunDelleCoordinate) {
    struct Caso {
        double x, y;
        const char* chiave;
    };
    const Caso casi[] = {
        {1'523'456.789, 5'030'037.026, "     1523456.789     5030037.026"},
        {0.0, -0.0, "               .               ."},
        {-0.0000004, 0.0000005, "               .         .000001"},
        // 1523456.7891235 reads back as ...78912350 at 15 digits: the half rounds up.
        {1'523'456.7891235, -12.25, "  1523456.789124          -12.25"},
        // Wider than the run: cut on the left, the sign with it; 15 digits leave 5 decimals.
        {-1'234'567'890.123456, 1e300, " 234567890.12346 00000000000000."},
        {std::nan(""), Infinito, "               .               ."},
    };
    for (const Caso& c : casi) {
        EXPECT_EQ(ChiaveEstremo(c.x, c.y), QLatin1StringView(c.chiave)) << Esatto(c.x);
        EXPECT_EQ(detail::ChiaveEstremoLenta(c.x, c.y), QLatin1StringView(c.chiave)) << Esatto(c.x);
    }
}

// Survey coordinates as surveyed (up to four decimals) and as computed (every bit used).
TEST(ChiaveEstremo, ComeLaViaGeneraleSulleCoordinate) {
    std::mt19937_64 caso(20);
    std::uniform_real_distribution<double> rilievo(100'000.0, 10'000'000.0);
    std::vector<double> valori;
    for (int i = 0; i < 8'000; ++i) {
        const double calcolato = rilievo(caso);
        valori.push_back(i % 2 == 0 ? calcolato : -calcolato);
        valori.push_back(DaTesto(Intera(caso) + "." + Cifre(caso, 1 + i % 4)));
        valori.push_back(
            std::ldexp(static_cast<double>(caso() >> 11), static_cast<int>(caso() % 100) - 80));
    }
    VerificaComeLaViaGenerale(valori);
}

// The roundings of the way: halves of the sixth decimal; 9-decimal texts whose 16th or
// later digits decide the 15-digit rounding and, through it, the sixth decimal
// (x.xxxxxx495 goes up or down with the double read back); doubles exactly halfway at the
// ninth decimal (multiples of 2^-10) or at the 15th digit (16 digits ending in 5); each
// with its neighbouring doubles.
TEST(ChiaveEstremo, ComeLaViaGeneraleSulleMeta) {
    std::mt19937_64 caso(21);
    std::vector<double> valori;
    for (int i = 0; i < 600; ++i) {
        const std::string intera = Intera(caso);
        const std::string sei = Cifre(caso, 6);
        ConVicini(valori, DaTesto(intera + "." + sei + "5"));
        ConVicini(valori, DaTesto(intera + "." + Cifre(caso, 5) + "4995"));
        ConVicini(valori, DaTesto(intera + "." + Cifre(caso, 5) + "49" + Cifre(caso, 1) + "5"));
        ConVicini(valori, DaTesto(intera + "." + Cifre(caso, 5) + "9999995"));
        const double intero = static_cast<double>(caso() % 20'000'000);
        ConVicini(valori, intero + static_cast<double>(caso() % 1024) / 1024.0, 1);
        // 7, 8 or 9 whole digits and a fraction whose last digit, 5, is the 16th.
        const int cifreIntere = 7 + i % 3;
        const double base = std::pow(10.0, cifreIntere - 1) * static_cast<double>(1 + caso() % 9);
        ConVicini(valori,
                  base + static_cast<double>(caso() % 1'000'000) +
                      std::ldexp(static_cast<double>(caso() % 512), cifreIntere - 16),
                  1);
    }
    VerificaComeLaViaGenerale(valori);
}

// Zero and the values at the edges of the runs and of the way's reach, and values of every
// size and bit pattern, no numbers included.
TEST(ChiaveEstremo, ComeLaViaGeneraleAgliEstremi) {
    std::vector<double> valori = {std::nan(""), Infinito, -Infinito};
    constexpr double Minimo = std::numeric_limits<double>::min();
    constexpr double Massimo = std::numeric_limits<double>::max();
    const double estremi[] = {0.0,
                              5e-324,
                              Minimo,
                              1e-300,
                              1e-10,
                              4.9999999e-10,
                              5e-10,
                              1e-9,
                              4.5e-7,
                              5e-7,
                              9.999995e-1,
                              999'999.9999995,
                              999'999.999999999,
                              1e6,
                              9'999'999.9999995,
                              9'999'999.999999999,
                              99'999'999.9999995,
                              1e8,
                              123'456'789.123456,
                              9'999'999'999.9999995,
                              1e10,
                              2e10,
                              9'007'199'254'740'992.0,
                              1e15,
                              1e16,
                              1e21,
                              1e300,
                              Massimo};
    for (const double v : estremi)
        ConVicini(valori, v, 3);
    std::mt19937_64 caso(22);
    for (int i = 0; i < 6'000; ++i) {
        valori.push_back(
            std::ldexp(static_cast<double>(caso() >> 11), static_cast<int>(caso() % 140) - 120));
        valori.push_back(std::bit_cast<double>(caso()));
    }
    VerificaComeLaViaGenerale(valori);
}

} // namespace
} // namespace gravo
