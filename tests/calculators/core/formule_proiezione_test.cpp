#include "calculators/core/formule_proiezione.h"
#include "support/strumento_cs2cs.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace gravo::proiezione {
namespace {

// Monte Mario, the national reference meridian, east of Greenwich in degrees (12°27'08.4").
constexpr double MonteMario = 12.0 + 27.0 / 60.0 + 8.4 / 3600.0;
// A metre of latitude in radians, near enough for tolerances.
constexpr double MetroInRadianti = 1.0 / 6.37e6;

double Radianti(double gradi) {
    return gradi / Rho;
}

struct Zona {
    Fuso fuso;
    double meridianoGreenwich;
    const char* falsaOrigine;
};
const Zona Zone[] = {{Fuso::Ovest, 9.0, "+x_0=1500000"}, {Fuso::Est, 15.0, "+x_0=2520000"}};

// Latitude 37° to 47°, up to 3.5° from the central meridian: the whole country in both zones.
std::vector<std::pair<double, double>> Griglia(double meridiano) {
    std::vector<std::pair<double, double>> punti; // longitude, latitude (Greenwich, degrees)
    for (const double lat : {37.0, 39.5, 42.25, 44.75, 47.0})
        for (const double dl : {-3.5, -3.0, -2.0, -0.75, 0.0, 1.25, 2.5, 3.0, 3.5})
            punti.emplace_back(meridiano + dl, lat);
    return punti;
}

QStringList Tmerc(const Zona& zona) {
    return {"+proj=longlat", "+ellps=intl",
            "+to",           "+proj=tmerc",
            "+ellps=intl",   QStringLiteral("+lon_0=%1").arg(zona.meridianoGreenwich),
            "+k=0.9996",     zona.falsaOrigine,
            "+y_0=0"};
}

TEST(FormuleProiezione, CasiNotiDeiDueSistemi) {
    for (const Zona& zona : Zone) {
        for (const double lat : {37.0, 42.0, 46.5}) {
            const Piane p = GaussDiretta(Radianti(lat), MeridianoCentrale(zona.fuso), zona.fuso);
            EXPECT_DOUBLE_EQ(p.y, FalsaOrigineEst(zona.fuso)) << lat;
            EXPECT_DOUBLE_EQ(p.x, ArcoMeridiano(Radianti(lat))) << lat;
        }
        const Geografiche equatore = GaussInversa(0.0, FalsaOrigineEst(zona.fuso), zona.fuso);
        EXPECT_DOUBLE_EQ(equatore.latitudine, 0.0);
        EXPECT_DOUBLE_EQ(equatore.longitudine, MeridianoCentrale(zona.fuso));
    }
    EXPECT_EQ(LatitudinePiede(0.0), 0.0);
    const double lat0 = 0.7317021345, long0 = 0.0616253021;
    const Piane origine = CassiniDiretta(lat0, long0, lat0, long0);
    EXPECT_EQ(origine.x, 0.0);
    EXPECT_EQ(origine.y, 0.0);
    const Geografiche indietro = CassiniInversa(0.0, 0.0, lat0, long0);
    EXPECT_DOUBLE_EQ(indietro.latitudine, lat0);
    EXPECT_DOUBLE_EQ(indietro.longitudine, long0);
}

TEST(FormuleProiezione, GradiPrimiSecondi) {
    // Each part keeps its own sign.
    EXPECT_DOUBLE_EQ(RadiantiDaGMS(-3, 31, 51), (-3.0 + 31.0 / 60 + 51.0 / 3600) / Rho);
    EXPECT_DOUBLE_EQ(RadiantiDaGMS(-3, -31, -51), -(3.0 + 31.0 / 60 + 51.0 / 3600) / Rho);
    struct Caso {
        double latitudine, longitudine; // degrees
        AngoloGMS lat, lon;
        bool negativa;
    };
    const Caso casi[] = {
        {41.0 + 55.0 / 60 + 24.399 / 3600,
         3.0 + 31.0 / 60 + 51.131 / 3600,
         {41, 55, 24.399f},
         {3, 31, 51.131f},
         false},
        {40.0, -0.5, {40, 0, 0}, {0, 30, 0}, true}, // west by less than a degree
        {40.0, -3.25, {40, 0, 0}, {-3, 15, 0}, true},
        {45.0 + 59.9999 / 3600, 0.0, {45, 0, 59.9999f}, {0, 0, 0}, false}, // never rounded
    };
    for (const Caso& c : casi) {
        const LatLongGMS g = GMSDaRadianti(Radianti(c.latitudine), Radianti(c.longitudine));
        EXPECT_EQ(g.latitudine.gradi, c.lat.gradi) << c.latitudine;
        EXPECT_EQ(g.latitudine.primi, c.lat.primi) << c.latitudine;
        EXPECT_NEAR(g.latitudine.secondi, c.lat.secondi, 2e-4) << c.latitudine;
        EXPECT_EQ(g.longitudine.gradi, c.lon.gradi) << c.longitudine;
        EXPECT_EQ(g.longitudine.primi, c.lon.primi) << c.longitudine;
        EXPECT_NEAR(g.longitudine.secondi, c.lon.secondi, 2e-4) << c.longitudine;
        EXPECT_EQ(g.longitudineNegativa, c.negativa) << c.longitudine;
    }
}

// Against PROJ's transverse Mercator of the International ellipsoid: within 3 mm forward and
// 12 mm back up to 3.5° from the central meridian (the series are cut at the fifth order;
// found 2.7 mm and 11.7 mm at the zone edges, under a millimetre within 2°).
TEST(FormuleProiezione, GaussBoagaComeCs2cs) {
    for (const Zona& zona : Zone) {
        const auto geografiche = Griglia(zona.meridianoGreenwich);
        const auto piane = prova::Cs2cs(Tmerc(zona), geografiche);
        ASSERT_TRUE(piane.has_value());
        ASSERT_EQ(piane->size(), geografiche.size());
        for (size_t i = 0; i < geografiche.size(); ++i) {
            const auto [lon, lat] = geografiche[i];
            const auto [est, nord] = (*piane)[i];
            const Piane p = GaussDiretta(Radianti(lat), Radianti(lon - MonteMario), zona.fuso);
            EXPECT_NEAR(p.x, nord, 0.003) << lat << " " << lon;
            EXPECT_NEAR(p.y, est, 0.003) << lat << " " << lon;
            const Geografiche g = GaussInversa(nord, est, zona.fuso);
            const double scartoEst =
                (g.longitudine - Radianti(lon - MonteMario)) * std::cos(Radianti(lat));
            EXPECT_NEAR(g.latitudine, Radianti(lat), 0.012 * MetroInRadianti) << lat << " " << lon;
            EXPECT_NEAR(scartoEst, 0.0, 0.012 * MetroInRadianti) << lat << " " << lon;
        }
    }
}

// Up to 3° from the central meridian; at 3.5° the series leave 11 mm.
TEST(FormuleProiezione, GaussBoagaAndataERitornoEntroUnCentimetro) {
    for (const Zona& zona : Zone)
        for (const auto& [lon, lat] : Griglia(zona.meridianoGreenwich)) {
            if (std::fabs(lon - zona.meridianoGreenwich) > 3.0)
                continue;
            const Piane p = GaussDiretta(Radianti(lat), Radianti(lon - MonteMario), zona.fuso);
            const Geografiche g = GaussInversa(p.x, p.y, zona.fuso);
            const Piane q = GaussDiretta(g.latitudine, g.longitudine, zona.fuso);
            EXPECT_LT(std::hypot(q.x - p.x, q.y - p.y), 0.01) << lat << " " << lon;
        }
}

// Against PROJ's Cassini-Soldner on the Bessel ellipsoid, up to 0.7° from the origin: within
// 5 mm (found 4.3 mm at the corners), and back within 5 mm (found 4.3 mm).
TEST(FormuleProiezione, CassiniSoldnerComeCs2cs) {
    struct Origine {
        double lat, lon; // degrees; the longitude only counts from the origin's own
    };
    for (const Origine o : {Origine{41.9234, 3.5309}, Origine{45.1, 2.2}, Origine{38.5, 1.0}}) {
        std::vector<std::pair<double, double>> geografiche;
        for (const double dlat : {-0.7, -0.3, 0.0, 0.4, 0.7})
            for (const double dlon : {-0.7, -0.2, 0.0, 0.3, 0.7})
                geografiche.emplace_back(o.lon + dlon, o.lat + dlat);
        const auto piane =
            prova::Cs2cs({"+proj=longlat", "+ellps=bessel", "+to", "+proj=cass", "+ellps=bessel",
                          QStringLiteral("+lat_0=%1").arg(o.lat),
                          QStringLiteral("+lon_0=%1").arg(o.lon), "+x_0=0", "+y_0=0"},
                         geografiche);
        ASSERT_TRUE(piane.has_value());
        ASSERT_EQ(piane->size(), geografiche.size());
        for (size_t i = 0; i < geografiche.size(); ++i) {
            const auto [lon, lat] = geografiche[i];
            const auto [y, x] = (*piane)[i];
            const Piane p =
                CassiniDiretta(Radianti(lat), Radianti(lon), Radianti(o.lat), Radianti(o.lon));
            EXPECT_NEAR(p.x, x, 0.005) << lat << " " << lon;
            EXPECT_NEAR(p.y, y, 0.005) << lat << " " << lon;
            const Geografiche g = CassiniInversa(p.x, p.y, Radianti(o.lat), Radianti(o.lon));
            EXPECT_NEAR(g.latitudine, Radianti(lat), 0.005 * MetroInRadianti) << lat << " " << lon;
            EXPECT_NEAR((g.longitudine - Radianti(lon)) * std::cos(Radianti(lat)), 0.0,
                        0.005 * MetroInRadianti)
                << lat << " " << lon;
        }
    }
}

TEST(FormuleProiezione, CorrezioneAlPuntoDiRiferimento) {
    for (const Orientamento o : {Orientamento::Ge, Orientamento::Cast}) {
        const Correzione c = CorrezioneDatum(LatitudineRiferimento(o), ScartoLongitudine(o), o);
        EXPECT_EQ(c.dLat1, 5.386E-06f); // about 1.111"
        EXPECT_EQ(c.dLat2, 0.0f);
        EXPECT_EQ(c.dLong1, 0.0f);
        EXPECT_EQ(c.dLong2, 0.0f);
    }
    // A point off the reference moves every term, each by its own coefficients.
    const Correzione c =
        CorrezioneDatum(LatitudineRiferimento(Orientamento::Ge) + 0.01,
                        ScartoLongitudine(Orientamento::Ge) + 0.02, Orientamento::Ge);
    EXPECT_NEAR(c.dLat1,
                5.386E-06 - 5.36614E-08 * 0.01 + 1.47717E-05 * 0.02 - 1.32161E-05 * 0.0002 -
                    1.30566E-11 * 0.0004,
                1e-12);
    EXPECT_NEAR(c.dLong1,
                -2.64868E-05 * 0.01 + 4.81892E-06 * 0.02 - 2.3873E-05 * 0.0001 + 9.73E-09 * 0.0002 +
                    6.68E-06 * 0.0004,
                1e-12);
    EXPECT_NEAR(c.dLong2,
                -0.000155367 * 0.02 - 8.04748E-06 * 0.02 / std::cos(0.7317021345 + 0.005) -
                    0.00014923 * 0.0002,
                1e-12);
    // About -1.5e-6: its smallest term, 4.1306E-05 × 0.02², is 1.7e-8.
    const double seno = std::sin(0.7317021345 + 0.005);
    EXPECT_NEAR(c.dLat2,
                -0.000106903 * 0.01 - 7.26875E-05 * 0.01 * seno * seno + 4.1306E-05 * 0.0004,
                1e-12);
}

// The national point 1.111" north of the "Ge" reference, on the national reference meridian,
// is the origin of the cadastral system centred on that reference.
TEST(FormuleProiezione, PuntoDiRiferimentoNelSistemaCatastale) {
    const Orientamento o = Orientamento::Ge;
    const double latN = RadiantiDaGMS(41, 55, 25.51f);
    const double longC = 0.0 + ScartoLongitudine(o);
    const Correzione c = CorrezioneDatum(latN, longC, o);
    const double latC = latN - static_cast<double>(c.dLat1) - static_cast<double>(c.dLat2);
    const double longCorretta =
        longC - static_cast<double>(c.dLong1) - static_cast<double>(c.dLong2);
    const Piane p = CassiniDiretta(latC, longCorretta, RadiantiDaGMS(41, 55, 24.399f),
                                   RadiantiDaGMS(3, 31, 51.131f));
    EXPECT_LT(std::fabs(p.x), 0.01);
    EXPECT_LT(std::fabs(p.y), 0.01);
}

} // namespace
} // namespace gravo::proiezione
