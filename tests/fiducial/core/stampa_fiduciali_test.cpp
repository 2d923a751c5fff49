// The print of the user's catalogue of fiducial points for a range of codes, read back from
// the recorded pages: the range's ends, the page break after 71 points, an empty catalogue.
#include "fiducial/core/stampa_fiduciali.h"

#include "compute/core/pagine_registrate.h"
#include "platform/db/transazione.h"
#include "support/archivio_prova.h"

#include <QDate>
#include <gtest/gtest.h>

namespace gravo {
namespace {

QString U(const char* testo) {
    return QString::fromUtf8(testo);
}

class StampaFiducialiTest : public ::testing::Test {
protected:
    // Numbers are padded to three digits (7 becomes P007) so that text order is also number order;
    // unpadded, P10 would sort before P2. The key takes the code filled with blanks to ten
    // characters, the next field the bare code. One transaction covers the whole batch.
    void Punti(int quanti) {
        db::Transazione transazione(*archivio.stato.DbArchivio);
        for (int i = 1; i <= quanti; ++i) {
            const QString codice = QStringLiteral("P%1").arg(i, 3, 10, QLatin1Char('0'));
            prova::AggiungiRiga(*archivio.stato.DbArchivio, U("PuntiFiduciali"),
                                {codice.leftJustified(10), codice, U("Chiodo"), U("5012345,67"),
                                 U("1523456.7"), U("su marciapiede")});
        }
        transazione.Commit();
    }
    // The codes printed on each page.
    std::vector<QStringList> Codici(const char* dal, const char* al) {
        prova::PagineRegistrate job;
        EXPECT_TRUE(
            StampaCatalogoFiduciali(archivio.stato, U(dal), U(al), job.lavoro, QDate(2026, 3, 5)));
        EXPECT_EQ(job.lavoro.FileSpool, 0);
        pagine = job.pagine();
        std::vector<QStringList> codici;
        for (const QStringList& p : pagine) {
            codici.emplace_back();
            // A code is a left-aligned text at column 5: "sinistra(11|5|0|P010)" splits at the
            // bars into "sinistra(11", "5", "0" and "P010)", and dropping the last bracket leaves
            // P010. Report row 9 is skipped because its text at column 5 belongs to the headings.
            for (const QString& c : p)
                if (c.startsWith(U("sinistra(")) && c.section(u'|', 1, 1) == U("5") &&
                    c.section(u'|', 0, 0) != U("sinistra(9"))
                    codici.back().append(c.section(u'|', 3).chopped(1));
        }
        return codici;
    }

    prova::ArchivioProva archivio;
    // Filled anew by each call of Codici, so a test must call it before looking at other cells
    // here.
    std::vector<QStringList> pagine;
};

TEST_F(StampaFiducialiTest, RangeEndsAreBothPrinted) {
    // Ends are compared without regard to case, and an empty upper end sets no limit, so Z to
    // blank is valid. AB1 to AB is not: the longer code sorts after its own beginning.
    EXPECT_TRUE(IntervalloCodiciValido(U(""), U("")));
    EXPECT_TRUE(IntervalloCodiciValido(U("ab"), U("AB")));
    EXPECT_TRUE(IntervalloCodiciValido(U("a"), U("B")));
    EXPECT_TRUE(IntervalloCodiciValido(U("Z"), U("")));
    EXPECT_FALSE(IntervalloCodiciValido(U("b"), U("A")));
    EXPECT_FALSE(IntervalloCodiciValido(U("AB1"), U("AB")));
    Punti(20);
    // The lower end is typed in small letters on purpose: P010 must still be found, while the
    // heading repeats the ends as typed.
    const auto codici = Codici("p010", "P012");
    ASSERT_EQ(codici.size(), 1u);
    EXPECT_EQ(codici[0], QStringList({"P010", "P011", "P012"}));
    const QStringList& p = pagine[0];
    EXPECT_TRUE(p.contains(U("sinistra(11|13|0|Chiodo)")));
    EXPECT_TRUE(p.contains(U("destra(11|35|0|5012345.670)")));
    EXPECT_TRUE(p.contains(U("destra(11|42|0|1523456.700)")));
    EXPECT_TRUE(p.contains(U("sinistra(11|44|0|su marciapiede)")));
    EXPECT_TRUE(p.contains(U("sinistra(5|67|0|DATA 5/3/2026)")));
    EXPECT_TRUE(p.contains(U("sinistra(7|67|0|Pagina n. 1)")));
    EXPECT_EQ(p.filter(U(" - Codice dal p010  al P012)")).size(), 1);
    // Three points take rows 11 to 13, and the closing line falls 1.5 below the last: 14.5.
    EXPECT_EQ(p.filter(U("orizzontale(")).last(), U("orizzontale(14.5|4.5|76.5|4)"));
}

TEST_F(StampaFiducialiTest, SeventyTwoPointsInRangeMakeTwoPages) {
    Punti(72);
    const auto codici = Codici("", "");
    ASSERT_EQ(codici.size(), 2u);
    // Rows 11 to 81 hold 71 points, so the 72nd opens page 2 on row 11.
    EXPECT_EQ(codici[0].size(), 71);
    EXPECT_EQ(codici[1], QStringList({"P072"}));
    EXPECT_EQ(pagine[0].filter(U("orizzontale(")).last(), U("orizzontale(82.5|4.5|76.5|4)"));
    EXPECT_TRUE(pagine[1].contains(U("sinistra(7|67|0|Pagina n. 2)")));
    EXPECT_EQ(pagine[1].filter(U("orizzontale(")).last(), U("orizzontale(12.5|4.5|76.5|4)"));
}

TEST_F(StampaFiducialiTest, EmptyCatalogueAndEmptyRange) {
    prova::PagineRegistrate vuoto;
    // False means the catalogue itself holds no point; the job is left without a page.
    EXPECT_FALSE(StampaCatalogoFiduciali(archivio.stato, {}, {}, vuoto.lavoro, QDate(2026, 3, 5)));
    EXPECT_EQ(vuoto.lavoro.PaginaCorrente, -1);
    EXPECT_EQ(vuoto.lavoro.FileSpool, 0);
    Punti(3);
    prova::PagineRegistrate fuori;
    // P001 to P003 all lie before Q, yet the answer is true because the catalogue has points. A
    // caller can't take true as proof that a page exists.
    EXPECT_TRUE(
        StampaCatalogoFiduciali(archivio.stato, U("Q"), U("Z"), fuori.lavoro, QDate(2026, 3, 5)));
    EXPECT_EQ(fuori.lavoro.PaginaCorrente, -1) << "no row, no page";
}

} // namespace
} // namespace gravo
