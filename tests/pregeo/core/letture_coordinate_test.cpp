// Readings computed from coordinates: directions oriented on the station's first known reading,
// zenith and distance from the heights, the record forms, the rows left out and why, and where
// the new readings go in the book. Expected values are worked by hand in the comments (rho =
// 63.66197724 gon a radian).
#include "pregeo/core/letture_coordinate.h"

#include <gtest/gtest.h>

namespace gravo {
namespace {

QString U(const char* testo) {
    return QString::fromUtf8(testo);
}

std::vector<RigaLibretto> Libretto(std::initializer_list<std::pair<const char*, const char*>> r) {
    std::vector<RigaLibretto> righe;
    for (const auto& [tipo, campi] : r)
        righe.push_back({U(tipo), U(campi)});
    return righe;
}

RigaNavig Navig(const char* stazione, const char* punto, const char* est, const char* nord,
                const char* quota = "", const char* altezzaMira = "") {
    return {U(stazione), U(punto), U(est), U(nord), U(quota), {}, {}, {}, U(altezzaMira)};
}

// Station S at east 1000, north 2000, height 100, instrument height 1.500; its first reading
// aims at O, due north (azimuth 0), with the direction 50.0000: the correction is 50.0000.
const std::vector<PuntoCoordinate> CoordinateS = {
    {U("S"), U("1000.000"), U("2000.000"), U("100.000")},
    {U("O"), U("1000.000"), U("2100.000"), U("100.000")},
    // R: a station at the same place with no height.
    {U("R"), U("1000.000"), U("2000.000"), U("0")},
};
const std::vector<RigaLibretto> LibrettoS = Libretto({
    {"0", "12345|01012026|D123|12|||"},
    {"1", "S|1.500|CHIODO|"},
    {"2", "O|50.0000|100.0000|100.000||"},
    {"1", "R|1.500||"},
    {"2", "O|50.0000|100.000||"},
});

// The worked example: target P at east 1100, north 2000, height 110, no target height.
// Azimuth S -> P: dN = 0, dE > 0, so 100; direction 100 + 50 = 150.0000.
// D = sqrt(100^2 + 10^2) = sqrt(10100) = 100.49876 -> 100.499; dh = 110 - 100 = 10 (no
// instrument height without a target height).
// Zenith = 100 - asin(10 / 100.49876) rho = 100 - asin(0.0995037) rho
//        = 100 - 0.0996687 x 63.66197724 = 100 - 6.34510 = 93.6549.
// Taking the ratio itself as the angle would give 100 - 0.0995037 x 63.66197724 = 93.6654,
// 0.0105 gon higher: that is not the zenith of the sight.
TEST(LettureCoordinateTest, WorkedExampleUsesTheArcsineZenith) {
    const LettureDaCoordinate esito =
        CalcolaLetture(LibrettoS, CoordinateS, {Navig("S", "P", "1100", "2000", "110")});
    ASSERT_TRUE(esito.calcolate.at(0).has_value());
    EXPECT_EQ(*esito.calcolate[0], (LetturaCalcolata{U("150.0000"), U("93.6549"), U("100.499")}));
    EXPECT_NE(esito.calcolate[0]->zenit, U("93.6654"));
    ASSERT_EQ(esito.inserimenti.size(), 1u);
    EXPECT_EQ(esito.inserimenti[0],
              (LetturaDaInserire{1, {U("2"), U("P|150.0000|93.6549|100.499||")}}));
    EXPECT_TRUE(esito.scartate.empty());
    EXPECT_EQ(MessaggioLetture(esito), QString());
}

// The target's azimuth from the station plus the correction (orientation direction less the
// orientation point's azimuth), folded into one turn. Every target is 100 m off the station
// (50 m for the last), no heights: four-field readings. Worked at a local origin and at a
// national-grid one (east 1 500 000, north 5 000 000), where the differences must stay exact.
TEST(LettureCoordinateTest, DirectionsInEveryQuadrantWithTheCorrectionFolded) {
    const struct {
        const char* orientamento; // direction read to the orientation point
        double oEst, oNord;       // orientation point, from the station
        double pEst, pNord;       // target, from the station
        const char* attesa;
    } casi[] = {
        // O due north read 0: no correction.
        {"0.0000", 0, 100, 0, 100, "0.0000"},
        {"0.0000", 0, 100, 100, 0, "100.0000"},
        {"0.0000", 0, 100, 0, -100, "200.0000"},
        {"0.0000", 0, 100, -100, 0, "300.0000"},
        // c = 350; east: 100 + 350 = 450 -> 50.0000.
        {"350.0000", 0, 100, 100, 0, "50.0000"},
        // c = 300; east: 100 + 300 = 400 exactly, which is north: 0.0000.
        {"300.0000", 0, 100, 100, 0, "0.0000"},
        // O due east read 30: c = 30 - 100 = -70 -> 330; south: 200 + 330 = 530 -> 130.0000.
        {"30.0000", 100, 0, 0, -100, "130.0000"},
        // c = 123.4567; west: 300 + 123.4567 = 423.4567 -> 23.4567.
        {"123.4567", 0, 100, -100, 0, "23.4567"},
        // O north-east (azimuth 50) read 0: c = -50 -> 350. Target dE 30, dN -40:
        // atan(30 / -40) = -0.6435011 rad = -40.9666 gon, dN < 0 so + 200 = 159.03345 ->
        // 159.0334; + 350 = 509.0334 -> 109.0334.
        {"0.0000", 100, 100, 30, -40, "109.0334"},
    };
    for (const auto& [est0, nord0] : {std::pair{1000.0, 2000.0}, {1500000.123, 5000000.456}}) {
        const auto testo = [](double v) { return QString::number(v, 'f', 3); };
        for (const auto& c : casi) {
            const std::vector<PuntoCoordinate> coordinate = {
                {U("S"), testo(est0), testo(nord0), U("0")},
                {U("O"), testo(est0 + c.oEst), testo(nord0 + c.oNord), U("0")},
            };
            const auto libretto =
                Libretto({{"1", "S|1.500||"},
                          {"2", (QByteArray("O|") + c.orientamento + "|100.000||").constData()}});
            const RigaNavig riga{
                U("S"), U("P"), testo(est0 + c.pEst), testo(nord0 + c.pNord), {}, {}, {}, {}, {}};
            const LettureDaCoordinate esito = CalcolaLetture(libretto, coordinate, {riga});
            ASSERT_TRUE(esito.calcolate.at(0).has_value()) << c.attesa;
            EXPECT_EQ(esito.calcolate[0]->azimut, U(c.attesa)) << est0 << ' ' << c.orientamento;
            const QString distanza = c.pEst == 30 ? U("50.000") : U("100.000");
            EXPECT_EQ(esito.inserimenti.at(0).riga.campi,
                      U("P|") + U(c.attesa) + u'|' + distanza + U("||"));
        }
    }
}

// The record's form follows the heights and the target height. From S (c = 50, so a target
// due east reads 150.0000, directly over the station 300 + 50 = 350.0000).
TEST(LettureCoordinateTest, RecordFormFollowsHeightsAndTargetHeight) {
    const struct {
        RigaNavig riga;
        const char* record;
    } casi[] = {
        // Target without height: horizontal distance 100, zenith 100, no target height: the
        // four-field form with the reduced distance.
        {Navig("S", "P", "1100", "2000", "0", "0"), "P|150.0000|100.000||"},
        // The same with a target height: six fields, zenith 100.0000.
        {Navig("S", "P", "1100", "2000", "", "1.3"), "P|150.0000|100.0000|100.000|1.3||"},
        // Station without height (R): horizontal, four fields.
        {Navig("R", "P", "1100", "2000", "110"), "P|150.0000|100.000||"},
        // Both heights and a target height: dh = (110 + 1.3) - (100 + 1.5) = 9.8;
        // D = sqrt(10000 + 96.04) = 100.47905 -> 100.479; asin(9.8 / 100.47905) =
        // asin(0.0975328) = 0.0976881 rad = 6.21902 gon; zenith 93.7810. Six fields.
        {Navig("S", "P", "1100", "2000", "110", "1.3"), "P|150.0000|93.7810|100.479|1.3||"},
        // Both heights equal and no target height: dh = 0, zenith exactly 100: four fields.
        {Navig("S", "P", "1100", "2000", "100"), "P|150.0000|100.000||"},
        // Directly over the station, 10 m up: azimuth 300 (dN = dE = 0), D = 10, dh / D = 1,
        // zenith 100 - (pi / 2) rho = 0.0000. Five fields.
        {Navig("S", "P", "1000", "2000", "110"), "P|350.0000|0.0000|10.000||"},
        // Decimal commas read as points: the worked example.
        {Navig("S", "P", "1100,000", "2000,0", "110,000"), "P|150.0000|93.6549|100.499||"},
    };
    for (const auto& c : casi) {
        const LettureDaCoordinate esito = CalcolaLetture(LibrettoS, CoordinateS, {c.riga});
        ASSERT_EQ(esito.inserimenti.size(), 1u) << c.record;
        EXPECT_EQ(esito.inserimenti[0].riga.campi, U(c.record));
        EXPECT_EQ(esito.inserimenti[0].dopo, c.riga.stazione == U("R") ? 3u : 1u);
    }
}

// Rows that name a station but give no reading are left as they are and listed, numbered as
// the grid shows them; a row without a station is no reading at all and is not listed.
TEST(LettureCoordinateTest, RowsThatCannotBeComputedAreListed) {
    const std::vector<PuntoCoordinate> coordinate = {
        {U("S"), U("1000"), U("2000"), U("100")},
        {U("O"), U("1000"), U("2100"), U("100")},
        {U("N"), U("500"), U("500"), U("0")},
        {U("M"), U("600"), U("600"), U("0")},
    };
    const auto libretto = Libretto({
        {"1", "S|1.500||"},
        {"2", "O|0.0000|100.000||"},
        // N's block reads only a point that has no coordinates.
        {"1", "N|1.500||"},
        {"2", "X|10.0000|20.000||"},
    });
    const std::vector<RigaNavig> righe = {
        Navig("S", "P", "1100", "2000"),
        Navig("", "P", "1100", "2000"),
        Navig("Z", "P", "1100", "2000"),
        Navig("M", "P", "1100", "2000"),
        Navig("N", "P", "1100", "2000"),
        // The station's own point: D = 0.
        Navig("S", "S", "1000", "2000", "100"),
        Navig("S", "", "1100", "2000"),
        Navig("S", "A", "", "2000"),
        Navig("S", "A|B", "1100", "2000"),
    };
    const LettureDaCoordinate esito = CalcolaLetture(libretto, coordinate, righe);
    ASSERT_EQ(esito.calcolate.size(), righe.size());
    EXPECT_TRUE(esito.calcolate[0].has_value());
    for (std::size_t i = 1; i < righe.size(); ++i)
        EXPECT_FALSE(esito.calcolate[i].has_value()) << i;
    EXPECT_EQ(esito.inserimenti.size(), 1u);
    EXPECT_EQ(MessaggioLetture(esito),
              U("Letture non calcolate:\n"
                "Riga 3: la stazione \"Z\" non è tra i punti dell'elaborazione\n"
                "Riga 4: la stazione \"M\" non ha un record di stazione nel libretto\n"
                "Riga 5: la stazione \"N\" non ha letture verso punti dell'elaborazione con cui "
                "orientarla\n"
                "Riga 6: il punto \"S\" coincide con la stazione \"S\"\n"
                "Riga 7: manca il nome del punto\n"
                "Riga 8: il punto \"A\" non ha Est e Nord numerici\n"
                "Riga 9: il carattere \"|\" non può stare in un campo del libretto"));
}

// Readings that cannot orient the station are passed over for the next one: a point on the
// station's own east and north (V, over the station), which has no azimuth from it, and a
// reading without a name, which the grid's empty row must not match (it reads east 0, north 0).
// The block's first usable reading is O, due north, read 50.0000: the target due east reads
// 150.0000. Oriented on V (read 10.0000) it would read 10 - 300 + 100 -> 210.0000; on the empty
// row, azimuth from S to (0, 0) = 200 + atan(1000 / 2000) rho = 229.5167, read 20.0000:
// 20 - 229.5167 + 100 -> 290.4833.
TEST(LettureCoordinateTest, OrientationPassesOverReadingsThatCannotOrient) {
    std::vector<PuntoCoordinate> coordinate = CoordinateS;
    coordinate.push_back({U("V"), U("1000"), U("2000"), U("102")});
    coordinate.push_back({});
    for (const char* prima : {"V|10.0000|100.000||", "|20.0000|100.000||"}) {
        const auto libretto = Libretto({
            {"1", "S|1.500||"},
            {"2", prima},
            {"2", "O|50.0000|100.000||"},
        });
        const LettureDaCoordinate esito =
            CalcolaLetture(libretto, coordinate, {Navig("S", "P", "1100", "2000")});
        ASSERT_TRUE(esito.calcolate.at(0).has_value()) << prima;
        EXPECT_EQ(esito.calcolate[0]->azimut, U("150.0000")) << prima;
    }
}

// New readings go right behind the station's first record, ahead of its earlier readings and in
// the reverse of the grid's order; a second station record of the same id is neither oriented
// on nor added to. A point the block already reads is not added again, in this pass or the next.
// Directions: O due north of S read 0 (c = 0) and of T read 0 (c = 0); A due east of S 100,
// C due south of S 200, B due west of T 300.
TEST(LettureCoordinateTest, ReadingsGoBehindTheFirstStationRecordOnce) {
    const std::vector<PuntoCoordinate> coordinate = {
        {U("S"), U("1000"), U("2000"), U("0")},
        {U("T"), U("1000"), U("1900"), U("0")},
        {U("O"), U("1000"), U("2100"), U("0")},
    };
    const auto libretto = Libretto({
        {"0", "intestazione|"},
        {"1", "S|1.500||"},
        {"2", "O|0.0000|100.000||"},
        {"1", "T|1.500||"},
        {"2", "O|0.0000|200.000||"},
        {"1", "S|1.600||"},
        {"2", "O|77.0000|100.000||"},
    });
    const std::vector<RigaNavig> righe = {
        Navig("S", "A", "1100", "2000"),
        Navig("T", "B", "900", "1900"),
        Navig("S", "C", "1000", "1900"),
        Navig("S", "A", "1100", "2000"),
    };
    const LettureDaCoordinate prima = CalcolaLetture(libretto, coordinate, righe);
    EXPECT_EQ(prima.giaPresenti, 1u);
    const std::vector<RigaLibretto> dopo = LibrettoConLetture(libretto, prima.inserimenti);
    EXPECT_EQ(dopo, Libretto({
                        {"0", "intestazione|"},
                        {"1", "S|1.500||"},
                        {"2", "C|200.0000|100.000||"},
                        {"2", "A|100.0000|100.000||"},
                        {"2", "O|0.0000|100.000||"},
                        {"1", "T|1.500||"},
                        {"2", "B|300.0000|100.000||"},
                        {"2", "O|0.0000|200.000||"},
                        {"1", "S|1.600||"},
                        {"2", "O|77.0000|100.000||"},
                    }));
    EXPECT_EQ(MessaggioLetture(prima), U("1 lettura era già nel libretto e non è stata aggiunta."));

    const LettureDaCoordinate seconda = CalcolaLetture(dopo, coordinate, righe);
    EXPECT_EQ(seconda.calcolate, prima.calcolate);
    EXPECT_TRUE(seconda.inserimenti.empty());
    EXPECT_EQ(seconda.giaPresenti, 4u);
    EXPECT_EQ(MessaggioLetture(seconda),
              U("4 letture erano già nel libretto e non sono state aggiunte.\n\n"
                "Nessuna lettura da aggiungere al libretto."));
}

} // namespace
} // namespace gravo
