// What the record editors share without a window: the header's date both ways, the previous-
// deed reference both ways, a point's coordinates as written, and the lists' entries.
#include "pregeo/core/campi_editori.h"

#include <gtest/gtest.h>

namespace gravo {
namespace {

QString U(const char* testo) {
    return QString::fromUtf8(testo);
}

TEST(CampiEditoriTest, HeaderDateBothWays) {
    EXPECT_EQ(DataMostrata(U("01022024")), U("01/02/2024"));
    EXPECT_EQ(DataMostrata(U("")), U(""));
    // A campo of nullopt means the text must be refused, while "" is an accepted empty date.
    // One-digit days and months gain a zero, so "1/2/2024" gives "01022024".
    const struct {
        const char* casella;
        std::optional<const char*> campo;
    } casi[] = {
        {"01/02/2024", "01022024"},   {"1/2/2024", "01022024"}, {"", ""},
        {"29/02/2023", std::nullopt}, // 2023 has no 29 February
        {"01-02-2024", std::nullopt},
    };
    for (const auto& c : casi) {
        const std::optional<QString> campo = DataRecord(U(c.casella));
        // Stops the test on a mismatch, so that *c.campo below is read only when both sides hold a
        // value.
        ASSERT_EQ(campo.has_value(), c.campo.has_value()) << c.casella;
        if (campo) {
            EXPECT_EQ(*campo, U(*c.campo)) << c.casella;
        }
    }
}

TEST(CampiEditoriTest, PreviousDeedReferenceBothWays) {
    // The first four characters are the year, the protocol runs up to "=", and the identifier
    // follows it. A text shorter than four, such as "19", goes whole into the year.
    const struct {
        const char* campo;
        const char* anno;
        const char* protocollo;
        const char* identificativo;
    } casi[] = {
        {"2019123456=PF12", "2019", "123456", "PF12"},
        {"2019123456", "2019", "123456", ""}, // no "=": the rest is the protocol
        {"201912=", "2019", "12", ""},
        {"19", "19", "", ""},
    };
    for (const auto& c : casi) {
        const RiferimentoAtto r = LeggiRiferimento(U(c.campo));
        EXPECT_EQ(r.anno, U(c.anno)) << c.campo;
        EXPECT_EQ(r.protocollo, U(c.protocollo)) << c.campo;
        EXPECT_EQ(r.identificativo, U(c.identificativo)) << c.campo;
    }
    // Only a full reference is written back: with an empty identifier, reading gives the same
    // empty field whether or not "=" was there.
    EXPECT_EQ(ScriviRiferimento({U("2019"), U("123456"), U("PF12")}), U("2019123456=PF12"));
}

TEST(CampiEditoriTest, PointCoordinateAlwaysHoldsThePoint) {
    // A decimal comma becomes a point, and ".000" is added only where there are no decimals:
    // "1234,5" gives "1234.5", not "1234.500". Empty stays empty.
    const struct {
        const char* testo;
        const char* scritto;
    } casi[] = {{"1234", "1234.000"},
                {"1234,5", "1234.5"},
                {"1234.56", "1234.56"},
                {"", ""},
                {"-12", "-12.000"}};
    for (const auto& c : casi)
        EXPECT_EQ(CoordinataPunto(U(c.testo)), U(c.scritto)) << c.testo;
}

TEST(CampiEditoriTest, ListsOfThePointAndTheParameters) {
    const QStringList completa = AttendibilitaCompleta();
    // A wrong size ends the test here, before at(11) and at(12) could index past the end.
    ASSERT_EQ(completa.size(), 47); // 12 codes, then the 35 even codes 20 to 88
    EXPECT_EQ(completa.first(), U("01"));
    EXPECT_EQ(completa.at(11), U("12"));
    EXPECT_EQ(completa.at(12), U("20"));
    EXPECT_EQ(completa.last(), U("88"));
    // The reference list is the full one without its first 12 codes, so it starts at "20".
    EXPECT_EQ(AttendibilitaRiferimento(), completa.mid(12));
    EXPECT_EQ(AttendibilitaAltimetrica(), (QStringList{U("01"), U("02"), U("03"), U("04")}));
    EXPECT_EQ(TipiAggiornamento().size(), 5u);
    for (const TipoAggiornamento& t : TipiAggiornamento())
        EXPECT_TRUE(t.voce.endsWith(U("(") + t.codice + U(")"))) << t.voce.toStdString();
    // Each field is closed by its own bar, the last one too, and an empty field keeps its place:
    // three fields, three bars.
    EXPECT_EQ(UnisciCampi({U("a"), U(""), U("b")}), U("a||b|"));
}

} // namespace
} // namespace gravo
