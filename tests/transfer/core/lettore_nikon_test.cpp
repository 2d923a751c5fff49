// NIKON DTM 520 records: ST stations and SS side shots, names whole in the key.
#include "transfer/core/lettore_nikon.h"

#include "lettura_prova.h"
#include "platform/errore.h"
#include "transfer/core/errori_importazione.h"

#include <gtest/gtest.h>

namespace gravo {
namespace {

using prova::Attese;
using prova::Leggi;

// Two names that differ only in their seventh character show why the key needs the whole name: cut
// to six, P123456 and P123457 would both be P12345 and fall on the same key.
TEST(LeggiNikon, SideShotsKeepTheWholeNameInTheKeyAndSixCharactersInPunto) {
    const auto esito = Leggi(LeggiNikon, prova::fixture(QStringLiteral("transfer/rilievo.500")),
                             QStringLiteral("I"));
    auto attese = Attese({
        {"S10", nullptr, "", "1.550", "", "", ""},
        {"S10", "P123456", "CONFINE DI PROPRIETA CON", "1.300", "45.678", "98.7650", "123.4560"},
        {"S10", "P123457", "SPIGOLO", "1.300", "45.679", "98.7660", "123.4570"},
        {"S10", "0", "", "1.300", "10.000", "100.0000", "200.0000"},
        // A comment line of more than twelve fields is read by its first ones.
        {"S10", "101", "CO", "1.300", "20.000", "99.0000", "300.0000"},
    });
    // Attese fills Punto with the name used for the key, so the two long names are shortened here
    // afterwards. The keys themselves stay whole.
    for (const char* punto : {"P123456", "P123457"})
        attese[ChiavePunto(QStringLiteral("S10"), QString::fromLatin1(punto))].Punto =
            QStringLiteral("P12345");
    // Nothing after the end-of-transmission line is read.
    EXPECT_EQ(esito.tabella.Righe(), attese);
}

// Record codes count only in capitals: "ss" and "st" store nothing, while " SS " is accepted once
// its blanks are trimmed.
TEST(LeggiNikon, RecordCodes) {
    const struct {
        const char* riga;
        std::size_t righe;
    } casi[] = {
        {" SS ,P1,1.3,5,10,100,t,CODICE  ", 1}, // field 0 is trimmed before a comma
        {"ss,P1,1.3,5,10,100,t,X", 0},
        {"st,S1,,,,1.5", 0},
        {"SS", 1}, // no fields: point 0 under the empty station
    };
    prova::CartellaProva cartella;
    for (const auto& caso : casi) {
        const QString percorso =
            prova::FileProva(cartella, QStringLiteral("r.500"), {QString::fromUtf8(caso.riga)});
        const auto esito = Leggi(LeggiNikon, percorso, QStringLiteral("I"));
        // A count of 1 also shows that a side shot without a station before it adds no station
        // row: the reading is the only row, under the empty station name.
        EXPECT_EQ(esito.tabella.Conta(), caso.righe) << caso.riga;
    }
    // The point code is the last field: its trailing blanks stay.
    const QString percorso = prova::FileProva(cartella, QStringLiteral("r.500"),
                                              {QStringLiteral("SS,P1,1.3,5,10,100,t,CODICE  ")});
    // The reading has no station before it, so it is looked up under an empty one.
    EXPECT_EQ(Leggi(LeggiNikon, percorso, QStringLiteral("I"))
                  .tabella.Riga(QString(), QStringLiteral("P1"))
                  ->Descrizione,
              QStringLiteral("CODICE  "));
}

// The unit is found whatever the case of its label and with or without a blank after the colon, as
// "angle units:DMS" shows. Gons and Grads both pass as gon; another unit stops the import, since
// its angles would otherwise be stored as if they were gon.
TEST(LeggiNikon, AnAngleUnitOtherThanGonIsRefused) {
    const struct {
        const char* riga;
        const char* unita; // null: read
    } casi[] = {
        {"CO,Angle Units: Gons", nullptr},
        {"CO,Angle Units: Grads", nullptr},
        {"CO,Angle Units: Degrees", "Degrees"},
        {"CO,angle units:DMS", "DMS"},
    };
    prova::CartellaProva cartella;
    for (const auto& caso : casi) {
        const QString percorso =
            prova::FileProva(cartella, QStringLiteral("r.500"),
                             {QStringLiteral("CO,Nikon RAW data format V2.00"),
                              QString::fromUtf8(caso.riga), QStringLiteral("ST,S1,,,,1.5")});
        // Each case may end in either branch, so both check unita: a read that succeeds needs it
        // null, an exception needs it set. Neither outcome can pass unnoticed.
        try {
            const auto esito = Leggi(LeggiNikon, percorso, QStringLiteral("I"));
            EXPECT_EQ(caso.unita, nullptr) << caso.riga;
            // The one row is station S1, which shows that reading went on past the unit line.
            EXPECT_EQ(esito.tabella.Conta(), 1u);
        } catch (const Errore& errore) {
            ASSERT_NE(caso.unita, nullptr) << caso.riga;
            EXPECT_EQ(errore.numero(), ErroreFormatoRifiutato);
            // The unit is quoted as the file writes it, and the line is 2 because the format line
            // comes first.
            EXPECT_EQ(errore.descrizione(),
                      QStringLiteral("Riga 2: il file indica angoli in ") +
                          QString::fromUtf8(caso.unita) +
                          QStringLiteral("; il programma legge solo angoli in gon"));
        }
    }
}

} // namespace
} // namespace gravo
