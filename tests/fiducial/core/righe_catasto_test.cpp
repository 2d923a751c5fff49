// Reading and checking the lines of the catalogue and measured-distance files.
#include "fiducial/core/righe_catasto.h"

#include "righe_catasto_prova.h"

#include <gtest/gtest.h>

namespace gravo {
namespace {

using prova::Colloca;
using prova::RigaDis;
using prova::RigaTaf;

// The leading number, blanks skipped anywhere, up to the first character that cannot go on.
TEST(NumeroCampo, TheLeadingNumberBlanksSkipped) {
    const struct {
        const char* campo;
        std::optional<double> valore;
    } casi[] = {
        {"0012   ", 12}, {"1 2", 12},     {"       ", 0},   {"", 0},     {" -3.5", -3.5},
        {"+7", 7},       {"1E3", 1000},   {"2.5d-1", 0.25}, {".5", 0.5}, {"\t4\t", 4},
        {"12A", 12},     {"0012B  ", 12}, {"  12 B ", 12},  {"A12", 0},  {".", 0},
        {"1e", 1},       {"1.2.3", 1.2},  {"--1", 0},       {"1,5", 1},  {"1 E 2", 100},
        {"1E999", {}},   {"-1E999", {}},  {"1E-999", 0},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.campo);
        EXPECT_EQ(NumeroCampo(QString::fromLatin1(caso.campo)), caso.valore);
    }
}

TEST(LeggiRigaPFCatasto, EveryFieldFromItsColumns) {
    const RigaPFCatasto r =
        LeggiRigaPFCatasto(RigaTaf(QStringLiteral("a12b"), QStringLiteral("0012   "),
                                   QStringLiteral("00034"), QStringLiteral("Spigolo à nord  ")));
    EXPECT_EQ(r.Chiave, QStringLiteral("A12B0012   00034")); // 16 characters, blanks kept
    EXPECT_EQ(r.Comune, "A12B");
    EXPECT_EQ(r.Foglio, "12");
    EXPECT_EQ(r.Punto, 34);
    EXPECT_EQ(r.Sigla, "PF01/0012");
    EXPECT_EQ(r.Descrizione, QStringLiteral("Spigolo à nord"));
    EXPECT_EQ(r.X, "5012345.67");
    EXPECT_EQ(r.Y, "1523456.78");
    EXPECT_EQ(r.Att, "1");
    EXPECT_EQ(r.Num1, 12);
    EXPECT_EQ(r.Num2, 123456);
    EXPECT_EQ(r.Data, "24/03/05");
    EXPECT_EQ(r.Note, "nota");
    EXPECT_EQ(r.Descr_Quota, "Quota su marciapiede");
    EXPECT_EQ(r.Att_Quota, "2");
    EXPECT_EQ(r.Quota, "123.450");
}

TEST(LeggiRigaPFCatasto, LineWithoutElevationAndBlankDate) {
    // A point without elevation has blanks after the note; blank date columns keep their
    // blanks.
    QString riga =
        RigaTaf(QStringLiteral("B001"), QStringLiteral("      7"), QStringLiteral("    1"));
    riga.replace(165, 86, QString(86, u' '));
    riga.replace(142, 6, QStringLiteral("      "));
    riga.replace(130, 11, QString(11, u' '));
    const RigaPFCatasto r = LeggiRigaPFCatasto(riga);
    EXPECT_EQ(r.Foglio, "7");
    EXPECT_EQ(r.Num1, 0);
    EXPECT_EQ(r.Num2, 0);
    EXPECT_EQ(r.Data, "  /  /  ");
    EXPECT_EQ(r.Descr_Quota, "");
    EXPECT_EQ(r.Quota, "");
    // Blank coordinates are no value, kept blank.
    riga.replace(101, 25, QString(25, u' '));
    const RigaPFCatasto senza = LeggiRigaPFCatasto(riga);
    EXPECT_EQ(senza.X, "");
    EXPECT_EQ(senza.Y, "");
}

// Whole-number fields take the leading number rounded half to even; a fractional sheet is kept
// as its plain decimal text; coordinates are the text of their columns, whatever it holds.
TEST(LeggiRigaPFCatasto, NumbersAsTheyReadAndCoordinatesAsTheyStand) {
    QString riga =
        RigaTaf(QStringLiteral("A001"), QStringLiteral("  12.50"), QStringLiteral("  3A4"));
    riga.replace(130, 11, QStringLiteral("  2.5  3.5 "));
    riga.replace(101, 12, QStringLiteral("     12A45.3"));
    const RigaPFCatasto r = LeggiRigaPFCatasto(riga);
    EXPECT_EQ(r.Chiave, QStringLiteral("A001  12.50  3A4"));
    EXPECT_EQ(r.Foglio, "12.5");
    EXPECT_EQ(r.Punto, 3);
    EXPECT_EQ(r.Num1, 2);
    EXPECT_EQ(r.Num2, 4);
    EXPECT_EQ(r.X, "12A45.3");
}

TEST(LeggiRigaMisurata, TextsKeepTheirBlanks) {
    const RigaMisurata r = LeggiRigaMisurata(RigaDis(QStringLiteral("A001"), QStringLiteral("034"),
                                                     QStringLiteral("a 02"), QStringLiteral("  5"),
                                                     QStringLiteral("  1234.567")));
    EXPECT_EQ(r.Comune1, "A001");
    EXPECT_EQ(r.Sezione1, "A");
    EXPECT_EQ(r.Foglio1, 12);
    EXPECT_EQ(r.allegato1, "  ");
    EXPECT_EQ(r.PF1, 34);
    EXPECT_EQ(r.Comune2, "a 02");
    EXPECT_EQ(r.Sezione2, " ");
    EXPECT_EQ(r.Foglio2, 13);
    EXPECT_EQ(r.allegato2, "B ");
    EXPECT_EQ(r.PF2, 5);
    EXPECT_EQ(r.Prot_uff, "2005/123456    ");
    EXPECT_DOUBLE_EQ(r.Distanza, 1234.567);
    EXPECT_DOUBLE_EQ(r.Scarto, 0.012);
}

} // namespace
} // namespace gravo
