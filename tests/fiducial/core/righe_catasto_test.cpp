// Reading and checking the lines of the catalogue and measured-distance files.
#include "fiducial/core/righe_catasto.h"

#include "platform/errore.h"
#include "righe_catasto_prova.h"

#include <gtest/gtest.h>

namespace gravo {
namespace {

using prova::Colloca;
using prova::RigaDis;
using prova::RigaTaf;

TEST(NumeroCampo, BlanksSkippedWholeFieldOneNumber) {
    const struct {
        const char* campo;
        std::optional<double> valore;
    } casi[] = {
        {"0012   ", 12}, {"1 2", 12},   {"       ", 0},   {"", 0},       {" -3.5", -3.5},
        {"+7", 7},       {"1E3", 1000}, {"2.5d-1", 0.25}, {".5", 0.5},   {"12A", {}},
        {"A12", {}},     {".", {}},     {"1e", {}},       {"1.2.3", {}}, {"--1", {}},
        {"1,5", {}},     {"\t4\t", 4},  {"1E999", {}},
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

// Each case: the line and a piece of the message that says what is wrong.
TEST(LeggiRigaPFCatasto, LinesThatBreakTheLayoutAreRefused) {
    const QString buona =
        RigaTaf(QStringLiteral("A001"), QStringLiteral("   12  "), QStringLiteral("   34"));
    const auto cambia = [&buona](int colonna, const QString& testo) {
        return QString(buona).replace(colonna - 1, testo.size(), testo);
    };
    const struct {
        QString riga;
        const char* motivo;
    } casi[] = {
        {RigaDis(QStringLiteral("A001"), QStringLiteral(" 34"), QStringLiteral("A001"),
                 QStringLiteral(" 35"), QStringLiteral("   123.456")),
         "la riga ha 75 caratteri"},
        {buona.left(125), "la riga ha 125 caratteri"},
        // Cut after the coordinates: at a field's end, inside Num 2 (123456 would read 12345),
        // after the note, one column short of the elevation's end.
        {buona.left(126), "la riga ha 126 caratteri: una riga del catalogo dei punti "
                          "fiduciali arriva alla colonna 251"},
        {buona.left(140), "la riga ha 140 caratteri"},
        {buona.left(165), "la riga ha 165 caratteri"},
        {buona.left(250), "la riga ha 250 caratteri"},
        {cambia(1, QStringLiteral("    ")), "codice del comune"},
        {cambia(30, QStringLiteral("X")), "la colonna 30"},
        {cambia(142, QStringLiteral("9")), "la colonna 142"},
        {cambia(13, QStringLiteral("  3A4")), "le colonne 13-17 (Punto) non contengono un numero"},
        {cambia(6, QStringLiteral("   1.5 ")),
         "le colonne 6-12 (Foglio) devono contenere un numero intero"},
        {cambia(131, QStringLiteral("40000")),
         "le colonne 131-135 (Num 1) contengono 40000, fuori"},
        {cambia(136, QStringLiteral("-1E10 ")), "le colonne 136-141 (Num 2)"},
        // A coordinate that would read as another number ("12A45.3" as 12 m).
        {cambia(102, QStringLiteral("     12A45.3")),
         "le colonne 102-113 (X) non contengono un numero: \"12A45.3\""},
        {cambia(115, QStringLiteral("1523456,78  ")), "le colonne 115-126 (Y)"},
        {cambia(240, QStringLiteral("     m123.45")), "le colonne 240-251 (Quota)"},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.motivo);
        try {
            LeggiRigaPFCatasto(caso.riga);
            ADD_FAILURE() << "riga accettata";
        } catch (const Errore& errore) {
            EXPECT_EQ(errore.numero(), ErroreRigaCatasto);
            EXPECT_TRUE(errore.descrizione().contains(QString::fromUtf8(caso.motivo)))
                << errore.descrizione().toStdString();
        }
    }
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

TEST(LeggiRigaMisurata, LinesThatBreakTheLayoutAreRefused) {
    const QString buona =
        RigaDis(QStringLiteral("A001"), QStringLiteral(" 34"), QStringLiteral("A001"),
                QStringLiteral(" 35"), QStringLiteral("   123.456"));
    const struct {
        QString riga;
        const char* motivo;
    } casi[] = {
        {RigaTaf(QStringLiteral("A001"), QStringLiteral("   12  "), QStringLiteral("   34")),
         "oltre la colonna 75"},
        {buona.left(60), "la riga ha 60 caratteri"},
        // Cut inside the deviation, or before it.
        {buona.left(70), "la riga ha 70 caratteri: una riga di distanze misurate arriva alla "
                         "colonna 75"},
        {buona.left(62), "la riga ha 62 caratteri"},
        {QString(buona).replace(6, 1, u'9'), "la colonna 7"},
        {QString(buona).replace(52, 10, QStringLiteral("  12,5    ")), "(Distanza) non contengono"},
        {QString(buona).replace(14, 3, QStringLiteral("1.5")),
         "(PF1) devono contenere un numero intero"},
        {buona + QStringLiteral("   X"), "oltre la colonna 75"},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.motivo);
        try {
            LeggiRigaMisurata(caso.riga);
            ADD_FAILURE() << "riga accettata";
        } catch (const Errore& errore) {
            EXPECT_EQ(errore.numero(), ErroreRigaCatasto);
            EXPECT_TRUE(errore.descrizione().contains(QString::fromUtf8(caso.motivo)))
                << errore.descrizione().toStdString();
        }
    }
    // Blanks after column 75 are no text.
    EXPECT_NO_THROW(LeggiRigaMisurata(buona + QStringLiteral("    ")));
}

} // namespace
} // namespace gravo
