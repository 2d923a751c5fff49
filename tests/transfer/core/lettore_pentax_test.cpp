// Pentax R300 lines: fields at single blanks, the station on every line.
#include "transfer/core/lettore_pentax.h"

#include "lettura_prova.h"

#include <gtest/gtest.h>

namespace gravo {
namespace {

using prova::Attese;
using prova::Leggi;

TEST(LeggiPentax, FixtureInBothModes) {
    const QString percorso = prova::fixture(QStringLiteral("transfer/rilievo.odb"));
    // The short line in the middle is passed over; the later line of S1 gives its station
    // height and replaces the reading of 101.
    EXPECT_EQ(Leggi(LeggiPentax, percorso, QStringLiteral("I")).tabella.Righe(),
              Attese({
                  {"S1", nullptr, "", "1.560", "", "", ""},
                  {"S1", "101", "RIPETUTO", "1.500", "45.679", "98.7650", "123.4570"},
                  {"S1", "102", "ANGOLO SUD", "1.300", "10.000", "100.0000", "200.0000"},
                  {"S2", nullptr, "", "1.600", "", "", ""},
                  {"S2", "101", "A B C D E", "1.300", "20.000", "99.0000", "300.0000"},
              }));
    EXPECT_EQ(Leggi(LeggiPentax, percorso, QStringLiteral("R")).tabella.Righe(),
              Attese({
                  {"S1", nullptr, "", "1.560", "", "", ""},
                  {"S1", "101", "RIPETUTO", "1.500", "45.670", "0.886", "123.4570"},
                  {"S1", "102", "ANGOLO SUD", "1.300", "10.000", "0.000", "200.0000"},
                  {"S2", nullptr, "", "1.600", "", "", ""},
                  {"S2", "101", "A B C D E", "1.300", "19.998", "0.314", "300.0000"},
              }));
}

TEST(LeggiPentax, LineLayouts) {
    const struct {
        const char* riga;
        prova::RigaAttesa lettura;
    } casi[] = {
        // Two blanks give an empty field: every later field moves one place.
        {"S1 101 A B  1.550 1.300 98.7650 123.4560 45.678 X",
         {"S1", "101", "45.678 X", "1.550", "123.4560", "1.300", "98.7650"}},
        {"S1  A B 1.550 1.300 98.7650 123.4560 45.678 SUD", // empty point
         {"S1", "0", "SUD", "1.300", "45.678", "98.7650", "123.4560"}},
        // More than 21 fields: the first ones are read.
        {"S1 7 A B 1.5 1.3 99 10 5 a b c d e f g h i j k l m n o p",
         {"S1", "7", "a b c d e", "1.3", "5", "99", "10"}},
    };
    prova::CartellaProva cartella;
    for (const auto& caso : casi) {
        const QString percorso =
            prova::FileProva(cartella, QStringLiteral("r.odb"), {QString::fromUtf8(caso.riga)});
        const auto esito = Leggi(LeggiPentax, percorso, QStringLiteral("I"));
        const auto atteso = Attese({caso.lettura}).begin()->second;
        EXPECT_EQ(esito.tabella.Riga(atteso.Vertice, atteso.Punto), atteso) << caso.riga;
        EXPECT_EQ(esito.tabella.Conta(), 2u) << caso.riga;
    }
}

} // namespace
} // namespace gravo
