/*
 * Checks the rules for editing a grid cell, from the key that opens it to the test made before its
 * rows are stored, and then the row operations of the grid itself. The first three tests are
 * tables of independent cases with no shared state: opening the edit, filtering keys, then pasted
 * and stored numbers. The tests on RigheGrigliaTest start from a grid that SetUp fills anew.
 * Within them the calls act on the current row and column left by the previous step, so the order
 * of the steps matters.
 */
#include "editors/core/editor_cella.h"
#include "platform/modello_griglia/modello_griglia.h"
#include "support/cartella_prova.h"

#include <gtest/gtest.h>

namespace gravo {
namespace {

// The column type decides what the same key does: 'a' opens a number cell with no text and the
// caret at 0, but becomes the text of a Testo cell with the caret at 1. In each case the caret
// stands after the last character, so the next key continues the text.
TEST(EditorCellaTest, InizioDellaModificaSecondoTastoEColonna) {
    struct Caso {
        TipoColonna tipo;
        int tasto;
        const char* cella;
        const char* testo;
        int cursore;
    };
    const Caso casi[] = {
        {TipoColonna::Numero, 0, "12.5", "12.5", 4}, // F2: the cell's text, caret at its end
        {TipoColonna::Numero, 32, "1.3", "1.3", 3},  // double click
        {TipoColonna::Numero, '7', "1.3", "7", 1},   // a digit replaces the text
        {TipoColonna::Numero, '-', "", "-", 1},
        {TipoColonna::Numero, ',', "1.3", ".", 1}, // the decimal point the key filter puts
        {TipoColonna::Numero, 'a', "1.3", "", 0},  // a letter only opens the editor
        {TipoColonna::Testo, 'a', "S1", "a", 1},
        {TipoColonna::Testo, 0, "S1", "S1", 2},
    };
    for (const Caso& c : casi) {
        const InizioModifica inizio = IniziaModifica(c.tipo, c.tasto, QString::fromLatin1(c.cella));
        EXPECT_EQ(inizio.testo, QString::fromLatin1(c.testo)) << c.tasto;
        EXPECT_EQ(inizio.cursore, c.cursore) << c.tasto;
    }
}

TEST(EditorCellaTest, FiltroDeiTastiPerTipoDiColonna) {
    // The filter is given the column's tag, not its TipoColonna, so the cases take their tags from
    // TagColonna, as its callers must.
    const QString numero = TagColonna(TipoColonna::Numero).tag;
    const QString testo = TagColonna(TipoColonna::Testo).tag;
    EXPECT_EQ(TagColonna(TipoColonna::Numero).maxLength, 14);
    EXPECT_EQ(TagColonna(TipoColonna::Testo).maxLength, 16);
    struct Caso {
        QString tag;
        char16_t tasto;
        const char* testo;
        EsitoTasto esito;
        int posizione = -1; // where the key goes; -1: at the end of the text
    };
    const Caso casi[] = {
        {numero, u'5', "1.", EsitoTasto::Accetta},
        {numero, u'-', "1", EsitoTasto::Rifiuta},    // "1-": no number goes on from there
        {numero, u'-', "1", EsitoTasto::Accetta, 0}, // the sign before the digits
        {numero, u'-', "-1", EsitoTasto::Rifiuta},
        {numero, u'.', "1.2", EsitoTasto::Rifiuta},
        {numero, u',', "1", EsitoTasto::Accetta}, // "," or "." as the decimal point, once
        {numero, u',', "1.2", EsitoTasto::Rifiuta},
        {numero, u'.', "1,2", EsitoTasto::Rifiuta},
        {numero, u',', "1,", EsitoTasto::Rifiuta},
        {numero, u'a', "", EsitoTasto::Rifiuta},
        {numero, 8, "12", EsitoTasto::Accetta},
        {numero, 13, "12", EsitoTasto::CampoSuccessivo}, // swallowed, no beep
        {testo, u'x', "S", EsitoTasto::Accetta},
        {testo, u'.', "S.", EsitoTasto::Accetta},
    };
    for (const Caso& c : casi) {
        const QString prima = QString::fromLatin1(c.testo);
        // A negative position is resolved here to the text's length, since the end differs from
        // case to case. The filter judges the text that the key would produce: '-' on "1" is
        // refused at position 1 and accepted at 0.
        EXPECT_EQ(FiltraTastoCella(c.tag, QChar(c.tasto), prima,
                                   c.posizione < 0 ? prima.size() : c.posizione),
                  c.esito)
            << c.tag.toStdString() << " " << static_cast<int>(c.tasto) << " " << c.testo;
    }
}

// One rule for a number cell, on paste as on save: what NumeroLeggibile reads, a spreadsheet's
// thousands separators taken out of a pasted value, "." its decimal point.
TEST(EditorCellaTest, NumeriIncollatiEMemorizzati) {
    struct Caso {
        TipoColonna tipo;
        const char* incollato;
        const char* testo;
        // The selection that the paste replaces; a length of 0 inserts at the caret. With "1.2",
        // start 1 and length 1, pasting "34" drops the point and gives "1342".
        int inizio, lunghezza;
        // The whole cell text after the paste, or nothing when the result cannot stand in the
        // cell.
        std::optional<QString> atteso;
    };
    const Caso casi[] = {
        {TipoColonna::Numero, "1.234,56", "", 0, 0, "1234.56"},
        {TipoColonna::Numero, "1,234.56\r\n", "", 0, 0, "1234.56"}, // a copied cell's line end
        {TipoColonna::Numero, " 12,5\t", "", 0, 0, "12.5"},
        {TipoColonna::Numero, "3", "1,5", 3, 0, "1.53"},     // a stored comma goes too
        {TipoColonna::Numero, "34", "1.2", 1, 1, "1342"},    // over the selected "."
        {TipoColonna::Numero, "-", "5", 1, 0, std::nullopt}, // "5-"
        {TipoColonna::Numero, "abc", "", 0, 0, std::nullopt},
        {TipoColonna::Numero, "1.234.567", "", 0, 0, std::nullopt},
        {TipoColonna::Numero, "123456789012345", "", 0, 0, std::nullopt}, // 15 characters
        {TipoColonna::Testo, "PUNTO-MOLTO-LUNGO-17", "", 0, 0, "PUNTO-MOLTO-LUNG"},
        {TipoColonna::Testo, "a\nb", "S", 1, 0, "Sa"},
    };
    for (const Caso& c : casi) {
        // The length limit comes from the column's own tag and acts differently by type: a number
        // of 15 characters is refused against 14, because cutting it would change its value, while
        // a text is cut to its first 16.
        const int massimo = TagColonna(c.tipo).maxLength;
        EXPECT_EQ(TestoDopoIncolla(c.tipo, c.incollato, c.testo, c.inizio, c.lunghezza, massimo),
                  c.atteso)
            << c.incollato;
    }

    const std::vector<QStringList> righe = {{"S1", "1.5", "12,5"}, {"S2", "1-2", "x"}};
    // Columns count from 1 here, as in the header, where the text before the first "|" belongs to
    // column 0. So c > 1 leaves out the name column and the first value checked is the second of
    // each row.
    const auto numerica = [](int c) { return c > 1; };
    // Only the first bad cell is reported: the "x" further along row 2 is not mentioned. The
    // "12,5" of row 1 passes, as a comma is readable as the decimal point.
    EXPECT_EQ(CellaNonNumerica(righe, "|Vertice|H.strum.|dist|", numerica),
              QString("Riga 2, colonna \"H.strum.\": \"1-2\" non è un numero."));
    for (const char* valore : {"-", ".", "-.", "1-", "4912-345.6", "1,2,3"}) {
        const std::vector<QStringList> una = {{"S1", valore, ""}};
        EXPECT_TRUE(CellaNonNumerica(una, "|V|H|D|", numerica)) << valore;
    }
    // An empty cell passes, and so do spaces around a number. The "x-y" of the first column would
    // fail as a number, which shows that the predicate is respected.
    for (const char* valore : {"", "-1.5", ".5", "7.", "1,5", " 4912345.6 "}) {
        const std::vector<QStringList> una = {{"x-y", valore, ""}};
        EXPECT_FALSE(CellaNonNumerica(una, "|V|H|D|", numerica)) << valore;
    }
}

// Three rows A, B, C in a grid of two data columns.
class RigheGrigliaTest : public ::testing::Test {
protected:
    void SetUp() override {
        RiempiGriglia(griglia, QStringLiteral("|Nome|Valore|"), 2,
                      {{"A", "1"}, {"B", "2"}, {"C", "3"}});
    }
    // Reads a column from the header row down, so the expected lists start with the heading, or
    // with "" for the column of row numbers.
    QStringList Colonna(int c) const {
        QStringList testi;
        for (int r = 0; r < griglia.Rows(); ++r)
            testi.append(griglia.TextMatrix(r, c));
        return testi;
    }
    ModelloGriglia griglia;
};

TEST_F(RigheGrigliaTest, RiempimentoConIntestazioniENumeri) {
    EXPECT_EQ(Colonna(0), QStringList({"", "1", "2", "3"}));
    EXPECT_EQ(Colonna(1), QStringList({"Nome", "A", "B", "C"}));
    EXPECT_EQ(griglia.FixedRows(), 1);
    EXPECT_EQ(griglia.FixedCols(), 1);
    EXPECT_EQ(griglia.Row(), 1);
    EXPECT_EQ(griglia.Col(), 1);

    // Filling again replaces the earlier rows; it does not add to them.
    RiempiGriglia(griglia, QStringLiteral("|Nome|Valore|"), 2, {});
    EXPECT_EQ(griglia.Rows(), 2) << "an empty table gives one empty row numbered 1";
    EXPECT_EQ(Colonna(0), QStringList({"", "1"}));
    // RigheDati leaves out the header row and the number column, so the empty row comes back as
    // two empty strings.
    EXPECT_EQ(RigheDati(griglia), (std::vector<QStringList>{{"", ""}}));
}

// The new row takes the place of the current one and pushes A, B and C down. Row 1 therefore stays
// current but is now the empty row, and the column is kept.
TEST_F(RigheGrigliaTest, InserisciSullaPrimaRinumeraELaLasciaCorrente) {
    griglia.setRow(1);
    griglia.setCol(2);
    InserisciRiga(griglia);
    EXPECT_EQ(Colonna(0), QStringList({"", "1", "2", "3", "4"}));
    EXPECT_EQ(Colonna(1), QStringList({"Nome", "", "A", "B", "C"}));
    EXPECT_EQ(griglia.Row(), 1);
    EXPECT_EQ(griglia.Col(), 2);

    AggiungiRiga(griglia);
    EXPECT_EQ(Colonna(0).last(), "5");
    EXPECT_EQ(griglia.Row(), 1) << "adding keeps the current row";
}

TEST_F(RigheGrigliaTest, EliminaRinumeraEMaiZeroRighe) {
    griglia.setRow(3);
    EliminaRiga(griglia);
    EXPECT_EQ(Colonna(1), QStringList({"Nome", "A", "B"}));
    EXPECT_EQ(griglia.Row(), 2) << "the new last row becomes current";

    // Removing a row that is not the last brings the next one up: B, numbered 2, becomes row 1.
    griglia.setRow(1);
    EliminaRiga(griglia);
    EXPECT_EQ(Colonna(0), QStringList({"", "1"}));
    EXPECT_EQ(Colonna(1), QStringList({"Nome", "B"}));

    EliminaRiga(griglia);
    EXPECT_EQ(Colonna(0), QStringList({"", "1"})) << "the only row is emptied, not removed";
    EXPECT_EQ(RigheDati(griglia), (std::vector<QStringList>{{"", ""}}));
}

// The walk starts from cell (1, 1), where the filling leaves the current cell. Past the last
// column it goes to column 1 of the next row, skipping the row numbers; the repeated {3, 2} checks
// that the last cell holds.
TEST_F(RigheGrigliaTest, InvioVaAvantiFinoAllUltimaCella) {
    const std::pair<int, int> attese[] = {{1, 2}, {2, 1}, {2, 2}, {3, 1}, {3, 2}, {3, 2}};
    for (const auto& [riga, colonna] : attese) {
        SpostaConInvio(griglia);
        EXPECT_EQ(griglia.Row(), riga);
        EXPECT_EQ(griglia.Col(), colonna);
    }
}

TEST_F(RigheGrigliaTest, LarghezzeColonneNelFileImpostazioni) {
    prova::CartellaProva cartella;
    const QString ini = cartella.file(QStringLiteral("GRAVO.INI"));
    griglia.setColWidth(1, 3000);
    ScriviLarghezzeColonne(griglia, ini, QStringLiteral("Isolati"));
    ModelloGriglia altra;
    // The second grid gets the same columns before the widths are read, so that each has a
    // counterpart. The section name must match the one used in writing.
    RiempiGriglia(altra, QStringLiteral("|Nome|Valore|"), 2, {});
    LeggiLarghezzeColonne(altra, ini, QStringLiteral("Isolati"));
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(altra.ColWidth(c), griglia.ColWidth(c)) << c;
}

} // namespace
} // namespace gravo
