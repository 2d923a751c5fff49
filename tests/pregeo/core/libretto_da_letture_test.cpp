// The book rebuilt from the job's readings, on small jobs in mode "I" and "R" whose expected
// fields are worked by hand from the stored texts.
#include "pregeo/core/libretto_da_letture.h"

#include "app/core/testi_numerici.h"
#include "platform/errore.h"
#include "platform/interazione/interazione_scritta.h"
#include "platform/testo/numeri_runtime.h"
#include "support/lavoro_prova.h"
#include "transfer/core/importa_letture_pregeo.h"

#include <QRandomGenerator>
#include <cmath>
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
    // upper-case keys and is written S3 as they spell it; X9 and T2 give nothing (no list
    // entry, named; no reading).
    EXPECT_EQ(libretto.righe, Righe({{"0", ""},
                                     {"9", ""},
                                     {"1", "S1|1.550|CHIODO|"},
                                     {"2", "*1|123.4570|99.8760|45.680|1.300|ripetuta|"},
                                     {"2", "1|123.4568|99.8765|45.679|1.500|SPIGOLO|"},
                                     {"2", "2|10.0000||20.000|0.000||"},
                                     {"1", "S3|1.620|CHIODO|"},
                                     {"2", "5|40.7129|0.2500|123456789.500|2.000|PALO|"},
                                     {"1", "V1|1.450|CHIODO|"},
                                     {"2", "6|||53.539|1.300||"},
                                     {"1", "T1|1.700|CHIODO|"},
                                     {"2", "7|0.0000|100.0000|10.000|0.000||"}}));
    EXPECT_EQ(libretto.incomplete, (QStringList{U("S1 - 2"), U("V1 - 6")}));
    EXPECT_EQ(libretto.tralasciate, (std::vector<std::pair<QString, int>>{{U("X9"), 1}}));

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
    prova::AggiungiLettura(lavoro, U("S1"), U("4"), {}, {U("1.600"), U("30"), {}, U("3")});
    prova::AggiungiLettura(lavoro, U("S1"), U("5"), {}, {U("1.600"), U("30"), U("x"), U("4")});
    const LibrettoDaLetture libretto = CostruisciLibrettoDaLetture(lavoro, U("R"));
    // 1.500 - 0.250 = 1.250; 0 - 0.250 = -0.250. Without a height difference (none, or no
    // number) no level sight: the zenith empty as mode "I" leaves it, the prism's height as
    // stored, the reading named.
    EXPECT_EQ(libretto.righe, Righe({{"0", ""},
                                     {"9", ""},
                                     {"1", "S1|1.550|CHIODO|"},
                                     {"2", "1|123.4568|100.0000|45.679|1.250||"},
                                     {"2", "2|1.0000|100.0000|12.000|-0.250||"},
                                     {"2", "3|2.0000|||1.600||"},
                                     {"2", "4|3.0000||30.000|1.600||"},
                                     {"2", "5|4.0000||30.000|1.600||"}}));
    EXPECT_EQ(libretto.incomplete, (QStringList{U("S1 - 3"), U("S1 - 4"), U("S1 - 5")}));
}

// What the book cannot take as the job holds it, said in one message: a "|" in a point, a note
// or a station's name would split the record, so it is written "/"; readings of stations that
// no list names are counted by station. Directions that round to a full turn are written
// 0.0000, as the readings computed from coordinates write them.
TEST(LibrettoDaLetture, SeparatorsFullTurnsAndLeftOutReadingsInOneMessage) {
    prova::LavoroProva p(U("I"));
    db::Database& lavoro = *p.stato.DbLavoro;
    prova::AggiungiLettura(lavoro, U("S1"), {}, {}, {U("1.550")});
    prova::AggiungiLettura(lavoro, U("S1"), U("PALO|X"), U("A|B"),
                           {U("1.500"), U("10"), U("100"), U("399.99996")});
    prova::AggiungiLettura(lavoro, U("S1"), U("2"), {}, {U("1.500"), U("10"), {}, U("400")});
    prova::AggiungiLettura(lavoro, U("S1"), U("3"), {},
                           {U("1.500"), U("10"), U("100"), U("-0.00004")});
    prova::AggiungiLettura(lavoro, U("S|2"), {}, {}, {U("1.450")});
    prova::AggiungiLettura(lavoro, U("S|2"), U("4"), U("SPIGOLO"),
                           {U("1.500"), U("10"), U("100"), U("399.99994")});
    for (const char* punto : {"5", "6"})
        prova::AggiungiLettura(lavoro, U("X9"), U(punto), {}, {U("1.3"), U("1"), U("100"), U("0")});
    prova::AggiungiLettura(lavoro, U("A7"), U("7"), {}, {U("1.3"), U("1"), U("100"), U("0")});
    const LibrettoDaLetture libretto = CostruisciLibrettoDaLetture(lavoro, U("I"));
    EXPECT_EQ(libretto.righe, Righe({{"0", ""},
                                     {"9", ""},
                                     {"1", "S1|1.550|CHIODO|"},
                                     {"2", "2|0.0000||10.000|1.500||"},
                                     {"2", "3|0.0000|100.0000|10.000|1.500||"},
                                     {"2", "PALO/X|0.0000|100.0000|10.000|1.500|A/B|"},
                                     {"1", "S/2|1.450|CHIODO|"},
                                     {"2", "4|399.9999|100.0000|10.000|1.500|SPIGOLO|"}}));
    for (const RigaLibretto& riga : libretto.righe)
        EXPECT_EQ(DividiCampi(riga.campi).conteggio,
                  riga.tipo == U("2") ? 6 : 3 * (riga.tipo == U("1")))
            << riga.campi.toStdString();
    EXPECT_EQ(MessaggioLibrettoDaLetture(libretto),
              U("Letture senza azimut, zenit (dislivello nel modo R) o distanza (campi lasciati "
                "vuoti nel libretto):\nS1 - 2\n\n"
                "Nomi e descrizioni con il carattere \"|\", che divide i campi del libretto, "
                "scritti con \"/\" al suo posto:\nS1 - PALO/X\nstazione S/2\n\n"
                "3 letture non sono state riportate nel libretto: la stazione non è né nella "
                "poligonale, né tra i vertici isolati, né ha una propria riga tra i punti "
                "battuti. Stazioni (letture):\nA7 (1)\nX9 (2)"));

    prova::LavoroProva vuoto(U("I"));
    EXPECT_EQ(
        MessaggioLibrettoDaLetture(CostruisciLibrettoDaLetture(*vuoto.stato.DbLavoro, U("I"))),
        QString());
}

// Readings of stations and points as the job's readers store them, with the cases the book
// must not spoil: a traverse station typed in lower case, a "|" in a point and in a note, a
// direction that rounds to a full turn, an empty zenith (height difference in mode "R"), an
// empty distance, an empty azimuth, a repeated point. The book is written to a file and read
// back by the PREGEO 8 import into a new job: every reading comes back. In mode "I" field by
// field; in mode "R" the book holds a level sight whose target height is the prism's height
// less the height difference, so the new job has that difference in its target height and a
// height difference of 0: H_Prisma - Zh/Disl is what comes back.
TEST(LibrettoDaLetture, BookWrittenAndImportedGivesBackEveryReading) {
    struct Originale {
        const char* stazione;
        const char* punto;
        const char* nota;
        QStringList I, R; // H_Prisma, Distanza, Zh/Disl, Azimut
        const char* puntoLibretto;
        const char* notaLibretto;
    };
    const std::vector<Originale> letture = {
        {"S1",
         "1",
         "SPIGOLO",
         {"1.500", "45.679", "99.8765", "123.4568"},
         {"1.500", "45.679", "0.250", "123.4568"},
         "1",
         "SPIGOLO"},
        {"S1",
         "*1",
         "ripetuta",
         {"1.300", "45.680", "99.8760", "123.4570"},
         {"1.300", "45.680", "-0.120", "123.4570"},
         "*1",
         "ripetuta"},
        {"S1",
         "PALO|X",
         "A|B",
         {"1.600", "12.345", "101.0000", "399.99996"},
         {"1.600", "12.345", "1.600", "399.99996"},
         "PALO/X",
         "A/B"},
        {"S1",
         "2",
         "",
         {"1.300", "20.000", "", "10.0000"},
         {"1.300", "20.000", "", "10.0000"},
         "2",
         ""},
        {"S1",
         "3",
         "",
         {"1.600", "", "99.0000", "20.0000"},
         {"1.600", "", "0.100", "20.0000"},
         "3",
         ""},
        {"S1",
         "4",
         "",
         {"1.600", "30.000", "98.0000", ""},
         {"1.600", "30.000", "0.200", ""},
         "4",
         ""},
        {"S3",
         "S1",
         "",
         {"1.500", "60.000", "100.5000", "200.0000"},
         {"1.500", "60.000", "-0.470", "200.0000"},
         "S1",
         ""},
    };
    for (const char* modo : {"I", "R"}) {
        SCOPED_TRACE(modo);
        const bool modoI = QString::fromLatin1(modo) == U("I");
        prova::LavoroProva p(U(modo));
        db::Database& lavoro = *p.stato.DbLavoro;
        prova::AggiungiStazione(lavoro, U("s3"), {U("1.620")});
        prova::AggiungiLettura(lavoro, U("S1"), {}, {}, {U("1.550")});
        for (const Originale& o : letture)
            prova::AggiungiLettura(lavoro, U(o.stazione), U(o.punto), U(o.nota), modoI ? o.I : o.R);
        const LibrettoDaLetture libretto = CostruisciLibrettoDaLetture(lavoro, U(modo));
        EXPECT_EQ(libretto.incomplete, (QStringList{U("S1 - 2"), U("S1 - 3"), U("S1 - 4")}));

        const QString file = p.cartella.file(U("LIBRETTO.DAT"));
        ScriviFileLibretto(file, libretto.righe);
        prova::LavoroProva nuovo(U(modo));
        InterazioneScritta interazione;
        interazione.attendiDomanda(DomandaPregeo(nuovo.stato.PercorsoLavoro), true);
        ImportaLetturePregeo8(nuovo.stato, interazione, file);
        EXPECT_EQ(interazione.errori(), QStringList());
        const auto righe = nuovo.Righe();

        // The stations with the instrument heights of the list, S3 as its keys spell it.
        ASSERT_TRUE(righe.count(ChiavePunto(U("S1"), {})));
        EXPECT_EQ(righe.at(ChiavePunto(U("S1"), {})).H_Prisma, U("1.550"));
        ASSERT_TRUE(righe.count(ChiavePunto(U("S3"), {})));
        EXPECT_EQ(righe.at(ChiavePunto(U("S3"), {})).Vertice, U("S3"));
        EXPECT_EQ(righe.at(ChiavePunto(U("S3"), {})).H_Prisma, U("1.620"));
        EXPECT_EQ(righe.size(), letture.size() + 2);

        const auto numero = [](const QString& t) { return Val(NormalizzaNumero(t)); };
        for (const Originale& o : letture) {
            SCOPED_TRACE(o.punto);
            const QStringList& v = modoI ? o.I : o.R;
            const auto trovata = righe.find(ChiavePunto(U(o.stazione), U(o.puntoLibretto)));
            ASSERT_NE(trovata, righe.end());
            const RigaPuntiBattuti& r = trovata->second;
            EXPECT_EQ(r.Punto, U(o.puntoLibretto));
            EXPECT_EQ(r.Descrizione, U(o.notaLibretto));
            EXPECT_EQ(r.Distanza, v[1]);
            // A direction of 399.99996 is a full turn: 0.0000.
            EXPECT_EQ(r.Azimut.isEmpty(), v[3].isEmpty());
            EXPECT_NEAR(std::remainder(numero(r.Azimut) - numero(v[3]), 400.0), 0.0, 0.00005);
            if (modoI) {
                EXPECT_EQ(r.Zh_Disl, v[2]);
                EXPECT_EQ(r.H_Prisma, v[0]);
                continue;
            }
            EXPECT_EQ(r.Zh_Disl.isEmpty(), v[2].isEmpty() || v[1].isEmpty());
            if (!r.Zh_Disl.isEmpty()) {
                EXPECT_EQ(numero(r.Zh_Disl), 0.0);
            }
            EXPECT_NEAR(numero(r.H_Prisma) - numero(r.Zh_Disl), numero(v[0]) - numero(v[2]),
                        0.0005);
        }
    }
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
