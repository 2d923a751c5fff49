#include "platform/modello_griglia/modello_griglia.h"

#include <gtest/gtest.h>

namespace gravo {
namespace {

// The number of the Errore that an action raises, 0 when it raises none.
template <class Azione> long numeroErrore(Azione azione) {
    try {
        azione();
    } catch (const Errore& e) {
        return e.numero();
    }
    return 0;
}

TEST(ModelloGriglia, AddItemDivideLeCelleAlTab) {
    ModelloGriglia g;
    g.setCols(3);
    g.setFixedRows(0);
    g.setRows(1);
    g.AddItem("1\tRossi\tVia Roma\textra"); // a piece beyond the last column is dropped
    g.AddItem("2\tBianchi");                // missing pieces leave the cells empty
    g.AddItem("0\tinserita", 1);
    ASSERT_EQ(g.Rows(), 4);
    EXPECT_EQ(g.TextMatrix(1, 1), "inserita");
    EXPECT_EQ(g.TextMatrix(2, 2), "Via Roma");
    EXPECT_EQ(g.TextMatrix(3, 1), "Bianchi");
    EXPECT_EQ(g.TextMatrix(3, 2), "");
    EXPECT_EQ(g.data(g.index(2, 1)).toString(), "Rossi");

    g.setTextMatrix(0, 2, "INDIRIZZO"); // row 0 is addressable like any other row
    EXPECT_EQ(g.TextMatrix(0, 2), "INDIRIZZO");
    g.setRow(2);
    g.setCol(1);
    EXPECT_EQ(g.Text(), "Rossi");
    g.setText("Verdi");
    EXPECT_EQ(g.TextMatrix(2, 1), "Verdi");

    g.RemoveItem(1);
    EXPECT_EQ(g.Rows(), 3);
    EXPECT_EQ(g.TextMatrix(1, 1), "Verdi");
    g.Clear();
    EXPECT_EQ(g.Rows(), 3);
    EXPECT_EQ(g.TextMatrix(0, 2), "");
}

TEST(ModelloGriglia, RigheEColonneFisseLascianoAlmenoUnaRigaLibera) {
    // The record list's fill: rows 2, fixed 0, rows 1; with no record added the last step,
    // fixed rows 1, must fail so that the fill reports it.
    ModelloGriglia g;
    g.setRows(2);
    g.setFixedRows(0);
    g.setRows(1);
    EXPECT_EQ(numeroErrore([&] { g.setFixedRows(1); }), ErroreRigheFisse);
    g.AddItem("1\tA");
    EXPECT_EQ(numeroErrore([&] { g.setFixedRows(1); }), 0);
    EXPECT_EQ(g.FixedRows(), 1);

    EXPECT_EQ(numeroErrore([&] { g.setRows(1); }), ErroreRigaGriglia);          // below fixed
    EXPECT_EQ(numeroErrore([&] { g.RemoveItem(1); }), ErroreUltimaRigaGriglia); // last free
    EXPECT_EQ(numeroErrore([&] { g.setFixedCols(2); }), ErroreColonneFisse);
    EXPECT_EQ(numeroErrore([&] { g.setFixedRows(-1); }), ErroreRigheFisse);
    EXPECT_EQ(numeroErrore([&] { g.TextMatrix(2, 0); }), ErroreRigaGriglia);
    EXPECT_EQ(numeroErrore([&] { g.setTextMatrix(0, 2, "x"); }), ErroreColonnaGriglia);
    EXPECT_EQ(numeroErrore([&] { g.AddItem("x", 3); }), ErroreRigaGriglia);
    EXPECT_EQ(numeroErrore([&] { g.setRow(-1); }), ErroreRigaGriglia);
    EXPECT_EQ(g.Rows(), 2);

    EXPECT_TRUE(g.fissa(0, 1));
    EXPECT_TRUE(g.fissa(1, 0));
    EXPECT_FALSE(g.fissa(1, 1));
    EXPECT_EQ(g.flags(g.index(0, 1)), Qt::NoItemFlags);
    EXPECT_TRUE(g.flags(g.index(1, 1)).testFlag(Qt::ItemIsSelectable));
}

TEST(ModelloGriglia, MenoRigheTolgonoLeUltimeERiportanoLaCellaCorrente) {
    ModelloGriglia g;
    g.setRows(5);
    g.setTextMatrix(1, 1, "resta");
    g.setTextMatrix(4, 1, "va via");
    g.setRow(4);
    int rigaAnnunciata = -1;
    QObject::connect(&g, &ModelloGriglia::cellaCorrenteCambiata,
                     [&](int riga, int) { rigaAnnunciata = riga; });
    g.setRows(2);
    EXPECT_EQ(g.Row(), 1);
    EXPECT_EQ(rigaAnnunciata, 1); // the view is told where the current cell went
    g.setRows(5);
    EXPECT_EQ(g.TextMatrix(1, 1), "resta");
    EXPECT_EQ(g.TextMatrix(4, 1), ""); // a row that comes back is a new, empty one
}

TEST(ModelloGriglia, LarghezzaInTwipsAPixelInteri) {
    ModelloGriglia g;
    g.setCols(3);
    struct Caso {
        int twips, pixel, rilette;
    } casi[] = {{1500, 100, 1500}, {1000, 67, 1005}, {7, 0, 0}, {8, 1, 15}, {0, 0, 0}};
    for (const Caso& c : casi) {
        g.setColWidth(2, c.twips);
        EXPECT_EQ(g.larghezzaPixel(2), c.pixel) << c.twips;
        EXPECT_EQ(g.ColWidth(2), c.rilette) << c.twips;
    }
    const int predefinita = g.ColWidth(0);
    g.setColWidth(1, -1);
    EXPECT_EQ(g.ColWidth(1), predefinita);
    int avvisi = 0;
    QObject::connect(&g, &ModelloGriglia::larghezzaColonnaCambiata, [&](int) { ++avvisi; });
    g.setColWidth(1, 3000);
    g.setColWidth(1, 3000); // unchanged: no second notice, so view and model do not echo
    EXPECT_EQ(avvisi, 1);
}

TEST(ModelloGriglia, AllineamentiDelleCelleEDelleRigheFisse) {
    ModelloGriglia g;
    g.setCols(3);
    g.setRows(3);
    g.setTextMatrix(1, 1, "12,5");
    g.setTextMatrix(2, 1, "PF01");
    g.setTextMatrix(1, 0, "1 234.5");
    const auto allineamento = [&](int r, int c) {
        return Qt::Alignment(g.data(g.index(r, c), Qt::TextAlignmentRole).toInt());
    };
    // General: numbers to the right, text to the left.
    EXPECT_EQ(allineamento(1, 1), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(allineamento(2, 1), Qt::AlignLeft | Qt::AlignVCenter);
    EXPECT_EQ(allineamento(1, 0), Qt::AlignRight | Qt::AlignVCenter);

    g.setColAlignment(2, Allineamento::SinistraBasso); // the record list's date columns
    EXPECT_EQ(allineamento(1, 2), Qt::AlignLeft | Qt::AlignBottom);
    EXPECT_EQ(allineamento(0, 2), Qt::AlignLeft | Qt::AlignBottom); // header follows the column
    g.setFixedAlignment(2, Allineamento::CentroCentro);
    EXPECT_EQ(g.FixedAlignment(2), Allineamento::CentroCentro);
    EXPECT_EQ(allineamento(0, 2), Qt::AlignHCenter | Qt::AlignVCenter);
    EXPECT_EQ(allineamento(1, 2), Qt::AlignLeft | Qt::AlignBottom);
    g.setColAlignment(1, static_cast<Allineamento>(7));
    EXPECT_EQ(allineamento(2, 1), Qt::AlignRight | Qt::AlignVCenter);
}

} // namespace
} // namespace gravo

namespace gravo {
namespace {

// The row numbers of the fixed column after a sort: the whole rows move with their key.
QStringList Ordinata(int codice, int primaRiga, int ultimaRiga, int primaColonna,
                     int ultimaColonna) {
    ModelloGriglia g;
    g.setCols(3);
    g.setRows(6);
    const char* righe[][3] = {{"1", "10", "b"},
                              {"2", "9,5", "B"},
                              {"3", "abc", "a"},
                              {"4", "9,5", "A"},
                              {"5", "-1", "c"}};
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 3; ++c)
            g.setTextMatrix(r + 1, c, QString::fromLatin1(righe[r][c]));
    g.Sort(codice, primaRiga, ultimaRiga, primaColonna, ultimaColonna, QLocale(QLocale::Italian));
    QStringList numeri;
    for (int r = 1; r < g.Rows(); ++r)
        numeri.append(g.TextMatrix(r, 0));
    EXPECT_EQ(g.TextMatrix(0, 0), "") << "the header row stays";
    return numeri;
}

// Orders worked by hand; equal keys keep their order (9,5 of rows 2 and 4, a and A).
TEST(ModelloGriglia, SortByCodeMovesWholeRowsStably) {
    struct Caso {
        int codice, primaRiga, ultimaRiga, primaColonna, ultimaColonna;
        const char* attesa;
    } casi[] = {
        {1, 1, 5, 1, 1, "5,2,4,1,3"}, // numbers as numbers, abc as text after them
        {2, 1, 5, 1, 1, "3,1,2,4,5"}, {3, 1, 5, 1, 1, "5,3,2,4,1"}, // abc reads 0
        {4, 1, 5, 1, 1, "1,2,4,3,5"}, {5, 1, 5, 2, 2, "3,4,1,2,5"}, {6, 1, 5, 2, 2, "5,1,2,3,4"},
        {7, 1, 5, 2, 2, "4,2,3,1,5"}, // by character code: capitals first
        {8, 1, 5, 2, 2, "5,1,3,2,4"}, {3, 2, 4, 1, 1, "1,3,2,4,5"}, // only the selected rows
        {5, 5, 1, 1, 2, "5,1,4,2,3"}, // two key columns, a selection given backwards
        {0, 1, 5, 1, 1, "1,2,3,4,5"}, // no choice
    };
    for (const Caso& c : casi)
        EXPECT_EQ(Ordinata(c.codice, c.primaRiga, c.ultimaRiga, c.primaColonna, c.ultimaColonna)
                      .join(u','),
                  QString::fromLatin1(c.attesa))
            << "code " << c.codice << " rows " << c.primaRiga << "-" << c.ultimaRiga;
}

} // namespace
} // namespace gravo
