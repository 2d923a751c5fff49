// Leica GSI-8: station lines, readings, word values with their signs, refusals.
#include "transfer/core/lettore_leica.h"

#include "lettura_prova.h"
#include "platform/errore.h"
#include "transfer/core/errori_importazione.h"

#include <gtest/gtest.h>

namespace gravo {
namespace {

using prova::Attese;
using prova::Leggi;

QString Fixture(const char* nome) {
    return prova::fixture(QStringLiteral("transfer/") + QString::fromUtf8(nome));
}

TEST(LeggiLeica, StationsAndReadingsInBothModes) {
    // Station 101 has the orientation word 25 between its number and word 84.
    const auto esitoI = Leggi(LeggiLeica, Fixture("rilievo.gsi"), QStringLiteral("I"));
    // Angles carry five decimals here, and values are compared as text: a zero angle is expected
    // as ".00000", with no digit before the point.
    EXPECT_EQ(esitoI.tabella.Righe(),
              Attese({
                  {"101", nullptr, "", "1.550", "", "", ""},
                  {"101", "P01", "PALO", "1.300", "45.678", "98.76540", "123.45678"},
                  {"101", "P02", "", "1.300", "10.000", "105.00000", "200.00000"},
                  {"S102", nullptr, "", "", "", "", ""},
                  // Read twice from S102: the later line replaces the row.
                  {"S102", "P01", "", "1.500", "21.000", "100.00000", "310.00000"},
                  {"S102", "0", "", "", "", "", ".00000"},
              }));

    // Words 32 and 33 as they stand, the sign of 33 kept; otherwise 31 and 22 reduced.
    const auto esitoR = Leggi(LeggiLeica, Fixture("rilievo.gsi"), QStringLiteral("R"));
    // P02 was sighted at 105.00000 gon, below the horizon, so its height difference is negative:
    // 10.000 reduces to 9.969 and -0.785. The expected text is "-.785", without the zero that
    // 0.886 and 0.000 have.
    EXPECT_EQ(esitoR.tabella.Righe(),
              Attese({
                  {"101", nullptr, "", "1.550", "", "", ""},
                  {"101", "P01", "PALO", "1.300", "45.669", "0.886", "123.45678"},
                  {"101", "P02", "", "1.300", "9.969", "-.785", "200.00000"},
                  {"S102", nullptr, "", "", "", "", ""},
                  {"S102", "P01", "", "1.500", "21.000", "0.000", "310.00000"},
                  {"S102", "0", "", "", "", "", ".00000"},
              }));
    EXPECT_EQ(esitoR.conteggi.nonRidotte, 0);
}

TEST(LeggiLeica, EveryLineEndEndsALine) {
    prova::CartellaProva cartella;
    // Word 84 makes the first line a station; word 88 gives its height, 00001600 read as 1.600.
    // The zeros that fill the names on the left are dropped, so 00000S01 becomes S01 and 000000P1
    // becomes P1.
    const QStringList righe{QStringLiteral("110001+00000S01 84..10+00012345 88..10+00001600 "),
                            QStringLiteral("110002+000000P1 21.322+10000000 "), QString()};
    // The same lines are written with each line end in turn and must give the same table. A lone
    // "\r" must separate lines as well, or the point would be lost in the station line.
    for (const QByteArray fine : {"\r\n", "\n", "\r"}) {
        const QString percorso = prova::FileProva(cartella, QStringLiteral("f.gsi"), righe, fine);
        EXPECT_EQ(Leggi(LeggiLeica, percorso, QStringLiteral("I")).tabella.Righe(),
                  Attese({
                      {"S01", nullptr, "", "1.600", "", "", ""},
                      {"S01", "P1", "", "", "", "", "100.00000"},
                  }))
            << fine.toHex().toStdString();
    }
}

// The first line ends in a single character of a word, which adds no value but doesn't cost the
// point its row. In the second, word 21 has three digits instead of eight: the decimal point goes
// after the third, so 12345678 would give 123.45678 and 123 gives "123.".
TEST(LeggiLeica, AShortLastWordIsReadAsFarAsItGoes) {
    prova::CartellaProva cartella;
    const QString percorso = prova::FileProva(
        cartella, QStringLiteral("f.gsi"),
        {QStringLiteral("110001+000000P1 2"), QStringLiteral("110002+000000P2 21.322+123")});
    // No station line precedes these points, so they are stored under the empty station and no
    // station row is made.
    EXPECT_EQ(Leggi(LeggiLeica, percorso, QStringLiteral("I")).tabella.Righe(),
              Attese({
                  {"", "P1", "", "", "", "", ""},
                  {"", "P2", "", "", "", "", "123."},
              }));
}

TEST(LeggiLeica, RefusedFilesNameTheLine) {
    prova::CartellaProva cartella;
    const struct {
        const char* riga;
        const char* inizio;
    } casi[] = {
        {"*110001+0000000000000P01 21.322+0000000012345678 ",
         "Riga 2: il file è in formato GSI-16"},
        {"110001+000000P1 21.324+12345678 ", "Riga 2: la parola 21 ha gli angoli in gradi "
                                             "sessagesimali (unità 4)"},
        {"110001+000000P1 22.323+09000000 ", "Riga 2: la parola 22 ha gli angoli in gradi "
                                             "sessadecimali (unità 3)"},
        {"110001+000000P1 21.325+12345678 ", "Riga 2: la parola 21 ha gli angoli in mil"},
    };
    for (const auto& caso : casi) {
        const QString percorso = prova::FileProva(
            cartella, QStringLiteral("f.gsi"),
            {QStringLiteral("110001+00000S01 84..10+00012345 "), QString::fromUtf8(caso.riga)});
        try {
            Leggi(LeggiLeica, percorso, QStringLiteral("I"));
            // Reached when the file is read without an error; the offending line identifies the
            // case, and the loop goes on to the next.
            ADD_FAILURE() << caso.riga;
        } catch (const Errore& errore) {
            EXPECT_EQ(errore.numero(), ErroreFormatoRifiutato);
            // inizio is only the beginning of the message. It goes through fromUtf8 because the
            // expected texts contain accented letters.
            EXPECT_TRUE(errore.descrizione().startsWith(QString::fromUtf8(caso.inizio)))
                << errore.descrizione().toStdString();
        }
    }
}

} // namespace
} // namespace gravo
