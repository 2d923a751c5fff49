// The field-book pair check on fixture books: which type-8 records are fiducial points, and the
// rows listed, in their order, against sqlite3 running the whole check as one query with a
// condition for each pair in both orders, written here from the points as a surveyor reads
// them off the identifiers.
#include "fiducial/core/coppie_misurate.h"

#include "fiducial/core/elenco_pf_dati.h"
#include "importa_prova.h"
#include "platform/modello_griglia/modello_griglia.h"
#include "righe_catasto_prova.h"
#include "support/archivio_prova.h"
#include "support/strumento_sqlite3.h"

#include <QLocale>
#include <gtest/gtest.h>
#include <random>

namespace gravo {
namespace {

QString U(const char* testo) {
    return QString::fromUtf8(testo);
}

// A book grid: headings, the header record, then the records as "type|fields".
ModelloGriglia& Libro(ModelloGriglia& g, const QStringList& record) {
    g.setCols(2);
    g.setRows(2 + static_cast<int>(record.size()));
    g.setTextMatrix(0, 1, U("Dettaglio"));
    g.setTextMatrix(1, 0, U("0"));
    g.setTextMatrix(1, 1, U("PF01/0120/A123|header|"));
    for (int i = 0; i < record.size(); ++i) {
        g.setTextMatrix(2 + i, 0, record[i].section(u'|', 0, 0));
        g.setTextMatrix(2 + i, 1, record[i].section(u'|', 1));
    }
    return g;
}

// A point as read off its identifier by hand.
struct Atteso {
    const char* comune;
    int foglio;
    const char* allegato;
    int numero;
};

class CoppieMisurateTest : public ::testing::Test {
protected:
    void SetUp() override { ImpostaGrigliaMisurate(flex1, {}); }
    void Misura(const QString& c1, int f1, const QString& a1, int p1, const QString& c2, int f2,
                const QString& a2, int p2, const QString& protocollo) {
        prova::AggiungiRiga(*archivio.stato.DbArchivio, U("Misurate"),
                            {c1, "A", f1, a1, p1, c2, "A", f2, a2, p2, protocollo, 10.0, 0.0});
    }
    // The whole check as one SQL text; the values are this test's own.
    static QString Interrogazione(const std::vector<Atteso>& punti) {
        const auto lato = [](int s, const Atteso& p) {
            QString t = QStringLiteral("Comune%1 = '%2' AND Foglio%1 = %3 AND PF%1 = %4")
                            .arg(s)
                            .arg(U(p.comune))
                            .arg(p.foglio)
                            .arg(p.numero);
            if (QString::fromLatin1(p.allegato) > U("0"))
                t += QStringLiteral(" AND allegato%1 = '%2'").arg(s).arg(U(p.allegato));
            return t;
        };
        QStringList coppie;
        for (size_t a = 0; a < punti.size(); ++a)
            for (size_t b = a + 1; b < punti.size(); ++b)
                coppie << QStringLiteral("(%1 AND %2) OR (%3 AND %4)")
                              .arg(lato(1, punti[a]), lato(2, punti[b]), lato(1, punti[b]),
                                   lato(2, punti[a]));
        return QStringLiteral("SELECT Prot_uff FROM Misurate WHERE ") +
               (coppie.isEmpty() ? U("0") : coppie.join(U(" OR "))) +
               QStringLiteral(" ORDER BY rowid;");
    }
    // The protocol column of the rows the check listed, one a line as sqlite3 writes them.
    QString Elencate(const ModelloGriglia& lavori) {
        const PuntiLibretto libretto = PuntiFiducialiLibretto(lavori);
        const int righe =
            CercaMisurate(flex1, *archivio.stato.DbArchivio, libretto.punti, QLocale::c());
        QString testo;
        for (int r = 1; r <= righe; ++r)
            testo += flex1.TextMatrix(r, 11) + u'\n';
        if (righe == 0) {
            EXPECT_EQ(flex1.Rows(), 2) << "one empty row";
        }
        return testo;
    }
    QString Sqlite3(const std::vector<Atteso>& punti) {
        return prova::Sqlite3(PercorsoArchivio(archivio.stato.CartellaProgramma),
                              Interrogazione(punti))
            .value_or(U("<sqlite3 assente>"));
    }

    prova::ArchivioProva archivio;
    ModelloGriglia flex1;
};

TEST_F(CoppieMisurateTest, FiducialPointsOfTheBook) {
    ModelloGriglia g;
    const PuntiLibretto libretto = PuntiFiducialiLibretto(
        Libro(g, {U("8|PF07/0120/A123|1|"), U("1|PF10/0120/A123|"), U("8|pf09/0120/A123|"),
                  U("8|PF08/0120/a123|"), U("8|PF07/0120/A123|2|"), U("8|PF5-0120-A123|"),
                  U("8|PF03/012B/A123|"), U("8|PF5-0120-A123|"), U("8|S1|")}));
    const std::vector<Atteso> attesi = {
        {"A123", 12, "0", 7}, {"A123", 12, "0", 8}, {"A123", 12, "B", 3}};
    ASSERT_EQ(libretto.punti.size(), attesi.size());
    for (size_t i = 0; i < attesi.size(); ++i) {
        const PuntoFiduciale& p = libretto.punti[i];
        EXPECT_EQ(p.comune, U(attesi[i].comune)) << i;
        EXPECT_EQ(p.foglio, attesi[i].foglio) << i;
        EXPECT_EQ(p.allegato, U(attesi[i].allegato)) << i;
        EXPECT_EQ(p.numero, attesi[i].numero) << i;
    }
    EXPECT_EQ(libretto.punti[1].identificativo, U("PF08/0120/a123"));
    EXPECT_EQ(libretto.scartati, QStringList({U("PF5-0120-A123")}));
}

// Books of 0, 1 and 3 points over hand-made rows: the annex 0 not compared, the annex B
// compared on its side, municipality and annex without regard to case, a point paired with
// itself never listed, another sheet or municipality not listed.
TEST_F(CoppieMisurateTest, SmallBooksListTheRowsTheQueryFinds) {
    Misura("A123", 12, "", 7, "A123", 12, "", 8, "m1");
    Misura("A123", 12, "", 8, "A123", 12, "", 7, "m2");
    Misura("A123", 12, "B", 3, "A123", 12, "", 7, "m3");
    Misura("A123", 12, "", 3, "A123", 12, "", 7, "m4");
    Misura("a123", 12, "b", 3, "A123", 12, "X", 8, "m5");
    Misura("A123", 12, "", 7, "A123", 12, "", 7, "m6");
    Misura("A123", 13, "", 7, "A123", 12, "", 8, "m7");
    Misura("B456", 12, "", 7, "A123", 12, "", 8, "m8");
    ModelloGriglia vuoto, uno, tre;
    EXPECT_EQ(Elencate(Libro(vuoto, {U("1|S1|"), U("8|S1|")})), "");
    EXPECT_EQ(Elencate(Libro(uno, {U("8|PF07/0120/A123|")})), "");
    const std::vector<Atteso> punti = {
        {"A123", 12, "0", 7}, {"A123", 12, "0", 8}, {"A123", 12, "B", 3}};
    const QString elencate = Elencate(Libro(tre, {U("8|PF07/0120/A123|"), U("8|PF08/0120/a123|"),
                                                  U("8|PF07/0120/A123|"), U("8|PF03/012B/A123|")}));
    EXPECT_EQ(elencate, U("m1\nm2\nm3\nm5\n"));
    EXPECT_EQ(elencate, Sqlite3(punti));
    EXPECT_EQ(flex1.TextMatrix(4, 0), U("4")) << "rows numbered";
    // Two identifiers that differ only in case are two points, which name the same place: the
    // distance of that place with itself is then a pair of the book, as the query finds it.
    ModelloGriglia caso;
    const QString stessoLuogo =
        Elencate(Libro(caso, {U("8|PF07/0120/A123|"), U("8|PF07/0120/a123|")}));
    EXPECT_EQ(stessoLuogo, U("m6\n"));
    EXPECT_EQ(stessoLuogo, Sqlite3({{"A123", 12, "0", 7}, {"A123", 12, "0", 7}}));
}

// The rows as the import of a .DIS file stores them, the annex with the blank of its second
// column ("B "): the book's annex B finds them on either side, in either case, and no other.
TEST_F(CoppieMisurateTest, AnnexesOfTheImportedRows) {
    const auto linea = [](const char* f1, const char* a1, const char* p1, const char* f2,
                          const char* a2, const char* p2, const char* protocollo) {
        return prova::Colloca({{1, U("A001")},
                               {8, U(f1)},
                               {12, U(a1)},
                               {15, U(p1)},
                               {19, U("A001")},
                               {26, U(f2)},
                               {30, U(a2)},
                               {33, U(p2)},
                               {37, U(protocollo)},
                               {53, U("    10.000")},
                               {64, U("       0.001")}});
    };
    prova::ImportaRighe(*archivio.stato.DbArchivio, TipoCatasto::Misurate,
                        archivio.cartella.file(U("misurate.dis")),
                        {linea(" 12", "  ", "  1", " 13", "B ", "  2", "m1"),
                         linea(" 13", "B ", "  2", " 12", "  ", "  1", "m2"),
                         linea(" 13", "C ", "  2", " 12", "  ", "  1", "m3"),
                         linea(" 12", "  ", "  1", " 13", "b ", "  2", "m4"),
                         linea(" 12", "  ", "  1", " 13", "  ", "  2", "m5"),
                         linea(" 13", " B", "  2", " 12", "  ", "  1", "m6")});
    ModelloGriglia g;
    // The protocol keeps the blanks of its columns.
    EXPECT_EQ(Elencate(Libro(g, {U("8|PF01/0120/A001|"), U("8|PF02/013B/A001|")})).remove(u' '),
              U("m1\nm2\nm4\nm6\n"));
}

// 25 points (300 pairs, beyond the old limit of 20) over 2000 random rows.
TEST_F(CoppieMisurateTest, TwentyFivePointsAgreeWithTheQuery) {
    std::mt19937 caso(2026);
    const auto tra = [&caso](int da, int a) {
        return std::uniform_int_distribution<int>(da, a)(caso);
    };
    const QString comuni[] = {U("A123"), U("a123"), U("B456")};
    const QString allegati[] = {U(""), U("B"), U("b"), U("0")};
    for (int i = 0; i < 2000; ++i)
        Misura(comuni[tra(0, 2)], tra(12, 13), allegati[tra(0, 3)], tra(1, 30), comuni[tra(0, 2)],
               tra(12, 13), allegati[tra(0, 3)], tra(1, 30), QStringLiteral("r%1").arg(i));
    QStringList record;
    std::vector<Atteso> punti;
    for (int i = 1; i <= 25; ++i) {
        const bool conAllegato = i % 5 == 0; // PF05/012B/A123...
        record << QStringLiteral("8|PF%1/012%2/A123|")
                      .arg(i, 2, 10, QLatin1Char('0'))
                      .arg(conAllegato ? U("B") : U("0"));
        punti.push_back({"A123", 12, conAllegato ? "B" : "0", i});
    }
    ModelloGriglia g;
    const QString elencate = Elencate(Libro(g, record));
    EXPECT_GT(elencate.count(u'\n'), 50);
    EXPECT_EQ(elencate, Sqlite3(punti));
}

} // namespace
} // namespace gravo
