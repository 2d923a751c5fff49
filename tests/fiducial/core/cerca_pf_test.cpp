// The fiducial-point searches on a seeded archive: the distance search (strict limit,
// municipality code as typed, coordinates that are no numbers, a stop) and the filter of the
// measured distances on one point or a pair, mirrored. Expected rows are worked by hand from
// the seeded values.
#include "fiducial/core/cerca_pf.h"

#include "fiducial/core/elenco_pf_dati.h"
#include "platform/modello_griglia/modello_griglia.h"
#include "support/archivio_prova.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace gravo {
namespace {

QString U(const char* testo) {
    return QString::fromUtf8(testo);
}

class CercaPFTest : public ::testing::Test {
protected:
    void SetUp() override {
        ImpostaGrigliaLavori(lavori, {});
        ImpostaGrigliaMisurate(flex1, {});
    }
    void Punto(const char* comune, int numero, const QVariant& x, const QVariant& y) {
        const QString chiave = QString::fromLatin1(comune) + QStringLiteral("      1") +
                               QString::number(numero).rightJustified(5);
        prova::AggiungiRiga(*archivio.stato.DbArchivio, QStringLiteral("PF_Catasto"),
                            {chiave, comune, "1", numero, "PF", "Spigolo", x, y});
    }
    void Misura(const char* c1, const char* s1, int f1, int p1, const char* c2, const char* s2,
                int f2, int p2, const char* protocollo) {
        prova::AggiungiRiga(*archivio.stato.DbArchivio, QStringLiteral("Misurate"),
                            {c1, s1, f1, "", p1, c2, s2, f2, "", p2, protocollo, 100.5, -0.02});
    }
    // Column `colonna` of the data rows.
    static QStringList Colonna(const ModelloGriglia& m, int colonna) {
        QStringList celle;
        for (int r = 1; r < m.Rows(); ++r)
            celle.append(m.TextMatrix(r, colonna));
        return celle;
    }
    EsitoRicerca Distanza(const char* x0, const char* y0, const char* d, const char* comune) {
        const auto ricerca = LeggiRicercaDistanza(U(x0), U(y0), U(d), U(comune));
        EXPECT_TRUE(ricerca.has_value());
        return CercaPFDistanza(lavori, *archivio.stato.DbArchivio, *ricerca, QLocale::c(),
                               [] { return true; });
    }

    prova::ArchivioProva archivio;
    ModelloGriglia lavori;
    ModelloGriglia flex1;
};

TEST_F(CercaPFTest, ReferenceDistanceThatReadsZeroSearchesNothing) {
    for (const char* d : {"0", "0.0", "0,0", "", "-", " "})
        EXPECT_FALSE(LeggiRicercaDistanza({}, {}, U(d), {})) << d;
    const auto ricerca = LeggiRicercaDistanza(U(" 1,5"), U(""), U("2,5"), U(" a001 "));
    ASSERT_TRUE(ricerca);
    EXPECT_DOUBLE_EQ(ricerca->x0, 1.5);
    EXPECT_DOUBLE_EQ(ricerca->y0, 0.0);
    EXPECT_DOUBLE_EQ(ricerca->distanza, 2.5);
    EXPECT_EQ(ricerca->comune, "A001");
}

// Around (0, 0): point 1 at 5 m (3-4-5), point 2 at exactly 10 m (6-8-10), point 3 of another
// municipality at 5 m with a decimal comma, point 4 without X, points 5 and 6 with coordinates
// that are no numbers (never read as 0, which would put them at the origin).
TEST_F(CercaPFTest, DistanceSearchListsPointsStrictlyWithinTheDistance) {
    Punto("A001", 1, "3", "4");
    Punto("A001", 2, "6", "8.000");
    Punto("H501", 3, "3,0", " 4 ");
    Punto("A001", 4, QVariant(), "0");
    Punto("A001", 5, "abc", "0");
    Punto("A001", 6, "", "");
    struct Caso {
        const char* distanza;
        const char* comune;
        QStringList punti;
    } casi[] = {
        {"10", "", {"1", "3"}},           // 10 m is not within 10 m
        {"10,001", "", {"1", "2", "3"}},  // now it is
        {"10.001", " a001 ", {"1", "2"}}, // the code typed in lower case with blanks
        {"-5", "", {""}},                 // no point: one empty row
    };
    for (const Caso& c : casi) {
        const EsitoRicerca esito = Distanza("", "", c.distanza, c.comune);
        EXPECT_EQ(Colonna(lavori, 2), c.punti) << c.distanza << " " << c.comune;
        EXPECT_EQ(esito.righe, c.punti.front().isEmpty() ? 0 : c.punti.size()) << c.distanza;
        EXPECT_EQ(esito.scartati, 2) << c.distanza; // points 5 and 6, every time
        EXPECT_FALSE(esito.interrotta);
        EXPECT_EQ(lavori.Row(), 1);
        EXPECT_EQ(lavori.Col(), 0);
    }
    // A found row shows every field from the municipality on.
    Distanza("", "", "6", "");
    EXPECT_EQ(lavori.TextMatrix(1, 0), "A001");
    EXPECT_EQ(lavori.TextMatrix(1, 4), "Spigolo");
    EXPECT_EQ(lavori.TextMatrix(1, 5), "3");
}

// Coordinates as the archive may hold them, read as the program reads a number: a point is
// found within 1 mm of its value, or left out and counted when it holds no number.
TEST_F(CercaPFTest, CoordinateTextsReadAsNumbers) {
    const struct {
        const char* testo;
        std::optional<double> valore;
    } casi[] = {
        {"3", 3},      {"-3.5", -3.5},  {"7.", 7},
        {".5", 0.5},   {"-.5", -0.5},   {"1E3", 1000},
        {"1D3", 1000}, {"+5", 5},       {"5012345,67", 5012345.67},
        {" 4 ", 4},    {"1.2.3", {}},   {"-", {}},
        {".", {}},     {"abc", {}},     {"12A45", {}},
        {"", {}},      {"1 234", 1234},
    };
    for (const auto& c : casi) {
        archivio.stato.DbArchivio->Execute(QStringLiteral("DELETE FROM PF_Catasto"));
        Punto("A001", 1, U(c.testo), "0");
        const double x0 = c.valore.value_or(0.0);
        const auto ricerca = LeggiRicercaDistanza(QString::number(x0, 'f', 3), {}, U("0.001"), {});
        const EsitoRicerca esito = CercaPFDistanza(lavori, *archivio.stato.DbArchivio, *ricerca,
                                                   QLocale::c(), [] { return true; });
        EXPECT_EQ(esito.righe, c.valore ? 1 : 0) << c.testo;
        EXPECT_EQ(esito.scartati, c.valore ? 0 : 1) << c.testo;
    }
}

TEST_F(CercaPFTest, StoppedSearchKeepsTheRowsFoundSoFar) {
    for (int i = 1; i <= 5; ++i)
        Punto("A001", i, QString::number(i), "0");
    int passi = 0;
    const auto ricerca = LeggiRicercaDistanza({}, {}, U("100"), {});
    const EsitoRicerca esito = CercaPFDistanza(lavori, *archivio.stato.DbArchivio, *ricerca,
                                               QLocale::c(), [&passi] { return ++passi < 2; });
    EXPECT_TRUE(esito.interrotta);
    EXPECT_EQ(Colonna(lavori, 2), QStringList({"1", "2"}));
}

// The Part's examples with municipalities M and N, and the section typed as one blank.
TEST_F(CercaPFTest, MeasuredDistanceFilterMatchesEitherOrderOfThePair) {
    Misura("M", "A", 5, 12, "M", "A", 7, 30, "r1");
    Misura("M", "A", 7, 30, "M", "A", 5, 12, "r2"); // r1 mirrored
    Misura("N", "A", 1, 3, "M", "A", 9, 12, "r3");
    Misura("M", " ", 5, 12, "N", " ", 1, 3, "r4");
    Misura("N", "A", 1, 3, "N", "A", 1, 4, "r5");
    Misura("M", "a", 5, 40, "M", "A", 6, 41, "r6");
    Misura("M", " ", 5, 12, "M", " ", 8, 50, "r7");
    const PuntoFiltro nessuno;
    struct Caso {
        const char* nome;
        RicercaMisurate filtro;
        QStringList righe;
    } casi[] = {
        {"M PF 12", {"M", "", {"", "", "", "12"}, nessuno}, {"r1", "r2", "r3", "r4", "r7"}},
        {"M sheet 5 PF 12 with PF 30",
         {"M", "", {"", "5", "", "12"}, {"", "", "", "30"}},
         {"r1", "r2"}},
        {"M PF 12 with N PF 3", {"M", "N", {"", "", "", "12"}, {"", "", "", "3"}}, {"r3", "r4"}},
        {"M with N chosen alone",
         {"M", "N", nessuno, nessuno},
         {"r1", "r2", "r3", "r4", "r6", "r7"}},
        {"second section a blank", {"M", "", {"", "", "", "12"}, {" ", "", "", ""}}, {"r7"}},
        {"section without regard to case", {"m", "", {"A", "", "", "40"}, nessuno}, {"r6"}},
        {"nothing found", {"N", "", {"", "", "", "99"}, nessuno}, {""}},
    };
    for (const Caso& c : casi) {
        const auto condizione = CondizioneMisurate(c.filtro);
        ASSERT_TRUE(condizione) << c.nome;
        const EsitoRicerca esito = FiltraMisurate(flex1, *archivio.stato.DbArchivio, *condizione,
                                                  QLocale::c(), [] { return true; });
        EXPECT_EQ(Colonna(flex1, 11), c.righe) << c.nome;
        if (esito.righe > 0) {
            EXPECT_EQ(flex1.TextMatrix(esito.righe, 0), QString::number(esito.righe)) << c.nome;
            EXPECT_EQ(flex1.TextMatrix(1, 12), "100.5") << c.nome;
            EXPECT_EQ(flex1.TextMatrix(1, 13), "-0.02") << c.nome;
        }
        EXPECT_EQ(flex1.FixedCols(), 1);
    }
}

TEST_F(CercaPFTest, SheetOrPointThatIsNoWholeNumberIsRefused) {
    for (const char* testo : {"-", "5-", "1.5", " "}) {
        EXPECT_FALSE(CondizioneMisurate({"M", "", {"", U(testo), "", ""}, {}})) << testo;
        EXPECT_FALSE(CondizioneMisurate({"M", "", {}, {"", "", "", U(testo)}})) << testo;
    }
    EXPECT_TRUE(CondizioneMisurate({"M", "", {"", "-3", "", "007"}, {}}));
}

} // namespace
} // namespace gravo
