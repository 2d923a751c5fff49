// Paragraphs on a font of fixed advance: one column is one character (100 twips), a row 200.
#include "print/core/lavoro_stampa.h"
#include "print/core/paragrafo.h"
#include "superficie_finta.h"
#include "support/stampa_qt.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace gravo {
namespace {

using prova::SuperficieFinta;

// Checks how StampaParagrafo breaks a text into rows, justifies it and hands back what does not
// fit. The fixture passes its own riga and resto, which the call updates: riga moves to the row
// after the last one used, and resto keeps the text still to print. The function linee then turns
// the printer's calls back into positions, rows and texts. Since riga is not reset between calls
// in one test, a second paragraph continues below the first unless the test sets it again.
struct Linea {
    double x;
    double riga;
    QString testo;
    bool operator==(const Linea&) const = default;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of Linea; it makes
// failed comparisons readable.
void PrintTo(const Linea& l, std::ostream* os) {
    *os << "{" << l.x << ", riga " << l.riga << ", \"" << l.testo.toStdString() << "\"}";
}

class ParagrafoTest : public ::testing::Test {
protected:
    ParagrafoTest() {
        lavoro.AltezzaRiga = 200;
        lavoro.LarghezzaColonna = 100;
    }

    // Paragraph at column 10, rows from `riga` to `ultima`.
    void stampa(QString testo, float larghezza, std::int16_t allineamento, float ultima = 30) {
        // The text is taken by value, so a test can pass resto itself to continue a paragraph.
        resto = testo;
        StampaParagrafo(lavoro, 10, larghezza, riga, ultima, resto, allineamento);
    }

    std::vector<Linea> linee() const {
        // The pattern skips the font and colour and reads only position and text. The dot also
        // matches line breaks, so a break left in a drawn text would show up in the comparison.
        static const QRegularExpression forma(
            QStringLiteral("@([-0-9.e]+),([-0-9.e]+) \\[(.*)\\]$"),
            QRegularExpression::DotMatchesEverythingOption);
        std::vector<Linea> l;
        for (const QString& chiamata : stampante.chiamate) {
            const QRegularExpressionMatch m = forma.match(chiamata);
            EXPECT_TRUE(m.hasMatch()) << chiamata.toStdString();
            l.push_back({m.captured(1).toDouble(), m.captured(2).toDouble() / 200, m.captured(3)});
        }
        return l;
    }

    SuperficieFinta stampante;
    LavoroStampa lavoro{stampante, SeparatoriDecimali{u',', u'.'}};
    float riga = 7;
    QString resto;
};

TEST_F(ParagrafoTest, UnaRigaCheStaEASinistraConOgniAllineamento) {
    for (std::int16_t allineamento = 0; allineamento <= 3; ++allineamento) {
        stampante.chiamate.clear();
        riga = 7;
        stampa("tre parole corte", 20, allineamento);
        EXPECT_EQ(linee(), (std::vector<Linea>{{1000, 7, "tre parole corte "}})) << allineamento;
        EXPECT_EQ(riga, 8);
        EXPECT_EQ(resto, "");
    }
}

TEST_F(ParagrafoTest, GiustificatoFinisceSulBordoDestro) {
    // The last word of a full row is drawn apart, flush right: 1000 + 2000 - 300 = 2700. The words
    // before it are 12 characters long with their spaces and must fill 17, so five spaces are
    // added in turn from the left: two, two and one. The final row is not stretched.
    stampa("aaa bbb ccc ddd eeeeee aa bb cc dd ee ff gg hh", 20, 3);
    EXPECT_EQ(linee(), (std::vector<Linea>{
                           {1000, 7, "aaa   bbb   ccc  "},
                           {2700, 7, "ddd"},
                           {1000, 8, "eeeeee  aa  bb cc "},
                           {2800, 8, "dd"},
                           {1000, 9, "ee ff gg hh "},
                       }));
    EXPECT_EQ(riga, 10);
}

TEST_F(ParagrafoTest, OltreLUltimaRigaRestituisceIlResto) {
    stampa("aaa bbb ccc ddd eee fff\r\nSECONDO", 8, 0, 8);
    EXPECT_EQ(linee(), (std::vector<Linea>{{1000, 7, "aaa bbb "}, {1000, 8, "ccc ddd "}}));
    EXPECT_EQ(riga, 9);
    // The remainder keeps its line break, so the second call below still starts "SECONDO" on a row
    // of its own.
    EXPECT_EQ(resto, "eee fff \r\nSECONDO");

    stampante.chiamate.clear();
    riga = 7;
    stampa(resto, 8, 0, 30);
    EXPECT_EQ(linee(), (std::vector<Linea>{{1000, 7, "eee fff "}, {1000, 8, "SECONDO "}}));
    EXPECT_EQ(resto, "");
}

TEST_F(ParagrafoTest, PezzoCheFinisceSullUltimaRigaNonLasciaPezziVuoti) {
    stampa("aaa\r\nbbb", 20, 0, 7);
    EXPECT_EQ(linee(), (std::vector<Linea>{{1000, 7, "aaa "}}));
    EXPECT_EQ(riga, 8);
    // The break after "aaa" is consumed with it; if it stayed in resto, the next page would start
    // with an empty row.
    EXPECT_EQ(resto, "bbb");
}

TEST_F(ParagrafoTest, RigheVuote) {
    stampa("\r\n\r\n\r\n", 20, 3);
    // Three breaks make three rows, not four: nothing is added after the last one.
    EXPECT_EQ(linee(), (std::vector<Linea>{{1000, 7, " "}, {1000, 8, " "}, {1000, 9, " "}}));
    EXPECT_EQ(riga, 10);
    stampante.chiamate.clear();
    stampa("fine\r\n", 20, 3);
    EXPECT_EQ(linee(), (std::vector<Linea>{{1000, 10, "fine "}}));
}

TEST_F(ParagrafoTest, ParolaPiuLargaDelParagrafoDaSolaETagliata) {
    stampa("a " + QString(25, 'x') + " b", 10, 3);
    // "a" is alone on its row, so justifying draws an empty text on the left and the word at 1900,
    // flush right. The long word is cut to 10 characters and the other 15 are not carried to the
    // next row.
    EXPECT_EQ(linee(), (std::vector<Linea>{
                           {1000, 7, ""},
                           {1900, 7, "a"},
                           {1000, 8, QString(10, 'x')},
                           {1000, 9, "b "},
                       }));
    EXPECT_EQ(resto, "");
}

TEST_F(ParagrafoTest, SpazioDiLarghezzaNullaNonAllargaMaFinisce) {
    // Spaces without width cannot fill the gap, so stretching has to stop instead of adding them
    // forever. The last word still goes to the right edge: 1000 + 1200 - 500 = 1700.
    stampante.avanzamentoSpazio = 0;
    stampa("aaaaa bbbbb ccccc ddddd", 12, 3);
    EXPECT_EQ(linee(), (std::vector<Linea>{
                           {1000, 7, "aaaaa "},
                           {1700, 7, "bbbbb"},
                           {1000, 8, "ccccc ddddd "},
                       }));
}

TEST_F(ParagrafoTest, AllineamentoSconosciutoAvanzaSenzaDisegnare) {
    // Two rows of eight characters are still counted, so riga goes from 7 to 9 although nothing is
    // drawn.
    stampa("aaa bbb ccc ddd", 8, 7);
    EXPECT_TRUE(stampante.chiamate.isEmpty());
    EXPECT_EQ(riga, 9);
}

} // namespace
} // namespace gravo
