#include "editors/core/fuori_centro_riduzione.h"

#include "support/stampa_qt.h"

#include <gtest/gtest.h>

namespace gravo {
namespace {

// The labels of a tie-in typed into the boxes: X and Y of the orientation point and of the
// support point, the circle readings to the support and to the orientation point, the
// eccentricity.
struct CasoRiduzione {
    const char* nome;
    CaselleFuoriCentro caselle; // X Trig, X PF, Y Trig, Y PF, Hz PF, Hz Trig, Distanza dal PF
    std::array<const char*, 8> attesi; // DY, DX, azimuth, distance, ecc., angle, epsilon, corr.
};

const CasoRiduzione Casi[] = {
    {"esempio di apertura",
     {"2000", "1000", "2000", "1000", "120", "20", "10"},
     {"1000.0000", "1000.0000", "50.0000", "1414.2136", "10.0000", "100.0000", "-0.4502",
      "30.4502"}},
    {"differenza di cerchio oltre 200",
     {"1000", "2000", "1500", "1000", "350", "10", "5"},
     {"500.0000", "-1000.0000", "170.4833", "1118.0340", "5.0000", "60.0000", "0.2303",
      "160.2529"}},
    {"quarto quadrante, numeri scritti con la virgola",
     {"5000,123", "4800.456", "3000.789", "3100,001", "12.3456", "350.789", " 25.432"},
     {"-99.2120", "199.6670", "370.6420", "222.9572", "25.4320", "61.5566", "-5.9863",
      "25.8393"}},
    {"stessa X, orientamento a est",
     {"1000", "1000", "1500", "1000", "0", "0", "0"},
     {"500.0000", "0.0000", "100.0000", "500.0000", "0.0000", "0.0000", "0.0000", "100.0000"}},
    {"stessa X, orientamento a ovest",
     {"1000", "1000", "500", "1000", "0", "0", "0"},
     {"-500.0000", "0.0000", "300.0000", "500.0000", "0.0000", "0.0000", "0.0000", "300.0000"}},
    {"stessa Y, orientamento a nord",
     {"1500", "1000", "1000", "1000", "100", "0", "5"},
     {"0.0000", "500.0000", "0.0000", "500.0000", "5.0000", "100.0000", "-0.6366", "0.6366"}},
    {"stessa Y, orientamento a sud",
     {"500", "1000", "1000", "1000", "100", "0", "5"},
     {"0.0000", "-500.0000", "200.0000", "500.0000", "5.0000", "100.0000", "-0.6366",
      "200.6366"}},
    {"caselle vuote",
     {"", "", "", "", "", "", ""},
     {"0.0000", "0.0000", "0.0000", "0.0000", "0.0000", "0.0000", "0.0000", "0.0000"}},
};

TEST(AggiornaFuoriCentro, ValoriDelleEtichette) {
    for (const CasoRiduzione& caso : Casi) {
        SCOPED_TRACE(caso.nome);
        EstremoFuoriCentro estremo;
        const auto testi = AggiornaFuoriCentro(estremo, caso.caselle);
        for (size_t i = 0; i < testi.size(); ++i) {
            EXPECT_EQ(testi[i].size(), 12) << "right-aligned in 12: " << testi[i].toStdString();
            EXPECT_EQ(testi[i].trimmed(), QString::fromLatin1(caso.attesi[i])) << i;
        }
    }
}

TEST(AggiornaFuoriCentro, ScriveLaVoceDellEstremo) {
    EstremoFuoriCentro estremo;
    AggiornaFuoriCentro(estremo, {"2000", "1000", "2000", "1000", "120", "20", "10"});
    EXPECT_DOUBLE_EQ(estremo.XTrig, 2000);
    EXPECT_DOUBLE_EQ(estremo.HzPF, 120);
    EXPECT_DOUBLE_EQ(estremo.DistanzaPF, 10);
    EXPECT_NEAR(estremo.Beta, 19.5498, 0.00005);
    EXPECT_DOUBLE_EQ(estremo.DifferenzaHz, 100);
}

// An eccentricity longer than the distance between the two points with a circle difference of
// 100: the triangle does not close. The correction is not shown as if it were a valid zero,
// the two points' geometry still is.
TEST(AggiornaFuoriCentro, GeometriaImpossibileNonCalcolabile) {
    EstremoFuoriCentro estremo;
    AggiornaFuoriCentro(estremo, {"2000", "1000", "2000", "1000", "120", "20", "10"});
    const double correzione = estremo.CorrezioneOrientamento;
    const auto testi =
        AggiornaFuoriCentro(estremo, {"1010", "1000", "1000", "1000", "100", "0", "20"});
    QStringList valori;
    for (const QString& testo : testi)
        valori.append(testo.trimmed());
    EXPECT_EQ(valori, QStringList({"0.0000", "10.0000", "0.0000", "10.0000", "20.0000", "100.0000",
                                   FuoriCentroNonCalcolabile, FuoriCentroNonCalcolabile}));
    EXPECT_DOUBLE_EQ(estremo.DistanzaPF, 20) << "the inputs are the boxes'";
    EXPECT_DOUBLE_EQ(estremo.DistanzaPFTrig, 10);
    EXPECT_DOUBLE_EQ(estremo.CorrezioneOrientamento, correzione);
}

} // namespace
} // namespace gravo
