/*
 * Checks the small text helpers with tables of inputs and exact results. TogliSpazi, DividiStringa
 * and Scambia change their arguments in place, so those tests pass named variables and inspect
 * them afterwards. DividiStringa is also compared with a plain cut-and-search loop over generated
 * texts.
 */
#include "app/core/strumenti_testo.h"

#include "support/stampa_qt.h"

#include <gtest/gtest.h>

#include <random>

namespace gravo {
namespace {

TEST(TogliSpazi, SoloIlBlank) {
    // The tab stays: only the blank character is removed, not white space in general.
    QString testo = " 1 234\t5 ";
    TogliSpazi(testo);
    EXPECT_EQ(testo, "1234\t5");
}

TEST(PulisciTesto, SoloAsciiStampabile) {
    // Each character outside blank to "~" becomes one blank, so "\r\n" leaves two. The emoji takes
    // two UTF-16 units yet must leave a single blank.
    struct Caso {
        QString valore;
        QString atteso;
    } casi[] = {
        {"Via Roma 12/A ~", "Via Roma 12/A ~"},
        {"a\tb\r\nc", "a b  c"},
        {QString::fromUtf8("Città più"), "Citt  pi "},
        {QString::fromUtf8("€5 °C"), " 5  C"},
        {QString::fromUtf8("x\U0001F600y"), "x y"}, // one character, one blank
        {QString(QChar(127)) + "z", " z"},
        {"", ""},
    };
    for (const Caso& c : casi) {
        EXPECT_EQ(PulisciTesto(c.valore), c.atteso) << c.valore.toStdString();
    }
}

TEST(DividiStringa, PezziConteggioEUltimoPezzo) {
    struct Caso {
        const char* testo;
        const char* separatore;
        QStringList pezzi;
    } casi[] = {
        {"a|b||c", "|", {"a", "b", "", "c"}},
        {"", "|", {""}},
        {"abc", "|", {"abc"}},
        {"a|", "|", {"a", ""}},
        {"|", "|", {"", ""}},
        {"1, 2, 3", ", ", {"1", "2", "3"}},
        {"x<>y<><>z", "<>", {"x", "y", "", "z"}},
        {"aXa", "x", {"aXa"}}, // compared exactly
    };
    for (const Caso& c : casi) {
        QString testo = c.testo;
        // Starts with an old entry to prove that the list is replaced, not appended to.
        QStringList pezzi{"vecchio"};
        // The result is the index of the last piece, not the count: "a|b||c" has four pieces and
        // returns 3, and an empty text has one piece and returns 0.
        EXPECT_EQ(DividiStringa(testo, c.separatore, pezzi), c.pezzi.size() - 1) << c.testo;
        EXPECT_EQ(pezzi, c.pezzi) << c.testo;
        // The text passed in is itself cut down to the last piece, so a caller who still needs the
        // whole text must keep a copy.
        EXPECT_EQ(testo, c.pezzi.last()) << c.testo;
    }
}

// The scan by index must cut exactly where repeatedly cutting the rest of the text would.
TEST(DividiStringa, ComeIlTaglioRipetuto) {
    // The fixed seed repeats the same texts on each run, so a failure can be reproduced.
    std::mt19937 generatore(7);
    std::uniform_int_distribution<int> carattere(0, 2);
    for (int prova = 0; prova < 2000; ++prova) {
        QString testo;
        // Lengths run from 0 to 24. As 25 is odd, each length meets both separators chosen by
        // parity below.
        for (int n = prova % 25; n > 0; --n) {
            testo += QChar(u"ab;"[carattere(generatore)]);
        }
        const QString separatore = prova % 2 ? ";" : ";a";
        QStringList attesi;
        QString resto = testo;
        for (qsizetype p = resto.indexOf(separatore); p >= 0; p = resto.indexOf(separatore)) {
            attesi.append(resto.left(p));
            resto = resto.mid(p + separatore.size());
        }
        // The rest is added even when empty, so a text ending in the separator yields a final
        // empty piece.
        attesi.append(resto);

        QStringList pezzi;
        DividiStringa(testo, separatore, pezzi);
        ASSERT_EQ(pezzi, attesi) << testo.toStdString();
    }
}

// Twenty lines named, the others counted; an entry keeps what follows its number.
TEST(ElencoRighe, VentiRigheNominateLeAltreContate) {
    std::vector<int> righe{3};
    EXPECT_EQ(ElencoRighe(righe), "alla riga 3");
    righe = {2, 5};
    EXPECT_EQ(ElencoRighe(righe), "alle righe 2, 5");
    righe.clear();
    // Walks over the limit: 20 lines are all named, the 21st is counted in the singular, and from
    // the 22nd on the plural gives a number.
    for (int riga = 1; riga <= 20; ++riga)
        righe.push_back(riga);
    const QString venti = "alle righe 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, "
                          "18, 19, 20";
    EXPECT_EQ(ElencoRighe(righe), venti);
    righe.push_back(21);
    EXPECT_EQ(ElencoRighe(righe), venti + " e un'altra");
    righe.push_back(22);
    EXPECT_EQ(ElencoRighe(righe), venti + " e altre 2");
    EXPECT_EQ(ElencoRighe(QStringList{"4 (nota)"}), "alla riga 4 (nota)");
}

TEST(Scambia, QualsiasiTipo) {
    QString a = "primo", b = "secondo";
    Scambia(a, b);
    EXPECT_EQ(a, "secondo");
    EXPECT_EQ(b, "primo");
    double x = 1.5, y = -2;
    Scambia(x, y);
    EXPECT_EQ(x, -2);
    EXPECT_EQ(y, 1.5);
}

} // namespace
} // namespace gravo
