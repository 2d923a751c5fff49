// The fiducial-point searches on a seeded archive: the distance search (strict limit,
// municipality code as typed, coordinates that are no numbers, a stop) and the filter of the
// measured distances on one point or a pair, mirrored. Expected rows are worked by hand from
// the seeded values.
#include "fiducial/core/cerca_pf.h"

#include "fiducial/core/elenco_pf_dati.h"
#include "importa_prova.h"
#include "platform/db/transazione.h"
#include "platform/modello_griglia/modello_griglia.h"
#include "righe_catasto_prova.h"
#include "support/archivio_prova.h"
#include "support/strumento_sqlite3.h"

#include <QLocale>
#include <QProcess>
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
// municipality at 5 m with a decimal comma, point 4 without X and point 6 with blank
// coordinates (counted apart), point 5 with a coordinate that is no number (never read as 0,
// which would put it at the origin).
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
        EXPECT_EQ(esito.scartati, 1) << c.distanza;        // point 5, every time
        EXPECT_EQ(esito.senzaCoordinate, 2) << c.distanza; // points 4 and 6
        EXPECT_FALSE(esito.interrotta);
        EXPECT_EQ(lavori.Row(), 1);
        EXPECT_EQ(lavori.Col(), 0);
    }
    EXPECT_EQ(TestoPuntiEsclusi(Distanza("", "", "10", "")),
              U("Punti senza coordinate, esclusi dalla ricerca: 2. Punti esclusi dalla ricerca "
                "perché le loro coordinate non sono numeri: 1."));
    EXPECT_EQ(TestoPuntiEsclusi({}), QString());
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
        {"3", 3},        {"-3.5", -3.5}, {"7.", 7},
        {".5", 0.5},     {"-.5", -0.5},  {"1E3", 1000},
        {"1D3", 1000},   {"+5", 5},      {"5012345,67", 5012345.67},
        {" 4 ", 4},      {"1.2.3", {}},  {"-", {}},
        {".", {}},       {"abc", {}},    {"12A45", {}},
        {"1 234", 1234}, {"-0.0004", 0}, {"1E20", {}},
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
    // A blank coordinate is no value: counted as such, not as a text that is no number.
    for (const char* vuota : {"", "   "}) {
        archivio.stato.DbArchivio->Execute(QStringLiteral("DELETE FROM PF_Catasto"));
        Punto("A001", 1, "0", U(vuota));
        const EsitoRicerca esito = Distanza("", "", "1", "");
        EXPECT_EQ(esito.senzaCoordinate, 1) << '"' << vuota << '"';
        EXPECT_EQ(esito.scartati, 0);
    }
}

// Nine points of a catalogue imported from its .TAF around a national-grid position, three of
// them exactly at D = 123.455 m (the whole-millimetre triangle 74.073, 98.764, 123.455 and the
// axis): only those strictly inside are listed, worked out in whole millimetres by hand.
TEST_F(CercaPFTest, PointsExactlyAtTheDistanceAreLeftOut) {
    const qint64 x0 = 1'523'456'789; // millimetres
    const qint64 y0 = 5'012'345'678;
    const struct {
        qint64 dx, dy;
        bool dentro;
    } punti[] = {
        {74'073, 98'764, false},   {-98'764, 74'073, false},
        {0, -123'455, false},      {74'073, 98'763, true},
        {-123'454, 0, true},       {123'455, 1, false},
        {-74'073, -98'765, false}, {0, 0, true},
        {98'764, -74'072, true},
    };
    const auto metri = [](qint64 mm) {
        return QStringLiteral("%1.%2").arg(mm / 1000).arg(mm % 1000, 3, 10, QLatin1Char('0'));
    };
    QStringList righe;
    QStringList attesi;
    for (int i = 0; i < 9; ++i) {
        righe << prova::RigaTaf(U("A001"), U("      1"), QString::number(i + 1).rightJustified(5),
                                U("Spigolo"), metri(x0 + punti[i].dx).rightJustified(12),
                                metri(y0 + punti[i].dy).rightJustified(12));
        if (punti[i].dentro)
            attesi << QString::number(i + 1);
    }
    // Around the origin at 5000 km, a 3-4-5 triangle of whole kilometres: inside by a
    // millimetre, exactly at D, outside (9e18 - 6e9 + 1 + 16e18 + 8e9 + 1 mm²).
    const char* lontani[][2] = {{"3000000.000", "3999999.999"},
                                {"3000000.000", "4000000.000"},
                                {"2999999.999", "4000000.001"}};
    for (int i = 0; i < 3; ++i)
        righe << prova::RigaTaf(U("A001"), U("      1"), QString::number(10 + i).rightJustified(5),
                                U("Lontano"), U(lontani[i][0]).rightJustified(12),
                                U(lontani[i][1]).rightJustified(12));
    prova::ImportaRighe(*archivio.stato.DbArchivio, TipoCatasto::PFCatasto,
                        archivio.cartella.file(U("catalogo.taf")), righe);
    const EsitoRicerca esito = Distanza("1523456,789", "5012345.678", "123,455", "");
    EXPECT_EQ(Colonna(lavori, 2), attesi);
    EXPECT_EQ(esito.righe, 4);
    Distanza("0", "0", "5000000", "");
    EXPECT_EQ(Colonna(lavori, 2), QStringList{"10"});
}

// The annex as the import of a .DIS file stores it ("B ", two columns) is found by the annex
// typed as one letter, or with a blank, on either side of the row.
TEST_F(CercaPFTest, AnnexTypedAsOneLetterFindsTheImportedRows) {
    const auto linea = [](const char* a1, const char* p1, const char* a2, const char* p2,
                          const char* protocollo) {
        return prova::Colloca({{1, U("A001")},
                               {8, U(" 12")},
                               {12, U(a1)},
                               {15, U(p1)},
                               {19, U("A001")},
                               {26, U(" 12")},
                               {30, U(a2)},
                               {33, U(p2)},
                               {37, U(protocollo)},
                               {53, U("    10.000")},
                               {64, U("       0.001")}});
    };
    prova::ImportaRighe(
        *archivio.stato.DbArchivio, TipoCatasto::Misurate,
        archivio.cartella.file(U("misurate.dis")),
        {linea("B ", "  1", "  ", "  2", "d1"), linea("  ", "  2", "B ", "  1", "d2"),
         linea("  ", "  1", "  ", "  2", "d3"), linea("C ", "  1", "  ", "  2", "d4"),
         linea("b ", "  1", "  ", "  3", "d5")});
    for (const char* allegato : {"B", "B ", " b"}) {
        const auto condizione = CondizioneMisurate({"A001", "", {"", "12", U(allegato), "1"}, {}});
        ASSERT_TRUE(condizione);
        FiltraMisurate(flex1, *archivio.stato.DbArchivio, *condizione, QLocale::c(),
                       [] { return true; });
        QStringList protocolli;
        for (const QString& p : Colonna(flex1, 11))
            protocolli << p.trimmed();
        EXPECT_EQ(protocolli, QStringList({"d1", "d2", "d5"})) << allegato;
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

// A catalogue larger than one read of the scan: point i at i m north of the origin, the odd ones
// in A001 and the even ones in H501, written in one transaction.
class CercaPFGrandeTest : public CercaPFTest {
protected:
    static constexpr int Punti = 4500;
    void SetUp() override {
        CercaPFTest::SetUp();
        db::Transazione transazione(*archivio.stato.DbArchivio);
        for (int i = 1; i <= Punti; ++i)
            Punto(i % 2 == 1 ? "A001" : "H501", i, QString::number(i), "0");
        transazione.Commit();
    }
    static QStringList Numeri(int primo, int ultimo, int passo) {
        QStringList numeri;
        for (int i = primo; i <= ultimo; i += passo)
            numeri << QString::number(i);
        return numeri;
    }
};

// The rows found over several reads are those of one read, in the same order; a stop in a later
// read keeps exactly the rows before it.
TEST_F(CercaPFGrandeTest, RowsReadInBatchesAreFoundInTheTableOrder) {
    const struct {
        const char* comune;
        int fermata; // the call of `prosegui` that answers "stop"; 0 never
        QStringList punti;
        bool interrotta;
    } casi[] = {
        {"", 0, Numeri(1, 4100, 1), false},
        {"a001", 0, Numeri(1, 4099, 2), false},
        {"", 2500, Numeri(1, 2500, 1), true},
        {"H501", 2001, Numeri(2, 4002, 2), true},
    };
    for (const auto& c : casi) {
        const auto ricerca = LeggiRicercaDistanza({}, {}, U("4100.5"), U(c.comune));
        int chiamate = 0;
        const EsitoRicerca esito =
            CercaPFDistanza(lavori, *archivio.stato.DbArchivio, *ricerca, QLocale::c(),
                            [&] { return ++chiamate != c.fermata; });
        EXPECT_EQ(Colonna(lavori, 2), c.punti) << c.comune << " " << c.fermata;
        EXPECT_EQ(esito.righe, c.punti.size()) << c.comune << " " << c.fermata;
        EXPECT_EQ(esito.interrotta, c.interrotta) << c.comune << " " << c.fermata;
        // Every row read is counted, a municipality's rows only when it is asked for.
        const int lette = c.comune[0] == '\0' ? Punti : Punti / 2;
        EXPECT_EQ(chiamate, c.interrotta ? c.fermata : lette) << c.comune;
    }
}

// Another program writes the archive while the search lets the window's events through, in the
// first read of the scan and in a later one: the search holds no read of the file meanwhile, so
// the sqlite3 tool, which does not wait for a lock, commits at once.
TEST_F(CercaPFGrandeTest, AnotherProgramWritesWhileTheSearchHandlesEvents) {
    const QString file = PercorsoArchivio(archivio.stato.CartellaProgramma);
    const QString programma = prova::ProgrammaSqlite3();
    ASSERT_FALSE(programma.isEmpty());
    QStringList esiti;
    int chiamate = 0;
    const auto ricerca = LeggiRicercaDistanza({}, {}, U("10"), {});
    CercaPFDistanza(lavori, *archivio.stato.DbArchivio, *ricerca, QLocale::c(), [&] {
        ++chiamate;
        if (chiamate == 1 || chiamate == 3000) {
            QProcess scrittura;
            scrittura.start(programma, {file, QStringLiteral("UPDATE PF_Catasto SET Note = "
                                                             "'visto' WHERE Punto = %1")
                                                  .arg(chiamate)});
            scrittura.waitForFinished(30000);
            esiti << QString::number(scrittura.exitCode()) +
                         QString::fromUtf8(scrittura.readAllStandardError());
        }
        return true;
    });
    EXPECT_EQ(esiti, QStringList({"0", "0"}));
    EXPECT_EQ(Colonna(lavori, 2), Numeri(1, 9, 1));
    EXPECT_EQ(prova::Sqlite3(file, QStringLiteral("SELECT Punto FROM PF_Catasto WHERE Note = "
                                                  "'visto' ORDER BY Punto")),
              QStringLiteral("1\n3000\n"));
}

// Worked examples with municipalities M and N, and the section typed as one blank.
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
