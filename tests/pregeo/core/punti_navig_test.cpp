// The points grid without the window: coordinates pasted and imported, the lines passed over,
// the popup's items and its row commands, the points text of the map theme and the station
// list of the point editor.
#include "pregeo/core/punti_navig.h"

#include "platform/errore.h"
#include "platform/modello_griglia/modello_griglia.h"
#include "platform/testo/codifica_1252.h"
#include "support/cartella_prova.h"

#include <gtest/gtest.h>

namespace gravo {
namespace {

QString U(const char* testo) {
    return QString::fromUtf8(testo);
}

PuntoNuovo P(const char* punto, const char* est, const char* nord, const char* quota) {
    return {U(punto), U(est), U(nord), U(quota)};
}

// A points grid: header row, then the rows given as cells 1 to 9 joined by TAB.
void Riempi(ModelloGriglia& g, const std::vector<const char*>& righe) {
    g.setCols(ColonneRigaNavig);
    g.setRows(2);
    g.setFixedRows(1);
    g.setFixedCols(1);
    for (const char* riga : righe)
        g.AddItem(U("\t") + U(riga));
    if (!righe.empty())
        g.RemoveItem(1);
}

QStringList Righe(const ModelloGriglia& g) {
    QStringList righe;
    for (int r = 1; r < g.Rows(); ++r) {
        QStringList celle;
        for (int c = 0; c < g.Cols(); ++c)
            celle.append(g.TextMatrix(r, c));
        righe.append(celle.join(u'|'));
    }
    return righe;
}

TEST(PuntiNavig, PastedCoordinates) {
    const struct {
        const char* testo;
        FormaCoordinate forma;
        std::vector<PuntoNuovo> punti;
        std::vector<int> corte;
        std::vector<int> nonNumeriche;
    } casi[] = {
        // A spreadsheet row with a decimal comma.
        {"P1\t100,5\t200\t10\r\n", FormaCoordinate::IdXYZ, {P("P1", "100.5", "200", "10")}, {}, {}},
        // The last line is taken also without its line end.
        {"P1\t1\t2\t3\r\nP2\t4\t5\t6",
         FormaCoordinate::IdXYZ,
         {P("P1", "1", "2", "3"), P("P2", "4", "5", "6")},
         {},
         {}},
        // The first line has no TAB: ";" for every line, so the TAB line is one field.
        {"P1;1;2;3\r\nP2\t4\t5\t6\r\nP3;7;8;9\r\n",
         FormaCoordinate::IdXYZ,
         {P("P1", "1", "2", "3"), P("P3", "7", "8", "9")},
         {2},
         {}},
        // Three fields give no name; the name of four is taken as it is, blanks and all.
        {"100;200;5\r\n", FormaCoordinate::XYZ, {P("", "100", "200", "5")}, {}, {}},
        {" P 7 ;1;2;3", FormaCoordinate::IdXYZ, {P(" P 7 ", "1", "2", "3")}, {}, {}},
        // National-grid values with a spreadsheet's thousands marks; the height may be empty.
        {"P1\t1.512.345,678\t5,034,567.125\t\r\n",
         FormaCoordinate::IdXYZ,
         {P("P1", "1512345.678", "5034567.125", "")},
         {},
         {}},
        // Short lines, a header line and a blank line, with a line end of LF alone.
        {"ID;X;Y;Z\nP1;1;2\n\nP2;;5;6\nP3;4;5;6\n12;13\n",
         FormaCoordinate::IdXYZ,
         {P("P3", "4", "5", "6")},
         {2, 6},
         {1, 4}},
        {"1;2;3;4;5\r\n", FormaCoordinate::XYZ, {P("", "1", "2", "3")}, {}, {}},
        {"", FormaCoordinate::XYZ, {}, {}, {}},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.testo);
        const PuntiLetti letti = PuntiIncollati(U(caso.testo), caso.forma);
        EXPECT_EQ(letti.punti, caso.punti);
        EXPECT_EQ(letti.righeCorte, caso.corte);
        EXPECT_EQ(letti.righeNonNumeriche, caso.nonNumeriche);
    }
    // No limit of lines or fields.
    QString lungo;
    for (int i = 0; i < 1500; ++i)
        lungo += QStringLiteral("P%1;1;2;3;a;b;c;d;e;f;g;h;i\r\n").arg(i);
    EXPECT_EQ(PuntiIncollati(lungo, FormaCoordinate::IdXYZ).punti.size(), 1500u);
}

// A file decides its separator line by line and is read as Windows-1252.
TEST(PuntiNavig, CoordinateFile) {
    prova::CartellaProva cartella;
    cartella.scrivi(U("punti.csv"), QByteArrayLiteral("Pi\xE0\t1,5\t2\t3\r\nQ;4;5;6\r\nR\t7\r\n\r\n"
                                                      "S;8\t9;10;11\rT;1;2;3"));
    const PuntiLetti letti =
        PuntiDaFileCoordinate(cartella.file(U("punti.csv")), FormaCoordinate::IdXYZ);
    EXPECT_EQ(letti.punti, (std::vector<PuntoNuovo>{P("Pià", "1.5", "2", "3"),
                                                    P("Q", "4", "5", "6"), P("T", "1", "2", "3")}));
    // Line 5 holds a TAB: "S;8" and "9;10;11" are its only two fields.
    EXPECT_EQ(letti.righeCorte, (std::vector<int>{3, 5}));
    EXPECT_TRUE(letti.righeNonNumeriche.empty());

    try {
        PuntiDaFileCoordinate(cartella.file(U("manca.csv")), FormaCoordinate::XYZ);
        FAIL() << "a missing file is read";
    } catch (const Errore& errore) {
        EXPECT_EQ(errore.numero(), 53);
    }
}

TEST(PuntiNavig, OneMessageForTheLinesPassedOver) {
    EXPECT_EQ(MessaggioRigheScartate({}, U("dagli appunti")), QString());
    PuntiLetti letti;
    letti.righeCorte = {2, 5};
    letti.righeNonNumeriche = {1};
    EXPECT_EQ(MessaggioRigheScartate(letti, U("dal file c:\\p.txt")),
              U("Righe non importate dal file c:\\p.txt:\ncampi mancanti alle righe 2, 5\n"
                "coordinate non numeriche alla riga 1"));
    letti = {};
    for (int i = 1; i <= 25; ++i)
        letti.righeCorte.push_back(i);
    EXPECT_EQ(MessaggioRigheScartate(letti, U("dagli appunti")),
              U("Righe non importate dagli appunti:\ncampi mancanti alle righe 1, 2, 3, 4, 5, "
                "6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20 e altre 5"));
}

TEST(PuntiNavig, PopupItemsAndTheirEnabling) {
    const QStringList didascalie{U("Aggiungi riga"),
                                 U("Elimina riga"),
                                 U("-"),
                                 U("Copia"),
                                 U("Taglia"),
                                 U("Incolla"),
                                 U("-"),
                                 U("Incolla ID,X,Y,Z"),
                                 U("Incolla X,Y,Z"),
                                 U("-"),
                                 U("Importa ID,X,Y,Z"),
                                 U("Importa X,Y,Z"),
                                 U("Importa da DXF"),
                                 U("-"),
                                 U("Graficizza nuovi punti"),
                                 U("Calcola letture")};
    const auto spente = [](const ModelloGriglia& g, const QString& buffer) {
        QStringList voci;
        for (int i = 0; i < VociPopupNavig; ++i)
            if (!VocePopupNavigDi(i, g, buffer).abilitata)
                voci.append(VocePopupNavigDi(i, g, buffer).didascalia);
        return voci;
    };
    ModelloGriglia una;
    Riempi(una, {});
    ModelloGriglia due;
    Riempi(due, {"S1\tP1", "S1\tP2"});
    for (int i = 0; i < VociPopupNavig; ++i)
        EXPECT_EQ(VocePopupNavigDi(i, una, {}).didascalia, didascalie[i]);
    EXPECT_EQ(spente(una, {}), (QStringList{U("Elimina riga"), U("Taglia"), U("Incolla")}));
    EXPECT_EQ(spente(una, U("x")), (QStringList{U("Elimina riga"), U("Taglia")}));
    EXPECT_EQ(spente(due, {}), QStringList{U("Incolla")});
}

TEST(PuntiNavig, RowCommandsOverTheBuffer) {
    ModelloGriglia g;
    Riempi(g, {"S1\tP1\t1\t2\t3\t\t\t\t1.5", "S2\tP2\t4\t5\t6"});
    QString buffer;
    g.setRow(2);
    ASSERT_TRUE(EseguiVoceRigheNavig(VoceCopiaPunto, g, buffer));
    EXPECT_EQ(buffer, U("S2\tP2\t4\t5\t6\t\t\t\t"));
    g.setRow(1);
    EseguiVoceRigheNavig(VoceIncollaPunto, g, buffer); // above the current row
    EXPECT_EQ(Righe(g), (QStringList{U("|S2|P2|4|5|6||||"), U("|S1|P1|1|2|3||||1.5"),
                                     U("|S2|P2|4|5|6||||")}));
    EXPECT_EQ(g.Row(), 1);

    g.setRow(2);
    EseguiVoceRigheNavig(VoceEliminaPunto, g, buffer); // the removed row replaces the buffer
    EXPECT_EQ(buffer, U("S1\tP1\t1\t2\t3\t\t\t\t1.5"));
    EseguiVoceRigheNavig(VoceTagliaPunto, g, buffer);
    EXPECT_EQ(Righe(g), QStringList{U("|S2|P2|4|5|6||||")});
    EseguiVoceRigheNavig(VoceTagliaPunto, g, buffer); // the last row stays
    EXPECT_EQ(Righe(g), QStringList{U("|S2|P2|4|5|6||||")});

    EseguiVoceRigheNavig(VoceAggiungiPunto, g, buffer);
    NumeraRigheNavig(g);
    EXPECT_EQ(Righe(g), (QStringList{U("1|S2|P2|4|5|6||||"), U("2|||||||||")}));
    EXPECT_FALSE(EseguiVoceRigheNavig(VoceGraficizza, g, buffer));

    // The book grid's copy of two rows: each line a row.
    buffer = U("1\tS1\r\n2\tP1\t100\r\n");
    g.setRow(1);
    EseguiVoceRigheNavig(VoceIncollaPunto, g, buffer);
    EXPECT_EQ(Righe(g).mid(0, 2), (QStringList{U("|1|S1|||||||"), U("|2|P1|100||||||")}));
}

TEST(PuntiNavig, PointsAppendedAfterTheRows) {
    ModelloGriglia g;
    Riempi(g, {});
    NumeraRigheNavig(g);
    // The empty row of a new grid takes the first point.
    AggiungiPuntiNavig(g, {P("P1", "1", "2", "3"), P("", "4", "5", "")});
    EXPECT_EQ(Righe(g), (QStringList{U("||P1|1|2|3||||"), U("|||4|5|||||")}));
    AggiungiPuntiNavig(g, {P("P3", "7", "8", "9")});
    EXPECT_EQ(Righe(g).last(), U("||P3|7|8|9||||"));
    EXPECT_EQ(g.Rows(), 4);
}

TEST(PuntiNavig, PointsTextLeavesOutRowsWithoutCoordinates) {
    ModelloGriglia g;
    Riempi(g, {"S1\tP1\t1512345.5\t5034567.25\t12.5", "\t\t\t", "S1\tP2\t10\t20\t\t1\t2\t3\t1.6"});
    EXPECT_EQ(TestoLetture(g, 2.5),
              (QStringList{U("P1\t1512345.5\t5034567.25\t12.5\t2.5\t"), U("P2\t10\t20\t\t2.5\t")}));
}

TEST(PuntiNavig, StationListAndTheEditorsRow) {
    // Data row 1 holds the book's header record, whatever its type.
    const char* libro[][2] = {{"1", "H|1.5|"},  {"9", "|||"},          {"1", "S2|1.5|"},
                              {"2", "P1|1|2|"}, {"1", "S1|1.6|nota|"}, {"1", "S2|1.5|"}};
    ModelloGriglia lavori;
    lavori.setCols(2);
    lavori.setRows(7);
    lavori.setFixedRows(1);
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 2; ++c)
            lavori.setTextMatrix(r + 1, c, U(libro[r][c]));
    EXPECT_EQ(StazioniDelLibretto(lavori), (QStringList{U("S2"), U("S1"), U("S2")}));

    ModelloGriglia g;
    Riempi(g, {"S1\tP1\t1\t2\t3\t4\t5\t6\t7"});
    EXPECT_EQ(RigaPerEditor(g, 1), U("S1\tP1\t1\t2\t3\t4\t5\t6\t7\t"));
    RigaDaEditor(g, 1, U("\tP9\t1.5\t2\t\t\t\t\t1.6\t"));
    EXPECT_EQ(Righe(g), QStringList{U("||P9|1.5|2|||||1.6")});
}

} // namespace
} // namespace gravo
