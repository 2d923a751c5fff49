// GeoNIK and Trimble Geotronics label files: one labelled value a line, a record stored when
// the next station or point label comes, or at the end of the file.
#include "transfer/core/lettore_etichette.h"

#include "lettura_prova.h"

#include <gtest/gtest.h>

namespace gravo {
namespace {

using prova::Attese;
using prova::Leggi;

QString Fixture(const char* nome) {
    return prova::fixture(QStringLiteral("transfer/") + QString::fromUtf8(nome));
}

TEST(LeggiGeoNIK, LabelsInBothModes) {
    // Values before the first label and a reflector height labelled in the station record are
    // dropped; "Ip" after "Is" wins; "HP" in upper case is no label; a point label with no
    // name stores nothing; the last record is stored at the end of the file and replaces the
    // earlier reading of S2/101.
    EXPECT_EQ(Leggi(LeggiGeoNIK, Fixture("rilievo.trc"), QStringLiteral("I")).tabella.Righe(),
              Attese({
                  {"S1", nullptr, "", "1.550", "", "", ""},
                  {"S1", "101", "PALO", "1.300", "45.678", "98.7650", "123.4560"},
                  {"S1", "102", "", "", "10.000", "100.0000", "200.0000"},
                  {"S2", nullptr, "", "1.600", "", "", ""},
                  {"S2", "101", "", "", "20.001", "99.0002", "300.0002"},
              }));
    EXPECT_EQ(Leggi(LeggiGeoNIK, Fixture("rilievo.trc"), QStringLiteral("R")).tabella.Righe(),
              Attese({
                  {"S1", nullptr, "", "1.550", "", "", ""},
                  {"S1", "101", "PALO", "1.300", "45.669", "0.886", "123.4560"},
                  {"S1", "102", "", "", "10.000", "0.000", "200.0000"},
                  {"S2", nullptr, "", "1.600", "", "", ""},
                  {"S2", "101", "", "", "19.999", "0.314", "300.0002"},
              }));
}

TEST(LeggiTrimble, LabelsOfEachRecordOnly) {
    // Label 50 is none of the reader's; point 102 has no reflector height of its own.
    EXPECT_EQ(Leggi(LeggiTrimble, Fixture("rilievo.rec"), QStringLiteral("I")).tabella.Righe(),
              Attese({
                  {"S1", nullptr, "", "1.550", "", "", ""},
                  {"S1", "101", "CONFINE", "1.300", "45.678", "98.7650", "123.4560"},
                  {"S1", "102", "", "", "10.000", "100.0000", "200.0000"},
                  {"S2", nullptr, "", "1.600", "", "", ""},
                  {"S2", "101", "", "1.300", "20.000", "99.0000", "300.0000"},
              }));
}

TEST(LeggiTrimble, RecordEdges) {
    const struct {
        const char* nome;
        QStringList righe;
        std::vector<prova::RigaAttesa> attese;
    } casi[] = {
        {"station with no name: no station row, readings under the empty station",
         {QStringLiteral("2=  "), QStringLiteral("3=1.5"), QStringLiteral("5=1"),
          QStringLiteral("9=5")},
         {{"", "1", "", "", "5", "", ""}}},
        {"labels in any order, the last of a repeated label kept, code cut to 24",
         {QStringLiteral("2=S1"), QStringLiteral("5= P1 "), QStringLiteral("9=1"),
          QStringLiteral("4=CODICE LUNGO OLTRE VENTIQUATTRO"), QStringLiteral("9=2"),
          QStringLiteral("7=3")},
         {{"S1", nullptr, "", "", "", "", ""},
          {"S1", "P1", "CODICE LUNGO OLTRE VENTI", "", "2", "", "3"}}},
    };
    prova::CartellaProva cartella;
    for (const auto& caso : casi) {
        const QString percorso = prova::FileProva(cartella, QStringLiteral("r.rec"), caso.righe);
        EXPECT_EQ(Leggi(LeggiTrimble, percorso, QStringLiteral("I")).tabella.Righe(),
                  Attese(caso.attese))
            << caso.nome;
    }
}

} // namespace
} // namespace gravo
