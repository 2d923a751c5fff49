#include "app/core/formatta_riga.h"

#include "platform/interazione/interazione_scritta.h"

#include "support/stampa_qt.h"

#include <gtest/gtest.h>

namespace gravo {
namespace {

// Keeps padding countable in the expected lines: "12.346" takes 6 of the 9 places of "####0.000",
// hence Blank(3) before it.
QString Blank(int n) {
    return QString(n, u' ');
}

// One picture, its values in field order parted by TABs, and the line they must give. Blanks at
// the end of the picture are not in the expected line: "Totale:   " gives "Totale:".
struct CasoRiga {
    QString figura;
    QString valori;
    QString attesa;
    // Zero-based positions of the numbers that lost leading digits or their sign. "-123" in the
    // "#0" of "##0 #0 ##0" leaves "23" and lists 1; decimals rounded away are not listed.
    QList<int> tagliati;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it must stay
// in the namespace of CasoRiga.
void PrintTo(const CasoRiga& c, std::ostream* os) {
    // A copy, because replace() works in place and the parameter is const; TABs are written as \t
    // to show where one value ends.
    QString valori = c.valori;
    *os << '"' << c.figura.toStdString() << "\" <- \""
        << valori.replace(u'\t', QStringLiteral("\\t")).toStdString() << '"';
}

class RigheEsempio : public ::testing::TestWithParam<CasoRiga> {};

TEST_P(RigheEsempio, RigaAttesa) {
    const CasoRiga& c = GetParam();
    const EsitoRiga esito = FormattaRiga(c.figura, c.valori);
    // The description is read only when the assertion fails, that is when there is an error to
    // describe.
    ASSERT_TRUE(esito.riuscita()) << esito.errore->descrizione().toStdString();
    EXPECT_EQ(esito.riga, c.attesa);
    EXPECT_EQ(esito.numeriTagliati, c.tagliati);
}

// The listing lines that the reports and exports are made of.
INSTANTIATE_TEST_SUITE_P(
    Listati, RigheEsempio,
    ::testing::Values(CasoRiga{"####0.000", "12.3456", Blank(3) + "12.346", {}},
                      CasoRiga{"####0.000", "12,3456", Blank(3) + "12.346", {}},
                      CasoRiga{"####0.000", "-0.5", Blank(3) + "-0.500", {}},
                      CasoRiga{"####0.000", "", Blank(4) + "0.000", {}},
                      CasoRiga{"#0.000", "-12.5", "12.500", {0}},
                      CasoRiga{"Pag. n. ##", "3", "Pag. n." + Blank(2) + "3", {}},
                      CasoRiga{" P.F. apert. \\" + Blank(16) + "\\ X=#####0.0000  Y=#####0.0000   ",
                               "PF01/0012\t1234.5\t-25.1",
                               " P.F. apert. " + QString("PF01/0012").leftJustified(18) + " X=" +
                                   Blank(2) + "1234.5000" + Blank(2) + "Y=" + Blank(3) + "-25.1000",
                               {}},
                      CasoRiga{"  #0  ###0.0000 #####0.00",
                               "7\t12.34567\t3.14159",
                               Blank(3) + "7" + Blank(4) + "12.3457" + Blank(6) + "3.14",
                               {}},
                      CasoRiga{"COORD.GEOGRAFICHE SIST.NAZIONALE : LAT.= ###°##'##.###'' "
                               "LONG.= ###°##'##.###''",
                               "45\t7\t12.3456\t11\t30\t5.5",
                               "COORD.GEOGRAFICHE SIST.NAZIONALE : LAT.=  45° 7'12.346'' "
                               "LONG.=  11°30'   5.5''",
                               {}},
                      CasoRiga{
                          "\\" + Blank(14) + "\\", "STAZIONE-MOLTO-LUNGA", "STAZIONE-MOLTO-L", {}},
                      CasoRiga{" ########.###### ########.###### ",
                               "1000\t0.25",
                               Blank(11) + "1000." + Blank(13) + ".25",
                               {}},
                      CasoRiga{"######0.000000", "-1234.56789", Blank(2) + "-1234.567890", {}}));

// What the pictures of the program rely on at the edges of the rules.
INSTANTIATE_TEST_SUITE_P(
    Margini, RigheEsempio,
    ::testing::Values(
        CasoRiga{"", "1\t2", "", {}}, CasoRiga{"Totale:   ", "5", "Totale:", {}},
        CasoRiga{"####0.000", "abc", Blank(4) + "0.000", {}},
        CasoRiga{"X=0.000", "1.234,5", "X=1.234", {}}, // no thousands separators
        CasoRiga{"Nome: \\    \\ fine", "", "Nome:" + Blank(8) + "fine", {}},
        CasoRiga{"Nome: \\    \\", "", "Nome:", {}}, CasoRiga{"!.!.", "Alfa\tBeta", "A.B.", {}},
        CasoRiga{"!.!.", "Alfa", "A. .", {}},
        // The character right after a field is a literal, even "#".
        CasoRiga{"\\  \\#0.0", "AB\t3.14", "AB  #3.1", {}},
        // "!" has no such following character: a run may start right after it.
        CasoRiga{"!#0", "X\t5", "X 5", {}},
        // An unclosed text field takes the rest of the picture and the appended blank.
        CasoRiga{"X=\\    ", "ABCDEFGH", "X=ABCDEF", {}},
        // "." or "-" not after a digit placeholder is a literal.
        CasoRiga{"-.## m", "0.5", "-. 1 m", {}},
        CasoRiga{"####0.000", "1234567.8", "34567.800", {0}},
        CasoRiga{"##0 #0 ##0", "5\t-123\t7", "  5 23   7", {1}},
        CasoRiga{"#####0.00", "1e3", "  1000.00", {}},
        CasoRiga{"0.000", "  -0.0001", "0.000", {}}));

// Joins `volte` copies of a piece, with no separator after the last; "%1" becomes the index, so
// ("%1", 3, "\t") gives 0, 1 and 2 parted by TABs.
QString Ripeti(const QString& pezzo, int volte, const QString& separatore) {
    QStringList pezzi;
    for (int i = 0; i < volte; ++i) {
        // arg() on a text without a place marker makes Qt print a warning, so fixed pieces such as
        // "#0" skip it.
        pezzi.append(pezzo.contains(u'%') ? pezzo.arg(i) : pezzo);
    }
    return pezzi.join(separatore);
}

// Thirty is the last count accepted, for values and for fields alike.
TEST(FormattaRiga, TrentaValoriETrentaCampi) {
    const QString figura = Ripeti("#0", 30, " ");
    const EsitoRiga esito = FormattaRiga(figura, Ripeti("%1", 30, "\t"));
    ASSERT_TRUE(esito.riuscita());
    EXPECT_EQ(esito.riga, " 0  1  2  3  4  5  6  7  8  9 10 11 12 13 14 15 16 17 18 19 20 21 "
                          "22 23 24 25 26 27 28 29");
    // A trailing TAB is one more, empty, value.
    EXPECT_TRUE(FormattaRiga(figura, Ripeti("%1", 29, "\t") + "\t").riuscita());
}

// Values and fields are counted apart: 31 values fail with a single field, and 31 fields fail even
// when one value or none is given.
TEST(FormattaRiga, IlTrentunesimoFallisce) {
    struct Caso {
        const char* nome;
        QString figura;
        QString valori;
    } casi[] = {
        {"31 valori, un campo", "##", Ripeti("%1", 31, "\t")},
        {"30 valori e un TAB finale", "##", Ripeti("%1", 30, "\t") + "\t"},
        {"31 campi numerici", Ripeti("##", 31, " "), Ripeti("%1", 30, "\t")},
        {"31 campi !", Ripeti("!", 31, ""), "a"},
        {"31 campi di testo", Ripeti("\\ \\", 31, " "), ""},
    };
    for (const Caso& c : casi) {
        const EsitoRiga esito = FormattaRiga(c.figura, c.valori);
        // Stops the test here on a success, before the lines below dereference `errore`.
        ASSERT_FALSE(esito.riuscita()) << c.nome;
        EXPECT_EQ(esito.errore->numero(), 9) << c.nome;
        EXPECT_EQ(esito.errore->descrizione(), "Subscript out of range") << c.nome;
        EXPECT_EQ(esito.riga, "") << c.nome;
    }
}

TEST(FormattaRiga, NumeroFuoriScala) {
    // 1e400 is beyond the range of a double (about 1.8e308). The literal "Lato " comes before the
    // field, yet no partial line is returned.
    const EsitoRiga esito = FormattaRiga("Lato ####0.000", "1e400");
    ASSERT_FALSE(esito.riuscita());
    EXPECT_EQ(esito.errore->numero(), 6);
    EXPECT_EQ(esito.riga, "");
}

// This overload returns the text alone, so the caller sees a failure only as an empty line, after
// the user has been told.
TEST(FormattaRiga, ConInterazioneMostraLErroreEDaRigaVuota) {
    InterazioneScritta ui;
    // Queued before the call, which shows the box while it runs.
    ui.attendiMessaggio("The following Error occurred:\r\n\r\nSubscript out of range\r\nNumber: 9");
    EXPECT_EQ(FormattaRiga("##", Ripeti("%1", 31, "\t"), ui), "");
    EXPECT_TRUE(ui.errori().isEmpty()) << ui.errori().join('\n').toStdString();
    EXPECT_EQ(ui.contaBeep(), 1);

    // A line that only cuts a number is still a line: no box.
    InterazioneScritta silenziosa;
    // The minus sign is lost as in the table above, but the cut positions do not reach this
    // caller.
    EXPECT_EQ(FormattaRiga("#0.000", "-12.5", silenziosa), "12.500");
    EXPECT_TRUE(silenziosa.errori().isEmpty());
    EXPECT_EQ(silenziosa.contaBeep(), 0);
}

} // namespace
} // namespace gravo
