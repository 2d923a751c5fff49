// PSION item streams: nine items a record, whatever the line breaks.
#include "transfer/core/lettore_psion.h"

#include "lettura_prova.h"
#include "platform/errore.h"
#include "transfer/core/errori_importazione.h"

#include <gtest/gtest.h>

namespace gravo {

// GoogleTest finds PrintTo through the namespace of its argument, so it stands outside the unnamed
// namespace below, where that lookup would not see it. A failed comparison then prints items as
// 3:[b], line number first.
inline void PrintTo(const ElementoPsion& e, std::ostream* os) {
    *os << e.riga << ":[" << e.testo.toStdString() << "]";
}

namespace {

using prova::Attese;
using prova::Leggi;

TEST(ElementiPsion, ItemsEndAtCommasAndLineEnds) {
    const struct {
        const char* testo;
        std::vector<ElementoPsion> elementi;
    } casi[] = {
        {"  a, \"b, c\" ,d\r\n", {{1, "a"}, {1, "b, c"}, {1, "d"}}},
        {"a,\r\n\r\nb", {{1, "a"}, {1, ""}, {3, "b"}}},
        {"\"x\"y,z\n \"aperta", {{1, "x"}, {1, "z"}, {2, "aperta"}}},
        {"a b ,", {{1, "a b "}, {1, ""}}},
    };
    for (const auto& caso : casi)
        EXPECT_EQ(ElementiPsion(QString::fromUtf8(caso.testo)), caso.elementi) << caso.testo;
}

// The station name is stored without its first character, so S10 appears as 10. The comma inside
// the quoted description of point 101 must not split it, or every later item of the stream would
// shift by one place.
TEST(LeggiPsion, RecordsInBothModes) {
    const QString percorso = prova::fixture(QStringLiteral("transfer/rilievo_psion.txt"));
    // Station S10 is written at its first record only; the fourth record starts on the third
    // line and ends on the fourth.
    EXPECT_EQ(Leggi(LeggiPsion, percorso, QStringLiteral("I")).tabella.Righe(),
              Attese({
                  {"10", nullptr, "", "1.550", "", "", ""},
                  {"10", "101", "CONFINE, LATO NORD", "1.300", "45.678", "98.7650", "123.4560"},
                  {"10", "102", "PALO", "1.300", "10.000", "100.0000", "200.0000"},
                  {"20", nullptr, "", "1.700", "", "", ""},
                  {"20", "101", "", "", "20.000", "99.0000", "300.0000"},
                  {"10", "103", "", "1.200", "5.000", "100.0000", "50.0000"},
              }));
    // Mode "R" gets horizontal distance and height difference like every other reader.
    EXPECT_EQ(Leggi(LeggiPsion, percorso, QStringLiteral("R")).tabella.Righe(),
              Attese({
                  {"10", nullptr, "", "1.550", "", "", ""},
                  {"10", "101", "CONFINE, LATO NORD", "1.300", "45.669", "0.886", "123.4560"},
                  {"10", "102", "PALO", "1.300", "10.000", "0.000", "200.0000"},
                  {"20", nullptr, "", "1.700", "", "", ""},
                  {"20", "101", "", "", "19.998", "0.314", "300.0000"},
                  {"10", "103", "", "1.200", "5.000", "0.000", "50.0000"},
              }));
}

// Builds one record of exactly nine items, with the station height in sixth place. The arg calls
// fill the markers one after the other, so stazione must not itself contain a marker such as %2.
QString Record(const QString& stazione, int punto, const QString& altezza) {
    return QStringLiteral("\"%1\",\"%2\",1,2,3,%3,1.3,\"\",0")
        .arg(stazione)
        .arg(punto)
        .arg(altezza);
}

// The list of stations already written compares the whole item, while the row's key drops the
// first character. The three spellings therefore count as three stations but share the row of
// station 10.
TEST(LeggiPsion, StationListByExactItem) {
    prova::CartellaProva cartella;
    // "s10" and "X10" differ from "S10": each writes the row of station 10 again.
    const QString percorso =
        prova::FileProva(cartella, QStringLiteral("p.txt"),
                         {Record(QStringLiteral("S10"), 1, QStringLiteral("1.1")),
                          Record(QStringLiteral("S10"), 2, QStringLiteral("1.2")),
                          Record(QStringLiteral("s10"), 3, QStringLiteral("1.3")),
                          Record(QStringLiteral("X10"), 4, QStringLiteral("1.4")),
                          Record(QStringLiteral("S10"), 5, QStringLiteral("1.5"))});
    const auto esito = Leggi(LeggiPsion, percorso, QStringLiteral("I"));
    // The height is 1.4, from X10, the last spelling met for the first time. The final S10 is
    // still in the list, although others came between, so its 1.5 is not written.
    EXPECT_EQ(esito.tabella.Riga(QStringLiteral("10"), QString())->H_Prisma, QStringLiteral("1.4"));
    EXPECT_EQ(esito.conteggi.stazioni, 3);
    EXPECT_EQ(esito.conteggi.letture, 5);
}

TEST(LeggiPsion, MoreThanAHundredStationsAreRead) {
    prova::CartellaProva cartella;
    QStringList righe;
    for (int i = 1; i <= 150; ++i)
        righe << Record(QStringLiteral("S%1").arg(i), 1, QStringLiteral("1.5"));
    const auto esito = Leggi(LeggiPsion, prova::FileProva(cartella, QStringLiteral("p.txt"), righe),
                             QStringLiteral("I"));
    // Each of the 150 stations gives its own row and one reading, hence 300 rows.
    EXPECT_EQ(esito.tabella.Conta(), 300u);
}

// The first record is complete, so the fault can only come from the second, which stops after
// three of its nine items. The import must fail instead of storing a reading with missing values.
TEST(LeggiPsion, AFileEndingInsideARecordFails) {
    prova::CartellaProva cartella;
    const QString percorso = prova::FileProva(
        cartella, QStringLiteral("p.txt"),
        {Record(QStringLiteral("S1"), 1, QStringLiteral("1.5")), QStringLiteral("\"S1\",\"2\",5")});
    try {
        Leggi(LeggiPsion, percorso, QStringLiteral("I"));
        FAIL() << "an incomplete record was read";
    } catch (const Errore& errore) {
        EXPECT_EQ(errore.numero(), ErroreFineFile);
        EXPECT_EQ(errore.descrizione(),
                  QStringLiteral("Riga 2: il file finisce a metà di un record (3 elementi su 9)"));
    }
}

} // namespace
} // namespace gravo
