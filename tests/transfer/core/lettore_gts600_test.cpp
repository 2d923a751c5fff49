// GTS-600 records: STN, SS (and BS) naming the point, HV and SD measurements.
#include "transfer/core/lettore_gts600.h"

#include "lettura_prova.h"
#include "platform/errore.h"
#include "transfer/core/errori_importazione.h"

#include <gtest/gtest.h>

namespace gravo {
namespace {

using prova::Attese;
using prova::Leggi;

// One table serves both modes: ridotte chooses between slope distance with zenith angle and
// horizontal distance with height difference. For S0, 50.000 at 99.5000 gon is half a gon above
// the horizon, which gives 49.998 and 0.393. Rows without a distance keep the column empty when
// reduced.
std::map<QString, RigaPuntiBattuti> AtteseGts(bool ridotte) {
    auto attese = Attese({
        {"S1", nullptr, "", "1.500", "", "", ""},
        // The backsight record names the point of the measurement after it.
        {"S1", "S0", "", "1.600", ridotte ? "49.998" : "50.000", ridotte ? "0.393" : "99.5000",
         "0.0000"},
        {"S1", "101", "", "1.300", ridotte ? "45.669" : "45.678", ridotte ? "0.886" : "98.7650",
         "123.4560"},
        // Angles alone: nothing to reduce in mode "R".
        {"S1", "*101", "", "1.300", "", ridotte ? "" : "98.7651", "123.4561"},
        {"S1", "PUNTO1234", "", "", ridotte ? "10.000" : "10.000", ridotte ? "0.000" : "100.0000",
         "200.0000"},
        {"S2", nullptr, "", "1.550", "", "", ""},
        // The point stays from one station to the next.
        {"S2", "PUNTO1234", "", "", ridotte ? "19.998" : "20.000", ridotte ? "0.314" : "99.0000",
         "300.0000"},
    });
    // The row's key keeps the full name PUNTO1234 while its Punto field holds just the first six
    // characters, PUNTO1. Attese is given one name for both, so the field is corrected afterwards.
    // The key must be the one Attese built, since operator[] on a map would otherwise add a new
    // row and leave the old one wrong.
    for (const char* stazione : {"S1", "S2"})
        attese[ChiavePunto(QString::fromLatin1(stazione), QStringLiteral("PUNTO1234"))].Punto =
            QStringLiteral("PUNTO1");
    return attese;
}

// The whole maps are compared, so a missing row, an extra one or a name cut in the key fails as
// surely as a wrong value.
TEST(LeggiGTS600, FixtureInBothModes) {
    const QString percorso = prova::fixture(QStringLiteral("transfer/rilievo.gt7"));
    EXPECT_EQ(Leggi(LeggiGTS600, percorso, QStringLiteral("I")).tabella.Righe(), AtteseGts(false));
    EXPECT_EQ(Leggi(LeggiGTS600, percorso, QStringLiteral("R")).tabella.Righe(), AtteseGts(true));
}

TEST(LeggiGTS600, AMeasurementBeforeAnyStationStopsAtItsLine) {
    prova::CartellaProva cartella;
    const QString percorso = prova::FileProva(
        cartella, QStringLiteral("r.gt7"),
        {QStringLiteral("JOB     X"), QStringLiteral("SS      101,1.300"),
         QStringLiteral("SD      123.4560,98.7650,45.678"), QStringLiteral("STN     S1,1.5")});
    try {
        Leggi(LeggiGTS600, percorso, QStringLiteral("I"));
        FAIL() << "a measurement without station was read";
    } catch (const ArrestoImportazione& arresto) {
        // The text is compared whole, so both the wording and the line number at its end are part
        // of what callers can rely on.
        EXPECT_EQ(arresto.descrizione(), QStringLiteral("Riferimento stazione mancante - 3"));
    }
}

TEST(LeggiGTS600, UnitsOtherThanGonAreRefused) {
    prova::CartellaProva cartella;
    const QString percorso =
        prova::FileProva(cartella, QStringLiteral("r.gt7"),
                         {QStringLiteral("UNITS   M,D"), QStringLiteral("STN     S1,1.5")});
    try {
        Leggi(LeggiGTS600, percorso, QStringLiteral("I"));
        FAIL() << "a file in degrees was read";
    } catch (const Errore& errore) {
        // The number tells a refused format apart from other errors; the text then has to name the
        // line, the unit found and the one accepted.
        EXPECT_EQ(errore.numero(), ErroreFormatoRifiutato);
        EXPECT_EQ(errore.descrizione(),
                  QStringLiteral("Riga 1: la riga UNITS indica angoli in gradi (D); il programma "
                                 "legge solo angoli in gon"));
    }
}

} // namespace
} // namespace gravo
