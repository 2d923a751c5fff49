// MEMOTOP record files and listings.
#include "transfer/core/lettore_memotop.h"

#include "lettura_prova.h"
#include "platform/errore.h"
#include "transfer/core/errori_importazione.h"

#include <gtest/gtest.h>

namespace gravo {
namespace {

using prova::Attese;
using prova::Leggi;

// Prepends the folder transfer/, so a test names only the fixture file itself.
QString Fixture(const char* nome) {
    return prova::fixture(QStringLiteral("transfer/") + QString::fromUtf8(nome));
}

// The same file is read twice, so the two tables differ only in what a mode does with distance and
// zenith. Mode "I" keeps both; mode "R" stores the horizontal distance and puts the height
// difference in the zenith's column. P1, at 123.456 and zenith 100.0000, is level and becomes
// 123.456 and 0.000.
TEST(LeggiMemotop, RecordFileUpToTheEndCharacterInBothModes) {
    const auto esitoI = Leggi(LeggiMemotop, Fixture("rilievo.mmt"), QStringLiteral("I"));
    // A null point marks the station row, where the fourth column holds the station height instead
    // of a prism height. The second P1 of S1 does not replace the first: it gets a star in front
    // of its name.
    EXPECT_EQ(esitoI.tabella.Righe(),
              Attese({
                  {"S1", nullptr, "", "1.55", "", "", ""},
                  {"S1", "P1", "PALO", "1.30", "123.456", "100.0000", "123.4567"},
                  {"S1", "P2", "", "1.30", "5.000", "0.0000", "200.0000"},
                  {"S1", "*P1", "PALO", "1.30", "123.456", "100.0000", "123.4567"},
              }));
    EXPECT_EQ(esitoI.beep, 1); // the record "s|" in lower case

    const auto esitoR = Leggi(LeggiMemotop, Fixture("rilievo.mmt"), QStringLiteral("R"));
    // P2 cannot be reduced, so its distance and height difference are both empty, but the row
    // stays with its azimuth of 200.0000.
    EXPECT_EQ(esitoR.tabella.Righe(),
              Attese({
                  {"S1", nullptr, "", "1.55", "", "", ""},
                  {"S1", "P1", "PALO", "1.30", "123.456", "0.000", "123.4567"},
                  {"S1", "P2", "", "1.30", "", "", "200.0000"},
                  {"S1", "*P1", "PALO", "1.30", "123.456", "0.000", "123.4567"},
              }));
    EXPECT_EQ(esitoR.conteggi.nonRidotte, 1); // P2: zenith 0
}

TEST(LeggiMemotop, ListingInBothModes) {
    const auto esitoI = Leggi(LeggiMemotop, Fixture("listato.mmt"), QStringLiteral("I"));
    // Point 2 has no prism height of its own, and its column must stay empty instead of taking
    // over the 1.300 of point 1.
    EXPECT_EQ(esitoI.tabella.Righe(),
              Attese({
                  {"S1", nullptr, "", "1.550", "", "", ""},
                  {"S1", "1", "PALO", "1.300", "123.456", "100.0000", "123.4567"},
                  {"S1", "2", "", "", "", "", "200.0000"},
                  {"S2", nullptr, "", "1.600", "", "", ""},
                  {"S2", "3", "", "0.523", "10.000", "100.0000", "50.0000"},
              }));

    const auto esitoR = Leggi(LeggiMemotop, Fixture("listato.mmt"), QStringLiteral("R"));
    EXPECT_EQ(esitoR.tabella.Righe(),
              Attese({
                  {"S1", nullptr, "", "1.550", "", "", ""},
                  {"S1", "1", "PALO", "1.300", "123.456", "0.000", "123.4567"},
                  {"S1", "2", "", "", "", "", "200.0000"},
                  {"S2", nullptr, "", "1.600", "", "", ""},
                  {"S2", "3", "", "0.523", "10.000", "0.000", "50.0000"},
              }));
    EXPECT_EQ(esitoR.conteggi.nonRidotte, 0); // point 2 has angles only
}

TEST(LeggiMemotop, ListingPointsBeforeTheFirstStationAndAStationComingBack) {
    prova::CartellaProva cartella;
    // Heights in a listing are whole millimetres: 1600 has to come out as "1.600".
    const QString percorso =
        prova::FileProva(cartella, QStringLiteral("l.mmt"),
                         {QStringLiteral("NUMERO   : 1"), QStringLiteral("NUMERO   : 2"),
                          QStringLiteral("STAZIONE : S1"), QStringLiteral("H-STAZ.  : 1550"),
                          QStringLiteral("NUMERO   : 3"), QStringLiteral("STAZIONE : S2"),
                          QStringLiteral("NUMERO   : 4"), QStringLiteral("STAZIONE : S1"),
                          QStringLiteral("H-STAZ.  : 1600"), QStringLiteral("NUMERO   : 5")});
    // Of the two points ahead of any station only 2 is stored, under an empty station name and
    // without a station row. S1 comes back after S2: it keeps a single row, where 1600 replaces
    // 1550, and point 5 joins point 3 under it. S2 has no height line, so its row is there with an
    // empty height.
    EXPECT_EQ(Leggi(LeggiMemotop, percorso, QStringLiteral("I")).tabella.Righe(),
              Attese({
                  {"", "2", "", "", "", "", ""},
                  {"S1", nullptr, "", "1.600", "", "", ""},
                  {"S1", "3", "", "", "", "", ""},
                  {"S2", nullptr, "", "", "", "", ""},
                  {"S2", "4", "", "", "", "", ""},
                  {"S1", "5", "", "", "", "", ""},
              }));
}

TEST(LeggiMemotop, FaultsNameTheirLine) {
    prova::CartellaProva cartella;
    // Character 29 divides the fields of a record; twelve in a row cut the "P|" line into thirteen
    // pieces, which is too many.
    const QString separatore(QChar(29));
    const struct {
        QStringList righe;
        long numero;
        const char* posizione;
    } casi[] = {
        {{QStringLiteral("STAZIONE : S1"), QStringLiteral("H-PRISMA : 15")},
         ErroreArgomento,
         "Riga 2: "},
        {{QStringLiteral("L|"), QStringLiteral("P|") + separatore.repeated(12)},
         ErroreTroppiCampi,
         "Riga 2: "},
    };
    // The first case is read as a listing and the second, through its "L|" line, as a record file,
    // so both layouts have to report the line number.
    for (const auto& caso : casi) {
        const QString percorso = prova::FileProva(cartella, QStringLiteral("f.mmt"), caso.righe);
        try {
            Leggi(LeggiMemotop, percorso, QStringLiteral("I"));
            // ADD_FAILURE lets the loop go on to the next case, where FAIL would leave the test.
            ADD_FAILURE() << caso.posizione;
        } catch (const Errore& errore) {
            EXPECT_EQ(errore.numero(), caso.numero);
            EXPECT_TRUE(errore.descrizione().startsWith(QString::fromUtf8(caso.posizione)))
                << errore.descrizione().toStdString();
        }
    }
}

TEST(LeggiMemotop, LowerCaseHeaderSelectsTheRecordFileAndEmptyFilesStoreNothing) {
    prova::CartellaProva cartella;
    const QString separatore(QChar(29));
    // The blank line comes before the header on purpose: the layout must still be recognised from
    // "l|".
    const QString record = prova::FileProva(
        cartella, QStringLiteral("r.mmt"),
        {QString(), QStringLiteral("l|"), QStringLiteral("S|") + separatore + "S1"});
    const auto esito = Leggi(LeggiMemotop, record, QStringLiteral("I"));
    // The station has no height field, yet its row is written with the height empty.
    EXPECT_EQ(esito.tabella.Righe(), Attese({{"S1", nullptr, "", "", "", "", ""}}));
    EXPECT_EQ(esito.beep, 1);

    cartella.scrivi(QStringLiteral("vuoto.mmt"), {});
    EXPECT_EQ(Leggi(LeggiMemotop, cartella.file(QStringLiteral("vuoto.mmt")), QStringLiteral("I"))
                  .tabella.Conta(),
              0u);
}

} // namespace
} // namespace gravo
