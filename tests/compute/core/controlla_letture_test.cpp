#include "compute/core/controlla_letture.h"
#include "compute/core/testi_poligonale.h"

#include <gtest/gtest.h>

namespace gravo {
namespace {

namespace T = testi_poligonale;

StazionePoligonale Stazione(const char* nome, const char* altezza) {
    StazionePoligonale s;
    s.Vertice = QString::fromUtf8(nome);
    s.H_Strum = QString::fromUtf8(altezza);
    return s;
}

// The editors' check of one traverse leg, with its exact texts in both locales: a height
// difference off by 0.22, a sign error at one end (equal sizes), a distance off by 4 cm alone
// (no line end after it), both at once, readings in agreement, differences exactly on the
// tolerance and just past it, and a zenith angle of 0.
TEST(ControllaLetture, LatoDellaPoligonale) {
    struct Caso {
        const char* nome;
        const char* modo;
        const char *avanti, *indietro;         // Zh/Disl at S1 and at S2
        const char *distAvanti, *distIndietro; // distances
        const char* atteso; // with "," as separator; "{H}" and "{D}" the two headings
    } casi[] = {
        {"dislivello", "R", "2.000", "-2.180", "85.300", "85.300",
         "{H}S1 e S2 - differenza =0,2200\r\n"},
        {"errore di segno", "R", "1.034", "1.034", "85.300", "85.300",
         "{H}S1 e S2 - differenza =2,4680\r\n"},
        {"distanza", "R", "2.000", "-2.400", "85.300", "85.340", "{D}S1 e S2 - differenza =0,0400"},
        {"entrambi", "R", "2.000", "-2.180", "85.300", "85.340",
         "{H}S1 e S2 - differenza =0,2200\r\n{D}S1 e S2 - differenza =0,0400"},
        {"concordi", "R", "2.000", "-2.410", "85.300", "85.320", ""},
        // Exactly on the tolerance: 0.03 in single precision is within, as is a distance
        // whose double difference is a hair above 0.03; one millimetre more is beyond.
        {"dislivello sul limite", "R", "-0.200", "-0.170", "85.300", "85.300", ""},
        {"dislivello oltre il limite", "R", "-0.200", "-0.169", "85.300", "85.300",
         "{H}S1 e S2 - differenza =0,0310\r\n"},
        {"distanza sul limite", "R", "2.000", "-2.410", "85.300", "85.330", ""},
        {"distanza oltre il limite", "R", "2.000", "-2.410", "85.300", "85.331",
         "{D}S1 e S2 - differenza =0,0310"},
        {"zenitale nullo", "I", "98.5", "0", "85.300", "85.300", T::ZenitaleNullo},
    };
    for (QChar separatore : {QChar(u','), QChar(u'.')}) {
        for (const Caso& c : casi) {
            StazionePoligonale s1 = Stazione("S1  ", "1.50");
            s1.A_H_Prisma = QStringLiteral("1.30");
            s1.A_ZhDisl = QString::fromUtf8(c.avanti);
            s1.A_Distanza = QString::fromUtf8(c.distAvanti);
            StazionePoligonale s2 = Stazione("S2", "1.60");
            s2.I_H_Prisma = QStringLiteral("1.40");
            s2.I_ZhDisl = QString::fromUtf8(c.indietro);
            s2.I_Distanza = QString::fromUtf8(c.distIndietro);
            QString atteso = QString::fromUtf8(c.atteso)
                                 .replace("{H}", QString::fromUtf8(T::ErroreDislivello))
                                 .replace("{D}", QString::fromUtf8(T::ErroreDistanza));
            if (separatore == u'.') {
                atteso.replace("=0,", "=0.").replace("=2,", "=2.");
            }
            const ImpostazioniControllo imp{QString::fromUtf8(c.modo), 0.03f, separatore};
            EXPECT_EQ(ControllaLetture(s1, s2, imp), atteso) << c.nome;
        }
    }
}

// An isolated vertex: its fore reading is taken with the launching station's instrument height
// (1.55), not its own (1.40).
TEST(ControllaLetture, VerticeIsolatoConAltezzaDiLancio) {
    VerticeIsolato v;
    v.Lanciato_da = QStringLiteral("S3");
    v.Vertice = QStringLiteral("V1");
    v.H_Strum = QStringLiteral("1.40");
    v.A_H_Prisma = QStringLiteral("1.30");
    v.A_ZhDisl = QStringLiteral("1.00"); // rise 1.55 - 1.30 + 1.00 = 1.25
    v.A_Distanza = v.I_Distanza = QStringLiteral("40.000");
    v.I_H_Prisma = QStringLiteral("1.40");
    v.I_ZhDisl = QStringLiteral("-1.25"); // rise back -1.25
    const ImpostazioniControllo imp{QStringLiteral("R"), 0.03f, u','};
    EXPECT_EQ(ControllaLetture(v, 1.55f, imp), QString());
    EXPECT_EQ(ControllaLetture(v, 1.40f, imp),
              QString::fromUtf8(T::ErroreDislivello) + "S3 e V1 - differenza =0,1500\r\n");
}

} // namespace
} // namespace gravo
