// The pair scanner's reading of numbers: the common ones read on a short path, every one as
// the C library's strtod reads it, and a value that is no number refused with its line.
#include "dxf/core/lettore_coppie_dxf.h"

#include "platform/errore.h"
#include "support/cartella_prova.h"

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace gravo {
namespace {

using namespace prova;

TEST(LettoreCoppieDxfTest, NumeriComeLiLeggeStrtod) {
    const char* const numeri[] = {
        "1501687.596",
        "5004594.013",
        "-0.1",
        "0.3",
        "5.",
        ".5",
        "-.5",
        "-0",
        "007.25",
        "0.000000000000001",
        "123456789012345",
        // Past the short path: sixteen digits and more, an exponent, a plus.
        "1234567890123456",
        "9007199254740993",
        "1.7976931348623157",
        "1E3",
        "2.5e-3",
        "+5",
    };
    QByteArray disegno;
    for (const char* numero : numeri)
        disegno += QByteArray(" 10\r\n") + numero + "\r\n";
    const CartellaProva cartella;
    cartella.scrivi("numeri.dxf", disegno);
    LettoreCoppieDxf coppie(cartella.file("numeri.dxf"));
    for (const char* numero : numeri) {
        ASSERT_TRUE(coppie.Leggi()) << numero;
        const double atteso = std::strtod(numero, nullptr);
        const double letto = coppie.Numerico();
        EXPECT_EQ(letto, atteso) << numero;
        EXPECT_EQ(std::signbit(letto), std::signbit(atteso)) << numero;
    }
    EXPECT_FALSE(coppie.Leggi());
}

// Forms the short path turns away are still refused, naming the line.
TEST(LettoreCoppieDxfTest, ValoreNonNumericoRifiutato) {
    for (const char* valore : {"1.2.3", "-", ".", "12a", "--1", "1 2"}) {
        const CartellaProva cartella;
        cartella.scrivi("d.dxf", QByteArray("10\n0\n20\n") + valore + "\n");
        LettoreCoppieDxf coppie(cartella.file("d.dxf"));
        ASSERT_TRUE(coppie.Leggi());
        EXPECT_EQ(coppie.Numerico(), 0.0);
        ASSERT_TRUE(coppie.Leggi());
        try {
            coppie.Numerico();
            ADD_FAILURE() << valore;
        } catch (const Errore& e) {
            EXPECT_EQ(e.numero(), 62);
            EXPECT_TRUE(e.descrizione().contains(QStringLiteral("riga 4"))) << valore;
        }
    }
}

} // namespace
} // namespace gravo
