// HP1000CX records: full readings in a .PRE file, reduced ones in any other.
#include "transfer/core/lettore_hp1000.h"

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

// Builds one record of 149 bytes: a leading space, the fields, then spaces up to the full length.
// Records are joined with no line end between them, so the second starts at byte 150.
// leftJustified doesn't cut a longer text, so fields of more than 148 bytes would shift the
// records after it.
QByteArray Record(const QByteArray& campi) {
    return (" " + campi).leftJustified(149, ' ');
}

TEST(LeggiHP1000, PreFileInBothModes) {
    // The fixture's name ends in lower-case ".pre": the kind is judged in upper case.
    const auto esitoI = Leggi(LeggiHP1000, Fixture("rilievo.pre"), QStringLiteral("I"));
    // R0 comes under station "100", which has no station row of its own. The repeated P1 is kept
    // under the name *P1 instead of replacing the first reading.
    EXPECT_EQ(esitoI.tabella.Righe(),
              Attese({
                  {"100", "R0", "PRIMA", "1.50", "20.000", "100.0000", "10.0000"},
                  {"S1", nullptr, "", "1.55", "", "", ""},
                  {"S1", "P1", "PALO", "1.30", "123.456", "100.0000", "123.4567"},
                  {"S1", "*P1", "PALO", "1.30", "123.457", "100.0002", "123.4568"},
                  {"S1", "0", "", "1.30", "10.000", "90.0000", "50.0000"},
              }));

    // Point 0 shows the reduction: 10.000 at 90.0000 gon gives 9.877 and 1.564. For *P1 the angle
    // 100.0002 is just below the horizon and the height difference about -0.0004, which must
    // appear as 0.000 without a minus sign.
    const auto esitoR = Leggi(LeggiHP1000, Fixture("rilievo.pre"), QStringLiteral("R"));
    EXPECT_EQ(esitoR.tabella.Righe(),
              Attese({
                  {"100", "R0", "PRIMA", "1.50", "20.000", "0.000", "10.0000"},
                  {"S1", nullptr, "", "1.55", "", "", ""},
                  {"S1", "P1", "PALO", "1.30", "123.456", "0.000", "123.4567"},
                  {"S1", "*P1", "PALO", "1.30", "123.457", "0.000", "123.4568"},
                  {"S1", "0", "", "1.30", "9.877", "1.564", "50.0000"},
              }));
}

// The distance in this file is already horizontal, so 45.678 is expected in both modes. Mode "I"
// stores it with a zenith angle of 100.0000, at which slope and horizontal distance are equal.
TEST(LeggiHP1000, PcpHorizontalDistanceIsStoredInTheJobsMode) {
    const struct {
        const char* modo;
        const char* zenit; // a level sight in mode "I", no height difference in mode "R"
    } casi[] = {{"I", "100.0000"}, {"R", ""}};
    for (const auto& caso : casi) {
        const auto esito =
            Leggi(LeggiHP1000, Fixture("rilievo.pcp"), QString::fromLatin1(caso.modo));
        EXPECT_EQ(esito.tabella.Righe(),
                  Attese({
                      {"S1", nullptr, "", "", "", "", ""},
                      {"S1", "P1", "PALO", "", "45.678", caso.zenit, "123.4567"},
                  }))
            << caso.modo;
        // The counter stays at 0 in mode "R" too, although the height difference is empty there.
        EXPECT_EQ(esito.conteggi.nonRidotte, 0);
    }
}

// After the leading 2 come P1 and the numbers 1 to 12, thirteen fields in all. The record before
// it is valid, so the error must name record 2 and its first byte, counted from 1: 149 + 1 = 150.
TEST(LeggiHP1000, ARecordOfThirteenFieldsStopsTheImportThere) {
    prova::CartellaProva cartella;
    cartella.scrivi(QStringLiteral("troppi.pre"),
                    Record("1|S1||1.55|") + Record("2|P1|1|2|3|4|5|6|7|8|9|10|11|12"));
    try {
        Leggi(LeggiHP1000, cartella.file(QStringLiteral("troppi.pre")), QStringLiteral("I"));
        FAIL() << "a record of thirteen fields was read";
    } catch (const Errore& errore) {
        EXPECT_EQ(errore.numero(), ErroreTroppiCampi);
        EXPECT_TRUE(errore.descrizione().startsWith(QStringLiteral("Record 2 (byte 150): ")))
            << errore.descrizione().toStdString();
    }
}

// 32800 is above 32767, the largest signed 16-bit value. The "3|" records leave no row, so the
// station ULTIMA, in record 32801, appears only if the reading gets to the very end. The file
// takes about 4.9 MB.
TEST(LeggiHP1000, MoreRecordsThanASixteenBitCountAreRead) {
    prova::CartellaProva cartella;
    const QByteArray contenuto = Record("3|").repeated(32800) + Record("1|ULTIMA||1.55|");
    cartella.scrivi(QStringLiteral("grande.pre"), contenuto);
    const auto esito =
        Leggi(LeggiHP1000, cartella.file(QStringLiteral("grande.pre")), QStringLiteral("I"));
    EXPECT_EQ(esito.tabella.Righe(), Attese({{"ULTIMA", nullptr, "", "1.55", "", "", ""}}));
}

} // namespace
} // namespace gravo
