// The book rebuilt from the job's readings, on small jobs in mode "I" and "R" whose expected
// fields are worked by hand from the stored texts.
#include "pregeo/core/libretto_da_letture.h"

#include "app/core/testi_numerici.h"
#include "platform/errore.h"
#include "platform/testo/numeri_runtime.h"
#include "support/lavoro_prova.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace gravo {
namespace {

QString U(const char* testo) {
    return QString::fromUtf8(testo);
}

std::vector<RigaLibretto> Righe(std::initializer_list<std::pair<const char*, const char*>> r) {
    std::vector<RigaLibretto> righe;
    for (const auto& [tipo, campi] : r)
        righe.push_back({U(tipo), U(campi)});
    return righe;
}

// Two traverse stations (the second typed in lower case), an isolated vertex, a station known
// only by its own row, a station of its own row without readings and readings of a station
// nobody lists. Readings: H_Prisma, Distanza, Zh/Disl, Azimut.
void ScriviLavoro(db::Database& lavoro) {
    prova::AggiungiStazione(lavoro, U("S1"), {U("1.550")});
    prova::AggiungiStazione(lavoro, U("s3"), {U("1.620")});
    prova::AggiungiVerticeIsolato(lavoro, U("S1"), {}, U("V1"), U("1.450"), {});
    prova::AggiungiLettura(lavoro, U("S1"), {}, {}, {U("1.600")});
    prova::AggiungiLettura(lavoro, U("S1"), U("1"), U("  SPIGOLO  "),
                           {U("1.5"), U("45.6789"), U("99,8765"), U("123.45678")});
    prova::AggiungiLettura(lavoro, U("S1"), U("*1"), U("ripetuta"),
                           {U("1.300"), U("45.680"), U("99.8760"), U("123.4570")});
    prova::AggiungiLettura(lavoro, U("S1"), U("2"), {}, {{}, U("20"), {}, U("10")});
    prova::AggiungiLettura(lavoro, U("S3"), U("5"), U("PALO"),
                           {U("2.000"), U("123456789.5"), U("0.250"), U("40.7129")});
    prova::AggiungiLettura(lavoro, U("V1"), U("6"), {}, {U("1.300"), U("53.539"), {}, {}});
    prova::AggiungiLettura(lavoro, U("T1"), {}, {}, {U("1.700")});
    prova::AggiungiLettura(lavoro, U("T1"), U("7"), {}, {{}, U("10"), U("100"), U("0")});
    prova::AggiungiLettura(lavoro, U("T2"), {}, {}, {U("1.500")});
    prova::AggiungiLettura(lavoro, U("X9"), U("9"), {}, {U("1.300"), U("20"), U("100"), U("0")});
}

TEST(LibrettoDaLetture, ModeIWritesTheStoredReadings) {
    prova::LavoroProva p(U("I"));
    ScriviLavoro(*p.stato.DbLavoro);
    const LibrettoDaLetture libretto = CostruisciLibrettoDaLetture(*p.stato.DbLavoro, U("I"));
    // The traverse height of S1 (1.550) before its own row's 1.600; "99,8765" read with its
    // comma; 123.45678 rounded to 123.4568 and 45.6789 to 45.679; an empty height 0.000, an
    // empty zenith left empty; 123456789.5 whole though wider than its picture; s3 finds the
    // upper-case keys; X9 and T2 give nothing (no list entry; no reading).
    EXPECT_EQ(libretto.righe, Righe({{"0", ""},
                                     {"9", ""},
                                     {"1", "S1|1.550|CHIODO|"},
                                     {"2", "*1|123.4570|99.8760|45.680|1.300|ripetuta|"},
                                     {"2", "1|123.4568|99.8765|45.679|1.500|SPIGOLO|"},
                                     {"2", "2|10.0000||20.000|0.000||"},
                                     {"1", "s3|1.620|CHIODO|"},
                                     {"2", "5|40.7129|0.2500|123456789.500|2.000|PALO|"},
                                     {"1", "V1|1.450|CHIODO|"},
                                     {"2", "6|||53.539|1.300||"},
                                     {"1", "T1|1.700|CHIODO|"},
                                     {"2", "7|0.0000|100.0000|10.000|0.000||"}}));
    EXPECT_EQ(libretto.incomplete, (QStringList{U("S1 - 2"), U("V1 - 6")}));

    // Built again from the same job: the same book.
    EXPECT_EQ(CostruisciLibrettoDaLetture(*p.stato.DbLavoro, U("I")).righe, libretto.righe);
}

TEST(LibrettoDaLetture, ModeRWritesTheLevelZenithAndTheHeightAbovePoint) {
    prova::LavoroProva p(U("R"));
    db::Database& lavoro = *p.stato.DbLavoro;
    prova::AggiungiStazione(lavoro, U("S1"), {U("1.550")});
    prova::AggiungiLettura(lavoro, U("S1"), U("1"), {},
                           {U("1.500"), U("45.679"), U("0.250"), U("123.4568")});
    prova::AggiungiLettura(lavoro, U("S1"), U("2"), {}, {{}, U("12"), U("0,250"), U("1")});
    prova::AggiungiLettura(lavoro, U("S1"), U("3"), {}, {U("1.600"), {}, {}, U("2")});
    const LibrettoDaLetture libretto = CostruisciLibrettoDaLetture(lavoro, U("R"));
    // 1.500 - 0.250 = 1.250; 0 - 0.250 = -0.250; 1.600 - 0 = 1.600 with the distance missing.
    EXPECT_EQ(libretto.righe, Righe({{"0", ""},
                                     {"9", ""},
                                     {"1", "S1|1.550|CHIODO|"},
                                     {"2", "1|123.4568|100.0000|45.679|1.250||"},
                                     {"2", "2|1.0000|100.0000|12.000|-0.250||"},
                                     {"2", "3|2.0000|100.0000||1.600||"}}));
    EXPECT_EQ(libretto.incomplete, QStringList{U("S1 - 3")});
}

TEST(LibrettoDaLetture, JobWithoutReadingsGivesHeaderAndParameters) {
    prova::LavoroProva p(U("I"));
    EXPECT_EQ(CostruisciLibrettoDaLetture(*p.stato.DbLavoro, U("I")).righe,
              Righe({{"0", ""}, {"9", ""}}));
}

TEST(LibrettoDaLetture, MoreThan205StationsAreRefused) {
    prova::LavoroProva p(U("I"));
    for (int i = 1; i <= 206; ++i)
        prova::AggiungiStazione(*p.stato.DbLavoro, QStringLiteral("S%1").arg(i), {U("1.5")});
    try {
        (void)CostruisciLibrettoDaLetture(*p.stato.DbLavoro, U("I"));
        FAIL() << "206 stations accepted";
    } catch (const Errore& errore) {
        EXPECT_EQ(errore.numero(), 9);
        EXPECT_TRUE(errore.descrizione().contains(U("206"))) << errore.descrizione().toStdString();
    }
}

// The book's numbers are rounded on their own digits where they can be: the same texts as the
// runtime's Format on random stored numbers of every shape, half-way cases and carries too.
TEST(LibrettoDaLetture, NumbersRoundAsFormatDoes) {
    QRandomGenerator caso(47);
    const auto cifre = [&caso](int quante) {
        QString testo;
        for (int k = 0; k < quante; ++k)
            testo += QChar(u'0' + static_cast<char16_t>(caso.bounded(10)));
        return testo;
    };
    QStringList testi{U(""),
                      U("abc"),
                      U("1.2.3"),
                      U("-"),
                      U("1E3"),
                      U("-0.00004"),
                      U("9.99995"),
                      U("-9999.99995"),
                      U("0,12345"),
                      U(" 12.5 "),
                      U(".5"),
                      U("7."),
                      U("12345678901234.5"),
                      U("1234567890123456.5")};
    for (int i = 0; i < 20000; ++i) {
        QString testo = caso.bounded(4) == 0 ? U("-") : QString();
        testo += cifre(caso.bounded(10));
        if (caso.bounded(5) != 0)
            testo += (caso.bounded(4) == 0 ? U(",") : U(".")) + cifre(caso.bounded(9));
        if (caso.bounded(3) == 0) // a half-way tail, to round up
            testo += U("5");
        testi.append(testo);
    }
    for (const QString& testo : testi) {
        for (int decimali : {3, 4}) {
            const QString normalizzato = NormalizzaNumero(testo);
            const QString atteso =
                normalizzato.isEmpty() || !NumeroLeggibile(normalizzato)
                    ? QString()
                    : Format(Val(normalizzato), U("0.") + QString(decimali, u'0'), u'.');
            ASSERT_EQ(NumeroLibretto(testo, decimali), atteso)
                << testo.toStdString() << " a " << decimali << " decimali";
        }
    }
}

} // namespace
} // namespace gravo
