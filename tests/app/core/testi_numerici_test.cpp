/*
 * Checks the conversions between typed numbers and the two decimal conventions, comma and point.
 * SeparatoriDaLocale yields the pair of separators that NumeroLocale and DecimaleLocale write
 * with, and NormalizzaNumero turns the text back into the point form that Val reads.
 * FormattaMigliaiaLocale takes either separator and groups the digits for display. Tables fix the
 * exact texts, and a random run checks that the value read does not depend on the locale.
 */
#include "app/core/testi_numerici.h"

#include "platform/errore.h"
#include "platform/testo/numeri_runtime.h"

#include "support/stampa_qt.h"
#include <QLocale>

#include <gtest/gtest.h>

#include <optional>
#include <random>

namespace gravo {
namespace {

// The first member is the decimal separator to write, the second the one to be replaced by it.
const SeparatoriDecimali Virgola{u',', u'.'};
const SeparatoriDecimali Punto{u'.', u','};

TEST(SeparatoriDaLocale, DalTestoDiUnoEMezzo) {
    const SeparatoriDecimali italiano =
        SeparatoriDaLocale(QLocale(QLocale::Italian, QLocale::Italy));
    EXPECT_EQ(italiano.decimale, u',');
    EXPECT_EQ(italiano.alternativo, u'.');
    const SeparatoriDecimali inglese =
        SeparatoriDaLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(inglese.decimale, u'.');
    EXPECT_EQ(inglese.alternativo, u',');
    // A locale writing neither "," nor "." after the first digit counts as ".".
    EXPECT_EQ(SeparatoriDaLocale(QLocale(QLocale::Arabic, QLocale::Egypt)).decimale, u'.');
}

TEST(NormalizzaNumero, PrimaVirgolaInPuntoSenzaBlank) {
    struct Caso {
        const char* testo;
        const char* atteso;
    } casi[] = {
        {"", ""},           {"1,5", "1.5"},   {"1 234,5", "1234.5"},
        {"1,2,3", "1.2,3"}, {" 1.5 ", "1.5"}, {"1\t5", "1\t5"}, // only blanks go
    };
    for (const Caso& c : casi) {
        EXPECT_EQ(NormalizzaNumero(c.testo), c.atteso) << c.testo;
    }
}

struct CasoLocale {
    SeparatoriDecimali separatori;
    const char* testo;
    const char* numeroLocale;
    const char* decimaleLocale;
};

TEST(NumeroLocaleEDecimaleLocale, InEntrambiILocali) {
    // The two functions differ only when the text starts with the separator: " .5" gives "0,5"
    // from NumeroLocale and ",5" from DecimaleLocale. "-.5" starts with a sign, so neither adds a
    // zero.
    const CasoLocale casi[] = {
        {Virgola, "1.5", "1,5", "1,5"},
        {Virgola, " .5", "0,5", ",5"},
        {Virgola, "-.5", "-,5", "-,5"},
        {Virgola, "1 234.5", "1234,5", "1234,5"},
        {Virgola, "1,5", "1,5", "1,5"},
        {Virgola, "1.234.5", "1,234.5", "1,234.5"}, // only the first separator
        {Virgola, "", "", ""},
        {Punto, "1,5", "1.5", "1.5"},
        {Punto, ",5", "0.5", ".5"},
        {Punto, "1.5", "1.5", "1.5"},
        {Punto, "1 234,5", "1234.5", "1234.5"},
        {Punto, "1,234,5", "1.234,5", "1.234,5"},
    };
    for (const CasoLocale& c : casi) {
        const QString caso = QString::fromUtf8(c.testo) + " in " + c.separatori.decimale;
        EXPECT_EQ(NumeroLocale(c.testo, c.separatori), c.numeroLocale) << caso.toStdString();
        // DecimaleLocale rewrites its argument, so it works on a copy and the table entry stays
        // usable for the messages.
        QString inPosto = c.testo;
        DecimaleLocale(inPosto, c.separatori);
        EXPECT_EQ(inPosto, c.decimaleLocale) << caso.toStdString();
    }
}

// The number read, or nothing when it overflows.
std::optional<double> Letto(const QString& testo, const SeparatoriDecimali& separatori) {
    try {
        // The same chain a value goes through in use: locale form first, then the point form, then
        // the number.
        return Val(NormalizzaNumero(NumeroLocale(testo, separatori)));
    } catch (const Errore&) {
        // Overflow becomes an empty optional, so two locales that both overflow compare equal,
        // while overflow in just one of them fails the test.
        return std::nullopt;
    }
}

// The line formatter reads its values through NumeroLocale and NormalizzaNumero with a fixed
// pair of separators, counting on the number read being the same in either locale.
TEST(NumeroLocale, LetturaUgualeInEntrambiILocali) {
    std::mt19937 generatore(20240501);
    // Both separators, blanks, signs and exponent letters are included, so most texts are
    // malformed on purpose; a short one such as "9e999" can also overflow.
    const QString alfabeto = QStringLiteral("0123456789,. -+eE");
    std::uniform_int_distribution<int> carattere(0, static_cast<int>(alfabeto.size()) - 1);
    std::uniform_int_distribution<int> lunghezza(0, 10);
    for (int prova = 0; prova < 20000; ++prova) {
        QString testo;
        for (int n = lunghezza(generatore); n > 0; --n) {
            testo += alfabeto[carattere(generatore)];
        }
        ASSERT_EQ(Letto(testo, Virgola), Letto(testo, Punto)) << testo.toStdString();
    }
}

TEST(FormattaMigliaiaLocale, GruppiDiTre) {
    // Groups of three are counted from the right over the whole part with its sign: "-1234" gives
    // "-1 234", but "-123" has four characters and gives "- 123". Zero and unreadable text give an
    // empty result, while "0.00001" is not zero and gives "0" after rounding to four decimals.
    struct Caso {
        const char* testo;
        const char* atteso;
    } casi[] = {
        {"1234567.891", "1 234 567.891"},
        {"1234.5", "1 234.5"},
        {"1234,5", "1 234.5"},  // either separator is the decimal point
        {"1 234.5", "1 234.5"}, // its own display form reads back the same
        {"0.5", "0.5"},
        {",5", "0.5"},
        {"12", "12"},
        {"123", "123"},
        {"123456", "123 456"},
        {"-1234", "-1 234"},
        {"-123", "- 123"}, // the sign counts in the grouping
        {"-0.5", "-.5"},
        {"-1234567.5", "-1 234 567.5"},
        {"0", ""},
        {"abc", ""},
        {"", ""},
        {"1.23456", "1.2346"}, // four decimals
        {"2.00005", "2.0001"}, // halves away from zero
        {"1.99999", "2"},
        {"0.00001", "0"}, // not zero, but rounds to it
        {"-0.00001", "0"},
        {"922337203685477", "922 337 203 685 477"},
        {"-922337203685477", "- 922 337 203 685 477"},
    };
    for (const Caso& c : casi) {
        EXPECT_EQ(FormattaMigliaiaLocale(c.testo), c.atteso) << c.testo;
    }
}

TEST(FormattaMigliaiaLocale, OltreIlLimiteEOverflow) {
    // The first two are one unit beyond the largest whole numbers accepted in the table above, on
    // either side of zero; each must raise error 6 rather than return a wrong text.
    for (const char* testo : {"922337203685478", "-922337203685478", "1e20"}) {
        try {
            FormattaMigliaiaLocale(testo);
            // Reached only if no error was thrown, which the catch block alone would not notice.
            ADD_FAILURE() << testo << ": no overflow";
        } catch (const Errore& e) {
            EXPECT_EQ(e.numero(), 6) << testo;
        }
    }
}

} // namespace
} // namespace gravo
