// SET4C SDR files in the short and the long layout.
#include "transfer/core/lettore_set4c.h"

#include "lettura_prova.h"
#include "platform/errore.h"
#include "transfer/core/errori_importazione.h"

#include <gtest/gtest.h>

namespace gravo {
namespace {

using prova::Attese;
using prova::Leggi;

// Runs LeggiSet4C over SDR files and checks what ends up stored. Leggi sends the reader's output
// through the import store into a fresh in-memory table, and Attese builds the expected rows under
// the same ChiavePunto keys, so comparing the two maps checks keys and values together. Fixture
// files cover the two record layouts, and files written on the spot cover header choice, refusal
// and unrecognised input.
QString Fixture(const char* nome) {
    return prova::fixture(QStringLiteral("transfer/") + QString::fromUtf8(nome));
}

TEST(LeggiSet4C, ShortLayoutInBothModes) {
    const auto esitoI = Leggi(LeggiSet4C, Fixture("SDR001.sdr"), QStringLiteral("I"));
    // A null point marks the station's own row, which carries only the instrument height. Mode "I"
    // keeps distance and zenith as measured.
    EXPECT_EQ(esitoI.tabella.Righe(), Attese({
                                          {"1", nullptr, "", "1.550", "", "", ""},
                                          {"1", "22", "PRIMA", "", "50.000", "100.0000", "10.0000"},
                                          {"1", "23", "PALO DI CONFINE CON CODI", "1.500",
                                           "123.457", "98.7655", "123.4568"},
                                          {"1", "0", "", "1.500", "10.000", "100.0000", "20.0000"},
                                          {"2", "24", "", "1.500", "5.000", "0.0000", "30.0000"},
                                      }));

    const auto esitoR = Leggi(LeggiSet4C, Fixture("SDR001.sdr"), QStringLiteral("R"));
    // Mode "R" replaces distance and zenith with horizontal distance and height difference:
    // 123.457 at zenith 98.7655 gon gives 123.434 and 2.394. Point 24 cannot be reduced, so both
    // fields stay empty while its prism height and azimuth are kept.
    EXPECT_EQ(esitoR.tabella.Righe(),
              Attese({
                  {"1", nullptr, "", "1.550", "", "", ""},
                  {"1", "22", "PRIMA", "", "50.000", "0.000", "10.0000"},
                  {"1", "23", "PALO DI CONFINE CON CODI", "1.500", "123.434", "2.394", "123.4568"},
                  {"1", "0", "", "1.500", "10.000", "0.000", "20.0000"},
                  {"2", "24", "", "1.500", "", "", "30.0000"},
              }));
    EXPECT_EQ(esitoR.conteggi.nonRidotte, 1); // zenith 0 toward point 24
}

TEST(LeggiSet4C, LongLayoutKeepsSixCharactersOfThePointAndSixteenInTheKey) {
    const auto esito = Leggi(LeggiSet4C, Fixture("SDR33.sdr"), QStringLiteral("I"));
    auto attese = Attese({
        {"S10", nullptr, "", "1.600", "", "", ""},
        {"S10", "ABCDEFGHIJKLMNOP", "SPIGOLO", "1.700", "12.345", "99.5000", "250.1234"},
    });
    // Attese used the full name for both key and Punto. Indexing by the same sixteen-character key
    // reaches that existing row, so only its Punto is shortened.
    attese[ChiavePunto(QStringLiteral("S10"), QStringLiteral("ABCDEFGHIJKLMNOP"))].Punto =
        QStringLiteral("ABCDEF");
    EXPECT_EQ(esito.tabella.Righe(), attese);
}

TEST(LeggiSet4C, TheHeaderChoosesTheLayoutAndIsNeverStored) {
    prova::CartellaProva cartella;
    // In the short layout the station is "0001", stored as "1". Read as long, the sixteen
    // characters from column 5 are "00010023     5.0", which lose their leading zeros and become
    // "10023     5.0".
    const QString corto = QStringLiteral("09F100010023     5.000  100.0000   10.0000");
    const struct {
        const char* intestazione;
        const char* stazione; // the long layout reads the short record's columns 5-20
    } casi[] = {
        {"00NMsdr20", "1"},
        {"02KISDR2", "1"},
        {"00NMSDR33", "10023     5.0"},
        {"", "10023     5.0"},
    };
    for (const auto& caso : casi) {
        const QString percorso = prova::FileProva(cartella, QStringLiteral("SDR.sdr"),
                                                  {QString::fromUtf8(caso.intestazione), corto});
        const auto esito = Leggi(LeggiSet4C, percorso, QStringLiteral("I"));
        // One row means the header added none; the assertion must stop here otherwise, since
        // begin() is dereferenced next.
        ASSERT_EQ(esito.tabella.Conta(), 1u) << caso.intestazione;
        const RigaPuntiBattuti& riga = esito.tabella.Righe().begin()->second;
        EXPECT_EQ(riga.Vertice, QString::fromUtf8(caso.stazione)) << caso.intestazione;
    }
}

TEST(LeggiSet4C, AHeaderStatingAnotherAngleUnitIsRefused) {
    prova::CartellaProva cartella;
    QString intestazione = QStringLiteral("00NMSDR20 V03-05    000031-Oct-94 12:33 113111");
    const QString percorso = prova::FileProva(cartella, QStringLiteral("SDR.sdr"),
                                              {intestazione, QStringLiteral("03NM1.500")});
    try {
        Leggi(LeggiSet4C, percorso, QStringLiteral("I"));
        // Without this, a reader that accepted the file would let the test pass.
        FAIL() << "a file in degrees was read";
    } catch (const Errore& errore) {
        EXPECT_EQ(errore.numero(), ErroreFormatoRifiutato);
        EXPECT_TRUE(errore.descrizione().startsWith(
            QStringLiteral("Riga 1: l'intestazione indica angoli in gradi (unità 1)")))
            << errore.descrizione().toStdString();
    }
}

TEST(LeggiSet4C, ACommaSeparatedFileStoresNothing) {
    prova::CartellaProva cartella;
    const QString percorso = prova::FileProva(
        cartella, QStringLiteral("SDR.csv"),
        {QStringLiteral("STN,1,1.550"), QStringLiteral("SS,23,1.500,123.456,98.7654,123.4567")});
    // The read must also finish without throwing, as nothing here catches an Errore.
    EXPECT_EQ(Leggi(LeggiSet4C, percorso, QStringLiteral("I")).tabella.Conta(), 0u);
}

} // namespace
} // namespace gravo
