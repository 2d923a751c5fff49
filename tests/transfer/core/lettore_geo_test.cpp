// GEO files: station groups of three lines and point groups of six, with the stops that name
// the offending line.
#include "transfer/core/lettore_geo.h"

#include "lettura_prova.h"
#include "platform/errore.h"
#include "transfer/core/errori_importazione.h"

#include <gtest/gtest.h>

namespace gravo {
namespace {

using prova::Attese;
using prova::Leggi;

// Both modes read the same fixture, so the two tables must agree in rows, names, heights and
// horizontal angles; the distance and the column after it are what the mode changes.
TEST(LeggiGEO, GroupsInBothModes) {
    const QString percorso = prova::fixture(QStringLiteral("transfer/rilievo.geo"));
    // The repeated point group goes in as *101; "PT," is point 0; the last group's code line
    // has no comma and gives an empty code; the last empty line is passed over.
    EXPECT_EQ(Leggi(LeggiGEO, percorso, QStringLiteral("I")).tabella.Righe(),
              Attese({
                  {"S1", nullptr, "", "1.550", "", "", ""},
                  {"S1", "101", "CONFINE", "1.300", "45.678", "98.7650", "123.4560"},
                  {"S1", "*101", "CONFINE", "1.300", "45.679", "98.7651", "123.4561"},
                  {"S2", nullptr, "", "1.600", "", "", ""},
                  {"S2", "0", "", "1.300", "10.000", "100.0000", "200.0000"},
              }));
    // In mode "R" the distance is horizontal and the sixth column holds a height difference
    // instead of the zenith angle. For point 101, 45.678 at 98.7650 gon lies 1.2350 gon above the
    // horizon: 45.678 times its cosine gives 45.669, times its sine 0.886.
    EXPECT_EQ(Leggi(LeggiGEO, percorso, QStringLiteral("R")).tabella.Righe(),
              Attese({
                  {"S1", nullptr, "", "1.550", "", "", ""},
                  {"S1", "101", "CONFINE", "1.300", "45.669", "0.886", "123.4560"},
                  {"S1", "*101", "CONFINE", "1.300", "45.670", "0.886", "123.4561"},
                  {"S2", nullptr, "", "1.600", "", "", ""},
                  {"S2", "0", "", "1.300", "10.000", "0.000", "200.0000"},
              }));
}

// The argument is the whole first line of the group, not just the point's name, so that a case can
// pass a malformed one such as "PT101". The other five lines are well formed.
QStringList Punto(const char* nome) {
    return {QString::fromUtf8(nome), QStringLiteral("HP,1.3"), QStringLiteral("HZ,1"),
            QStringLiteral("V,100"), QStringLiteral("SD,5"),   QStringLiteral("CD,X")};
}

const QStringList StazioneS1{QStringLiteral("st,S1"), QStringLiteral("HI,1.5"),
                             QStringLiteral("X")};

TEST(LeggiGEO, ALineOutOfPlaceStopsWithItsNumber) {
    const struct {
        const char* nome;
        QStringList righe;
        const char* testo;
    } casi[] = {
        {"point first", Punto("PT,101"), "Riferimento stazione mancante - 1"},
        {"after a point group", StazioneS1 + Punto("pt,101") + QStringList{QStringLiteral("Z,1")},
         "Riga stazione non corretta - 10"},
        {"point line without comma", StazioneS1 + Punto("PT101"), "Riga punto non corretta - 4"},
        {"station line without comma", {QStringLiteral("ST1")}, "Riga stazione non corretta - 1"},
        {"empty lines counted", StazioneS1 + QStringList{QString(), QStringLiteral("ZZ")},
         "Riga stazione non corretta - 5"},
    };
    prova::CartellaProva cartella;
    for (const auto& caso : casi) {
        const QString percorso = prova::FileProva(cartella, QStringLiteral("r.geo"), caso.righe);
        try {
            Leggi(LeggiGEO, percorso, QStringLiteral("I"));
            // ADD_FAILURE lets the loop go on to the remaining cases, where FAIL would leave the
            // test at the first one.
            ADD_FAILURE() << caso.nome << ": read to the end";
        } catch (const ArrestoImportazione& arresto) {
            EXPECT_EQ(arresto.descrizione(), QString::fromUtf8(caso.testo)) << caso.nome;
        }
    }
}

TEST(LeggiGEO, AFileEndingInsideAGroupFails) {
    prova::CartellaProva cartella;
    const QString percorso =
        prova::FileProva(cartella, QStringLiteral("r.geo"), StazioneS1 + Punto("PT,1").mid(0, 4));
    try {
        Leggi(LeggiGEO, percorso, QStringLiteral("I"));
        FAIL() << "an incomplete group was read";
    } catch (const ArrestoImportazione&) {
        // This handler stands before the one for Errore, so a format stop is reported as the wrong
        // kind of failure and can't be taken for the expected end-of-file error.
        FAIL() << "not a stop of the format";
    } catch (const Errore& errore) {
        EXPECT_EQ(errore.numero(), ErroreFineFile);
        // The line named is 4, where the incomplete group begins, not 7, where the file ends. Only
        // the start of the text is fixed here.
        EXPECT_TRUE(errore.descrizione().startsWith(QStringLiteral("Riga 4: ")))
            << errore.descrizione().toStdString();
    }
}

} // namespace
} // namespace gravo
