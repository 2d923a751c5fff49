// The book grid's commands on its model: the click's reading-form buttons, the double click's
// editor, the popup's items and their copy, cut, paste and insert over the row buffer.
#include "pregeo/core/comandi_libretto.h"

#include "platform/modello_griglia/modello_griglia.h"

#include <gtest/gtest.h>

namespace gravo {
namespace {

QString U(const char* testo) {
    return QString::fromUtf8(testo);
}

// A book grid: header row "" / "Dettaglio", then one row per "T|fields" given.
void Riempi(ModelloGriglia& g, const std::vector<const char*>& righe) {
    g.setCols(2);
    g.setRows(static_cast<int>(righe.size()) + 1);
    g.setFixedRows(1);
    g.setFixedCols(1);
    g.setTextMatrix(0, 1, U("Dettaglio"));
    for (size_t i = 0; i < righe.size(); ++i) {
        const QString riga = U(righe[i]);
        g.setTextMatrix(static_cast<int>(i) + 1, 0, riga.left(1));
        g.setTextMatrix(static_cast<int>(i) + 1, 1, riga.mid(2));
    }
}

// The book rows as "T|fields", from row 1.
std::vector<QString> Righe(const ModelloGriglia& g) {
    std::vector<QString> righe;
    for (int r = 1; r < g.Rows(); ++r)
        righe.push_back(g.TextMatrix(r, 0) + U("|") + g.TextMatrix(r, 1));
    return righe;
}

std::vector<QString> Attese(const std::vector<const char*>& righe) {
    std::vector<QString> attese;
    for (const char* r : righe)
        attese.push_back(U(r));
    return attese;
}

// Rows 1 and 2 the header and the parameters, as every book starts.
const std::vector<const char*> Libro = {
    "0|||A123|0000|||||",
    "9||||||||",
    "1|S1|1.550|CHIODO|",
    "2|101|100.0000|45.678||",
    "2|102|100.0000|99.0000|45.678|x|",
    "2|103|1|2|3|1.6|y|",
    "7|2|101|102|V|",
    "8|P%1|1000.0|2000.0||",
};

TEST(ComandiLibretto, ClickSetsReadingFormButtons) {
    ModelloGriglia g;
    Riempi(g, Libro);
    const struct {
        int riga;
        PulsantiLettura pulsanti;
    } casi[] = {
        {4, PulsantiLettura::Due},          {5, PulsantiLettura::Tre},
        {6, PulsantiLettura::Quattro},      {3, PulsantiLettura::Disabilitati},
        {1, PulsantiLettura::Disabilitati},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.riga);
        g.setRow(caso.riga);
        EXPECT_EQ(ClicLibretto(g), caso.pulsanti);
    }
    g.setTextMatrix(4, 1, U("101|100.0000|"));
    g.setRow(4);
    EXPECT_EQ(ClicLibretto(g), PulsantiLettura::Invariati);
}

TEST(ComandiLibretto, DoubleClickChoosesTheEditorByType) {
    ModelloGriglia g;
    Riempi(g, {"0|x|", "9|x|", "1|S1||", "2|1|2|3|4|", "6|n|", "7|2|1|2|V|", "8|P%1|1.0|2.0||",
               "8|P*1|1.0|", "8|P1|1.0|2.0||", "", "5|x|"});
    const EditorRecord attesi[] = {
        EditorRecord::Intestazione, EditorRecord::Parametri, EditorRecord::Stazione,
        EditorRecord::Lettura,      EditorRecord::Nota,      EditorRecord::Nessuno,
        EditorRecord::Nessuno,      EditorRecord::Nessuno,   EditorRecord::Punto,
        EditorRecord::Nessuno,      EditorRecord::Nessuno,
    };
    for (int r = 1; r < g.Rows(); ++r) {
        SCOPED_TRACE(r);
        g.setRow(r);
        EXPECT_EQ(EditorDellaRiga(g), attesi[r - 1]);
    }
}

TEST(ComandiLibretto, PopupItemsCaptionsAndEnabling) {
    const QString vuoto;
    const QString pieno = U("6\tnota|");
    // One row from row 3 on: everything is enabled but the paste of an empty buffer.
    EXPECT_EQ(VocePopupDi(VoceElimina, {3, 3}, vuoto).didascalia, U("Elimina riga"));
    EXPECT_TRUE(VocePopupDi(VoceElimina, {3, 3}, vuoto).abilitata);
    EXPECT_FALSE(VocePopupDi(VoceIncolla, {3, 3}, vuoto).abilitata);
    EXPECT_TRUE(VocePopupDi(VoceIncolla, {3, 3}, pieno).abilitata);
    EXPECT_EQ(VocePopupDi(VoceElimina, {7, 4}, vuoto).didascalia, U("Elimina righe"));
    // The header and parameters rows are never removed, by "Elimina" or by "Taglia".
    for (const SelezioneRighe s :
         {SelezioneRighe{2, 2}, SelezioneRighe{5, 1}, SelezioneRighe{1, 4}}) {
        EXPECT_FALSE(VocePopupDi(VoceElimina, s, pieno).abilitata);
        EXPECT_FALSE(VocePopupDi(VoceTaglia, s, pieno).abilitata);
        EXPECT_TRUE(VocePopupDi(VoceCopia, s, pieno).abilitata);
    }
    EXPECT_EQ(VocePopupDi(VoceInserisci8, {1, 1}, vuoto).didascalia, U("Inserisci riga 8"));
    EXPECT_EQ(VocePopupDi(2, {1, 1}, vuoto).didascalia, U("-"));
}

TEST(ComandiLibretto, UpwardSelectionCopiedInOrderAndPastedAbove) {
    ModelloGriglia g;
    Riempi(g, Libro);
    QString buffer;
    MarcheAggiunte marche;
    // Started on row 7, dragged up to row 4.
    SelezioneRighe s{7, 4};
    EseguiVocePopup(VoceCopia, g, s, buffer, marche, {});
    EXPECT_EQ(buffer, U("2\t101|100.0000|45.678||\r\n2\t102|100.0000|99.0000|45.678|x|\r\n"
                        "2\t103|1|2|3|1.6|y|\r\n7\t2|101|102|V|\r\n"));
    g.setRow(2);
    SelezioneRighe qui{2, 2};
    EseguiVocePopup(VoceIncolla, g, qui, buffer, marche, {});
    EXPECT_EQ(Righe(g), Attese({"0|||A123|0000|||||", "2|101|100.0000|45.678||",
                                "2|102|100.0000|99.0000|45.678|x|", "2|103|1|2|3|1.6|y|",
                                "7|2|101|102|V|", "9||||||||", "1|S1|1.550|CHIODO|",
                                "2|101|100.0000|45.678||", "2|102|100.0000|99.0000|45.678|x|",
                                "2|103|1|2|3|1.6|y|", "7|2|101|102|V|", "8|P%1|1000.0|2000.0||"}));
}

TEST(ComandiLibretto, OneRowCopiedPastesAgainAndAgain) {
    ModelloGriglia g;
    Riempi(g, {"0|h|", "9|p|", "1|S1|", "6|nota|"});
    QString buffer;
    MarcheAggiunte marche;
    SelezioneRighe s{3, 3};
    EseguiVocePopup(VoceCopia, g, s, buffer, marche, {});
    EXPECT_EQ(buffer, U("1\tS1|")); // one row: no line end
    g.setRow(4);
    s = {4, 4};
    EseguiVocePopup(VoceIncolla, g, s, buffer, marche, {});
    EseguiVocePopup(VoceIncolla, g, s, buffer, marche, {});
    EXPECT_EQ(Righe(g), Attese({"0|h|", "9|p|", "1|S1|", "1|S1|", "1|S1|", "6|nota|"}));
    EXPECT_EQ(buffer, U("1\tS1|")); // the paste keeps the buffer
}

// Rows 3 to 5 (a station, then two records of `agg`) copied from the book opened from archived
// book `da` and pasted twice on row 3 of a book opened from `in`: marked again at each paste
// only back in a book of the same row; anywhere else, or from a book of unknown origin, the
// book's own. Marks taken with another buffer text (the points grid's) mark nothing.
TEST(ComandiLibretto, RowsOfAggKeepTheirMarkOnlyInABookOfTheirOwnRow) {
    const auto libro = [](ModelloGriglia& g) {
        Riempi(g, {"0|h|", "9|p|", "1|S1|", "8|PF01|", "8|PF02|"});
        g.setCols(3);
        g.setTextMatrix(4, 2, U("agg"));
        g.setTextMatrix(5, 2, U("agg"));
    };
    const auto origine = [](const ModelloGriglia& g) {
        return std::vector<QString>{g.TextMatrix(3, 2), g.TextMatrix(4, 2), g.TextMatrix(5, 2)};
    };
    const std::vector<QString> marcate{{}, U("agg"), U("agg")};
    const std::vector<QString> proprie(3);
    const struct {
        std::optional<qint64> da, in;
        std::vector<QString> attese;
    } casi[] = {
        {7, 7, marcate},
        {7, 8, proprie},
        {7, std::nullopt, proprie},
        {std::nullopt, std::nullopt, proprie},
    };
    for (std::size_t i = 0; i < std::size(casi); ++i) {
        SCOPED_TRACE(i);
        const auto& caso = casi[i];
        ModelloGriglia da;
        libro(da);
        QString buffer;
        MarcheAggiunte marche;
        SelezioneRighe s{3, 5};
        EseguiVocePopup(VoceCopia, da, s, buffer, marche, caso.da);
        ModelloGriglia in;
        libro(in);
        in.setRow(3);
        s = {3, 3};
        for (int volta = 0; volta < 2; ++volta) {
            EseguiVocePopup(VoceIncolla, in, s, buffer, marche, caso.in);
            EXPECT_EQ(origine(in), caso.attese);
        }
        EXPECT_EQ(in.Rows(), 12);
        EXPECT_EQ(marche.Incollate(U("8\tPF01|\t\t\t"), caso.da), std::vector<bool>{});
    }
}

TEST(ComandiLibretto, CutOfTheLastRowsLeavesTheNewLastRowCurrent) {
    ModelloGriglia g;
    Riempi(g, Libro);
    QString buffer;
    MarcheAggiunte marche;
    SelezioneRighe s{6, 8};
    EseguiVocePopup(VoceTaglia, g, s, buffer, marche, {});
    EXPECT_EQ(g.Rows(), 6);
    EXPECT_EQ(g.Row(), 5);
    EXPECT_EQ(s.corrente, 5);
    EXPECT_FALSE(s.Multipla());
    EXPECT_EQ(buffer, U("2\t103|1|2|3|1.6|y|\r\n7\t2|101|102|V|\r\n8\tP%1|1000.0|2000.0||\r\n"));

    // One row deleted: the current row index stays.
    s = {4, 4};
    g.setRow(4);
    EseguiVocePopup(VoceElimina, g, s, buffer, marche, {});
    EXPECT_EQ(g.Row(), 4);
    EXPECT_EQ(Righe(g), Attese({"0|||A123|0000|||||", "9||||||||", "1|S1|1.550|CHIODO|",
                                "2|102|100.0000|99.0000|45.678|x|"}));
    EXPECT_EQ(buffer, U("2\t101|100.0000|45.678||"));
}

TEST(ComandiLibretto, ProtectedRowsStayWhenTheCommandIsRefused) {
    ModelloGriglia g;
    Riempi(g, Libro);
    QString buffer = U("vecchio");
    MarcheAggiunte marche;
    SelezioneRighe s{5, 1};
    EseguiVocePopup(VoceTaglia, g, s, buffer, marche, {});
    EseguiVocePopup(VoceElimina, g, s, buffer, marche, {});
    EXPECT_EQ(Righe(g), Attese(Libro));
    EXPECT_EQ(buffer, U("vecchio"));
}

TEST(ComandiLibretto, RemovingEveryRowLeavesOneEmptyRow) {
    ModelloGriglia g;
    Riempi(g, {"6|a|", "6|b|", "6|c|"});
    SelezioneRighe s{3, 1};
    RimuoviRighe(g, s);
    EXPECT_EQ(g.Rows(), 2);
    EXPECT_EQ(Righe(g), Attese({"|"}));
    EXPECT_EQ(g.Row(), 1);
}

TEST(ComandiLibretto, InsertedRowsHaveTheirTypeAndNoFields) {
    ModelloGriglia g;
    Riempi(g, {"0|h|", "9|p|", "6|n|"});
    g.setRow(3);
    SelezioneRighe s{3, 3};
    QString buffer;
    MarcheAggiunte marche;
    for (const int voce : {VoceInserisci1, VoceInserisci2, VoceInserisci6, VoceInserisci8})
        EseguiVocePopup(voce, g, s, buffer, marche, {});
    EXPECT_EQ(Righe(g), Attese({"0|h|", "9|p|", "8|", "6|", "2|", "1|", "6|n|"}));
    EXPECT_EQ(EditorDellaRiga(g), EditorRecord::Punto); // the new point opens with empty fields
}

} // namespace
} // namespace gravo
