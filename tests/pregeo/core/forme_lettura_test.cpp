// The readings of the book rewritten between their three forms by the toolbar's buttons "due",
// "tre", "quattro": the values carried as texts, the reduced distance computed, the question
// before values are lost, and the rows that are not converted.
#include "pregeo/core/forme_lettura.h"

#include "platform/interazione/interazione_scritta.h"
#include "platform/modello_griglia/modello_griglia.h"
#include "pregeo/core/comandi_libretto.h"

#include <gtest/gtest.h>

namespace gravo {
namespace {

QString U(const char* testo) {
    return QString::fromUtf8(testo);
}

constexpr auto Due = FormaLettura::AzimutDistanzaRidotta;
constexpr auto Tre = FormaLettura::AzimutZenitDistanza;
constexpr auto Quattro = FormaLettura::AzimutZenitDistanzaAltezza;

// Reduced distances worked by hand, D sin(z): z = 100 gon is a horizontal sight (45.6789 ->
// 45.679); z = 50 gon is 45 degrees, 45.6789 x 0.7071068 = 32.29988 -> 32.300; z = 0 gives 0.
TEST(FormeLetturaTest, ReducedDistanceIsSlopeTimesSineOfZenith) {
    const struct {
        const char* zenit;
        const char* distanza;
        const char* attesa;
    } casi[] = {
        {"100", "45.6789", "45.679"},
        {"50", "45.6789", "32.300"},
        {"0", "45.6789", "0.000"},
        // sin(99.8765 gon) = cos(0.1235 gon) = 1 - 1.88e-6: 1000 -> 999.998
        {"99,8765", "1000", "999.998"},
        // Wider than "###0.000": written whole, never cut on the left; blanks in the typed
        // number are no part of it.
        {"100.0000", "12 345.678", "12345.678"},
    };
    for (const auto& c : casi)
        EXPECT_EQ(DistanzaRidotta(U(c.zenit), U(c.distanza)), U(c.attesa)) << c.zenit;
}

TEST(FormeLetturaTest, EachFormToEachOther) {
    const struct {
        const char* campi;
        FormaLettura verso;
        const char* attesi;
    } casi[] = {
        // Four fields: no zenith, the distance is already reduced.
        {"101|12.3456|45.678|palo|", Due, "101|12.3456|45.678|palo|"},
        {"101|12.3456|45.678|palo|", Tre, "101|12.3456|100.0000|45.678|palo|"},
        {"101|12.3456|45.678|palo|", Quattro, "101|12.3456|100.0000|45.678|0.000|palo|"},
        // Five fields.
        {"101|12.3456|50|45.6789||", Due, "101|12.3456|32.300||"},
        {"101|12.3456|50|45.6789||", Tre, "101|12.3456|50|45.6789||"},
        {"101|12.3456|50|45.6789||", Quattro, "101|12.3456|50|45.6789|0.000||"},
        // Six fields.
        {"101|12.3456|100|45.6789|1.600|spigolo|", Due, "101|12.3456|45.679|spigolo|"},
        {"101|12.3456|100|45.6789|1.600|spigolo|", Tre, "101|12.3456|100|45.6789|spigolo|"},
        {"101|12.3456|0|45.6789|1.600|spigolo|", Quattro, "101|12.3456|0|45.6789|1.600|spigolo|"},
        // The texts are carried as they are: a comma zenith, blanks.
        {"101|12.3456|99,8765| 10 ||", Quattro, "101|12.3456|99,8765| 10 |0.000||"},
        {"101|12.3456|99,8765|1000||", Due, "101|12.3456|999.998||"},
    };
    for (const auto& c : casi)
        EXPECT_EQ(ConvertiLettura(U(c.campi), c.verso), U(c.attesi)) << c.campi;
    // A reading of another number of fields is no form to convert.
    for (const char* campi : {"", "202|70.0000|nota|", "1|2|3|4|5|6|7|"})
        EXPECT_FALSE(ConvertiLettura(U(campi), Tre).has_value()) << campi;
    EXPECT_EQ(FormaDelPulsante(U("quattro")), Quattro);
    EXPECT_EQ(FormaDelPulsante(U("Salva")), FormaLettura::Sconosciuta);
}

// A zenith or distance that is empty or no number gives no reduced distance: the field stays
// empty rather than 0.000 (a 45.679 m sight sent as 0 m). Such a reading is named whatever the
// form asked, since the new record lacks a value it needs; a reading already in that form is
// not converted and not named.
TEST(FormeLetturaTest, MissingZenithOrDistanceLeavesTheFieldEmpty) {
    const struct {
        const char* campi;
        FormaLettura verso;
        const char* attesi;
        bool nominata;
    } casi[] = {
        {"1|123.4568||45.6789||", Due, "1|123.4568|||", true},
        {"1|123.4568|99.8765|||", Due, "1|123.4568|||", true},
        {"1|123.4568|9x.8765|45.6789|1.500|n|", Due, "1|123.4568||n|", true},
        {"1|123.4568|99.8765|ab|1.500|n|", Due, "1|123.4568||n|", true},
        {"1|123.4568||45.6789|1.500|n|", Tre, "1|123.4568||45.6789|n|", true},
        {"1|123.4568||45.6789||", Quattro, "1|123.4568||45.6789|0.000||", true},
        {"1|123.4568|||", Quattro, "1|123.4568|100.0000||0.000||", true},
        {"1|123.4568||45.6789||", Tre, "1|123.4568||45.6789||", false},
        {"1|123.4568|100|45.6789||", Due, "1|123.4568|45.679||", false},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(ConvertiLettura(U(c.campi), c.verso), U(c.attesi)) << c.campi;
        EXPECT_EQ(ConversioneSenzaMisure(U(c.campi), c.verso), c.nominata) << c.campi;
    }
    EXPECT_EQ(DistanzaRidotta(U(""), U("45.6789")), QString());
    EXPECT_EQ(DistanzaRidotta(U("100"), U(" ")), QString());
}

// A reading converted to four fields and back has lost its zenith, slope distance and target
// height: the reverse conversion gives a horizontal sight of the reduced distance.
TEST(FormeLetturaTest, BackFromFourFieldsKeepsOnlyTheReducedDistance) {
    const auto ridotta = ConvertiLettura(U("101|1.0000|50|45.6789|1.600|n|"), Due);
    ASSERT_TRUE(ridotta);
    EXPECT_EQ(ConvertiLettura(*ridotta, Quattro), U("101|1.0000|100.0000|32.300|0.000|n|"));
    EXPECT_TRUE(ConversionePerdeValori(U("101|1.0000|50|45.6789|1.600|n|"), Tre));
    EXPECT_TRUE(ConversionePerdeValori(U("101|1.0000|50|45.6789|n|"), Due));
    EXPECT_FALSE(ConversionePerdeValori(U("101|1.0000|50|45.6789|n|"), Quattro));
    EXPECT_FALSE(ConversionePerdeValori(U("101|1.0000|45.6789|n|"), Tre));
}

class RiduciLettureTest : public ::testing::Test {
protected:
    void Riempi(const std::vector<const char*>& righe) {
        g.setCols(2);
        g.setRows(static_cast<int>(righe.size()) + 1);
        g.setFixedRows(1);
        g.setFixedCols(1);
        for (size_t i = 0; i < righe.size(); ++i) {
            const QString riga = U(righe[i]);
            g.setTextMatrix(static_cast<int>(i) + 1, 0, riga.left(1));
            g.setTextMatrix(static_cast<int>(i) + 1, 1, riga.mid(2));
        }
    }
    QStringList Righe() const {
        QStringList righe;
        for (int r = 1; r < g.Rows(); ++r)
            righe.append(g.TextMatrix(r, 0) + U("|") + g.TextMatrix(r, 1));
        return righe;
    }
    void TearDown() override { EXPECT_EQ(interazione.errori(), QStringList()); }

    ModelloGriglia g;
    InterazioneScritta interazione;
};

// The selection made upwards (current row 6, other end 2) converts rows 2 to 6 and no other;
// the station, the note and the line list inside it keep their texts; the three-field reading
// stays as it is and is named; adding the target height asks nothing.
TEST_F(RiduciLettureTest, SelectedReadingsOnlyAndOthersNamed) {
    Riempi({"2|100|1.0000|2.000||", "1|S1|1.550|CHIODO|", "2|101|1.0000|50|45.6789||", "6|nota|",
            "2|202|70.0000|nota|", "7|2|101|102|V|", "2|103|3.0000|4.000|fuori|"});
    interazione.attendiMessaggio(U("Le letture hanno 4, 5 o 6 campi: queste righe sono rimaste "
                                   "come erano:\nriga 5 (3 campi)"));
    EXPECT_TRUE(RiduciLetture(g, {6, 2}, Quattro, interazione));
    EXPECT_EQ(Righe(), (QStringList{U("2|100|1.0000|2.000||"), U("1|S1|1.550|CHIODO|"),
                                    U("2|101|1.0000|50|45.6789|0.000||"), U("6|nota|"),
                                    U("2|202|70.0000|nota|"), U("7|2|101|102|V|"),
                                    U("2|103|3.0000|4.000|fuori|")}));
}

// The readings converted without a zenith or distance are named in the one message of the
// rows the conversion could not convert.
TEST_F(RiduciLettureTest, ReadingsWithoutZenithOrDistanceNamedWithTheOthers) {
    Riempi({"2|1|123.4568||45.6789||", "2|202|70.0000|nota|", "2|3|1.0000|100|10.000||"});
    interazione.attendiMessaggio(
        U("Le letture hanno 4, 5 o 6 campi: queste righe sono rimaste come erano:\nriga 2 (3 "
          "campi)\n\nLetture senza zenit o distanza leggibile: i campi che ne derivano sono "
          "rimasti vuoti:\nriga 1 (punto 1)"));
    EXPECT_TRUE(RiduciLetture(g, {1, 3}, Quattro, interazione));
    EXPECT_EQ(Righe(), (QStringList{U("2|1|123.4568||45.6789|0.000||"), U("2|202|70.0000|nota|"),
                                    U("2|3|1.0000|100|10.000|0.000||")}));
}

// Losing values asks first: No leaves every row, Yes converts.
TEST_F(RiduciLettureTest, LosingValuesAsksFirst) {
    const std::vector<const char*> libro = {"2|101|1.0000|100|45.6789|1.600|a|",
                                            "2|102|2.0000|50|45.6789||"};
    Riempi(libro);
    interazione.attendiDomanda(U(DomandaPerdeValori), false);
    EXPECT_FALSE(RiduciLetture(g, {1, 2}, Due, interazione));
    EXPECT_EQ(Righe(), (QStringList{U(libro[0]), U(libro[1])}));
    interazione.attendiDomanda(U(DomandaPerdeValori), true);
    EXPECT_TRUE(RiduciLetture(g, {1, 2}, Due, interazione));
    EXPECT_EQ(Righe(), (QStringList{U("2|101|1.0000|45.679|a|"), U("2|102|2.0000|32.300||")}));
}

} // namespace
} // namespace gravo
