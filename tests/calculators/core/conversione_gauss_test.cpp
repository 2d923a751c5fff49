/*
 * Checks the conversion between Gauss-Boaga and cadastral coordinates, from parsing the option
 * letters to the printed report. The tests fill a DatiGauss, pass it to ConvertiCoordinate and
 * inspect the RisultatoGauss, or hand both to RelazioneGauss and compare the text. One test takes
 * its input from PROJ, an independent reference; the round trip shows that the two directions
 * agree with each other. The two input coordinates change meaning with direzione: N and E for
 * GaussCatastali, X and Y for CatastaliGauss. Bad angles and unprintable numbers are expected to
 * surface as Errore.
 */
#include "calculators/core/conversione_gauss.h"
#include "platform/errore.h"
#include "support/strumento_cs2cs.h"

#include <array>
#include <cmath>
#include <gtest/gtest.h>

namespace gravo {
namespace {

using proiezione::Fuso;
using proiezione::Orientamento;

// Longitude of the national reference meridian in decimal degrees, 12°27'8.4", which PROJ needs
// because its longitudes do not start from that meridian.
constexpr double MonteMario = 12.0 + 27.0 / 60.0 + 8.4 / 3600.0;

// Builds an input on the "Ge" origin, leaving the descriptive texts at their defaults. The caller
// must order prima and seconda to suit the direction; swapped values would still compile.
DatiGauss OrigineGe(DirezioneGauss direzione, Fuso fuso, double prima, double seconda) {
    DatiGauss d;
    d.direzione = direzione;
    d.latitudineOrigine = {41, 55, 24.399f};
    d.longitudineOrigine = {3, 31, 51.131f};
    d.orientamento = Orientamento::Ge;
    d.fuso = fuso;
    d.primaCoordinata = prima;
    d.secondaCoordinata = seconda;
    return d;
}

TEST(ConversioneGauss, LettereDiOrientamentoEFuso) {
    for (const char* g : {"G", "g"})
        EXPECT_EQ(OrientamentoDaTesto(QString::fromLatin1(g)), Orientamento::Ge) << g;
    // Anything tried here other than G, including empty text, falls back to Cast.
    for (const char* c : {"C", "c", "", "X"})
        EXPECT_EQ(OrientamentoDaTesto(QString::fromLatin1(c)), Orientamento::Cast) << c;
    for (const char* o : {"O", "o"})
        EXPECT_EQ(FusoDaTesto(QString::fromLatin1(o)), Fuso::Ovest) << o;
    // Empty text selects the East zone.
    for (const char* e : {"E", "e", ""})
        EXPECT_EQ(FusoDaTesto(QString::fromLatin1(e)), Fuso::Est) << e;
}

// The national point 1.111" north of the "Ge" reference on the national reference meridian,
// placed on the East grid by PROJ, is the origin of the cadastral system centred there.
TEST(ConversioneGauss, PuntoDiRiferimentoDallaGrigliaNazionale) {
    const double lat = 41.0 + 55.0 / 60 + 25.51 / 3600;
    // The point goes in as longitude, latitude and comes back as easting, northing. It lies west
    // of the 15° central meridian, so its easting is below the false origin of 2520000.
    const auto piane =
        prova::Cs2cs({"+proj=longlat", "+ellps=intl", "+to", "+proj=tmerc", "+ellps=intl",
                      "+lon_0=15", "+k=0.9996", "+x_0=2520000", "+y_0=0"},
                     {{MonteMario, lat}});
    // A fatal assertion, because front() below needs a result with an element in it.
    ASSERT_TRUE(piane.has_value() && piane->size() == 1);
    const auto [est, nord] = piane->front();
    // PROJ's pair is swapped here, since the northing is the first coordinate in this direction.
    const RisultatoGauss r =
        ConvertiCoordinate(OrigineGe(DirezioneGauss::GaussCatastali, Fuso::Est, nord, est));
    EXPECT_LT(std::fabs(r.catastali.x), 0.01);
    EXPECT_LT(std::fabs(r.catastali.y), 0.01);
}

// A point converted one way and its result converted back returns within a centimetre, in
// both orientations and both zones, for points some tens of kilometres from the origin.
TEST(ConversioneGauss, AndataERitornoEntroUnCentimetro) {
    // lat and lon hold the origin as degrees, minutes and seconds; latitudine and longitudine hold
    // the point in decimal degrees.
    struct Caso {
        Orientamento orientamento;
        std::array<float, 3> lat, lon; // origin
        Fuso fuso;
        double latitudine, longitudine; // national, degrees from the reference meridian
    };
    const std::array<float, 3> latGe{41, 55, 24.399f}, lonGe{3, 31, 51.131f};
    const std::array<float, 3> latCast{38, 15, 52.973f}, lonCast{3, 4, 5.925f};
    const Caso casi[] = {
        {Orientamento::Ge, latGe, lonGe, Fuso::Est, 42.1, 0.3},
        {Orientamento::Ge, latGe, lonGe, Fuso::Ovest, 41.7, -0.45},
        {Orientamento::Cast, latCast, lonCast, Fuso::Est, 38.05, 0.5},
        {Orientamento::Cast, latCast, lonCast, Fuso::Ovest, 38.4, -0.35},
    };
    for (const Caso& c : casi) {
        // The cases are in degrees, and dividing by Rho turns them into radians. The result
        // carries the northing in x and the easting in y.
        const proiezione::Piane ne = proiezione::GaussDiretta(
            c.latitudine / proiezione::Rho, c.longitudine / proiezione::Rho, c.fuso);
        DatiGauss andata = OrigineGe(DirezioneGauss::GaussCatastali, c.fuso, ne.x, ne.y);
        // The helper sets the "Ge" origin, so orientation and origin are replaced together to suit
        // the case.
        andata.orientamento = c.orientamento;
        andata.latitudineOrigine = c.lat;
        andata.longitudineOrigine = c.lon;
        const RisultatoGauss r = ConvertiCoordinate(andata);
        // Guards against an offset that both directions share, which the round trip would cancel
        // out. The first case lies about 20 km north and 25 km east of its origin, so roughly 32
        // km away.
        EXPECT_LT(std::hypot(r.catastali.x, r.catastali.y), 60000.0) << "a point near the origin";
        DatiGauss ritorno = andata;
        // Origin, orientation and zone stay as they were; the return trip is meaningful only with
        // the same system.
        ritorno.direzione = DirezioneGauss::CatastaliGauss;
        ritorno.primaCoordinata = r.catastali.x;
        ritorno.secondaCoordinata = r.catastali.y;
        const RisultatoGauss indietro = ConvertiCoordinate(ritorno);
        EXPECT_LT(std::hypot(indietro.gaussBoaga.x - ne.x, indietro.gaussBoaga.y - ne.y), 0.01)
            << c.latitudine << " " << c.longitudine;
    }
}

// An origin angle is the sum of its parts with their signs: parts of both signs are refused
// (the report would print another angle), zeros go with either sign.
TEST(ConversioneGauss, SegniMistiInUnAngoloRifiutati) {
    // With {-3, 31, 51} the signed sum is -2°28'9", while the parts read as -3°31'51". The last
    // accepted case shows that a negative zero counts as a zero.
    struct Caso {
        std::array<float, 3> latitudine, longitudine;
        bool accettato;
    } casi[] = {
        {{41, 55, -24.399f}, {3, 31, 51}, false}, {{41, 55, 24.399f}, {-3, 31, 51}, false},
        {{41, 55, 24.399f}, {0, -15, 30}, false}, {{41, 55, 24.399f}, {-3, -31, -51}, true},
        {{41, 0, 24.399f}, {0, -15, 0}, true},    {{0, 0, 0}, {-0.0f, -15, -30}, true},
    };
    for (const Caso& c : casi) {
        DatiGauss d = OrigineGe(DirezioneGauss::GaussCatastali, Fuso::Est, 4643245.12, 2288456.789);
        d.latitudineOrigine = c.latitudine;
        d.longitudineOrigine = c.longitudine;
        if (c.accettato)
            EXPECT_NO_THROW(ConvertiCoordinate(d)) << c.longitudine[0];
        else
            EXPECT_THROW(ConvertiCoordinate(d), Errore) << c.latitudine[2] << c.longitudine[0];
    }
}

// The result is filled by hand, so this pins down the text alone, independent of the conversion.
// direzione is left at its default, which the first expected title requires to be GaussCatastali.
TEST(ConversioneGauss, RelazioneInOttoRighe) {
    DatiGauss d;
    d.origine = QStringLiteral("Centro di prova");
    d.latitudineOrigine = {41, 55, 24.399f};
    // Zero degrees cannot show the sign, so the report has to take it from the minutes and seconds
    // and print -0°.
    d.longitudineOrigine = {0, -30, -15.25f}; // less than a degree west: typed all negative
    d.comune = QStringLiteral("Comune di prova");
    d.nomePunto = QStringLiteral("PF01/0010");
    RisultatoGauss r;
    r.gaussBoaga = {4643245.12, 2288456.789};
    r.catastali = {-1234.5, 98765.4321};
    r.nazionali = {proiezione::RadiantiDaGMS(42, 10, 30.5f),
                   -proiezione::RadiantiDaGMS(0, 30, 15.25f)};
    // Numbers are right-aligned to 13 characters after the equals sign, with at most three
    // decimals and no trailing zeros: 98765.4321 becomes 98765.432.
    const QString gauss =
        "           COORDINATE GAUSS-BOAGA :   N =   4643245.12      E =  2288456.789";
    const QString catastali =
        "             COORDINATE CATASTALI :   X =      -1234.5      Y =    98765.432";
    // Spacing is part of the expected text: seconds fill six characters, so 15.25 gets one leading
    // space and 30.5 gets two.
    const QString inizio = "ORIGINE DEL SISTEMA CATASTALE     : Centro di prova\r\n"
                           "COORDINATE DEL CENTRO DEL SISTEMA : LAT.= 41°55'24.399'' "
                           "LONG.= -0°30' 15.25''\r\n"
                           "Punto compreso nel comune di      : Comune di prova\r\n"
                           "                   NOME DEL PUNTO : PF01/0010\r\n";
    const QString fine = "COORD.GEOGRAFICHE SIST.NAZIONALE : LAT.=  42°10'  30.5'' "
                         "LONG.=  -0°30' 15.25''\r\n";
    EXPECT_EQ(RelazioneGauss(d, r), "Trasformazione delle coordinate GAUSS-BOAGA in CATASTALI\r\n" +
                                        inizio + gauss + "\r\n" + catastali + "\r\n" + fine);
    // Reversing the direction changes the title and swaps the two coordinate lines, so that the
    // starting coordinates come first.
    d.direzione = DirezioneGauss::CatastaliGauss;
    EXPECT_EQ(RelazioneGauss(d, r), "Trasformazione delle coordinate CATASTALI in GAUSS-BOAGA\r\n" +
                                        inizio + catastali + "\r\n" + gauss + "\r\n" + fine);
}

// A number that cannot be computed or printed stops the conversion: no report with a wrong
// or cut number.
TEST(ConversioneGauss, NumeroFuoriCampoFermaLaConversione) {
    const DatiGauss enorme = OrigineGe(DirezioneGauss::GaussCatastali, Fuso::Est, 1e300, 2520000.0);
    // Both calls sit inside the check, so either the conversion or the report may be the one that
    // refuses the number.
    EXPECT_THROW(
        {
            const RisultatoGauss r = ConvertiCoordinate(enorme);
            RelazioneGauss(enorme, r);
        },
        Errore);
    // Zero cadastral coordinates are the origin itself, a valid input, so this conversion must
    // succeed before the result is altered.
    DatiGauss largo = OrigineGe(DirezioneGauss::CatastaliGauss, Fuso::Est, 0.0, 0.0);
    RisultatoGauss r = ConvertiCoordinate(largo);
    r.catastali.x = 123456789012.0; // wider than its column
    try {
        RelazioneGauss(largo, r);
        ADD_FAILURE() << "a cut number was printed";
    } catch (const Errore& e) {
        // The error must carry number 6 and quote the digits in full, so the user can see which
        // value did not fit.
        EXPECT_EQ(e.numero(), 6);
        EXPECT_TRUE(e.descrizione().contains("123456789012")) << e.descrizione().toStdString();
    }
}

} // namespace
} // namespace gravo
