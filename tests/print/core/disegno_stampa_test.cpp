// The primitives drawn on a page: positions on the grid, shortening, alignment, numbers, boxes
// and line widths on the printer and on the preview, and the font a page header leaves.
#include "print/core/controllo_stampa.h"
#include "print/core/lavoro_stampa.h"
#include "print/core/primitive_stampa.h"
#include "superficie_finta.h"
#include "support/stampa_qt.h"

#include <functional>
#include <gtest/gtest.h>

namespace gravo {
namespace {

using prova::SuperficieFinta;

// Checks what the primitives send to the output for given rows and columns. Disegno holds a job
// bound to a fake printer; disegna empties the list of calls, runs an action and returns what the
// action drew, so a test may call it repeatedly. A position is the row or column multiplied by the
// job's row height or column width, and text width is then subtracted for right and centred
// alignment. Font and colours stay in the job between calls to disegna on the same object.
const SeparatoriDecimali Virgola{u',', u'.'};

// A job drawing directly on a fake printer: 10 points, 100 twips a character.
struct Disegno {
    Disegno() {
        lavoro.AltezzaRiga = 240;
        lavoro.LarghezzaColonna = 144;
    }
    QStringList disegna(const std::function<void(LavoroStampa&)>& azione) {
        stampante.chiamate.clear();
        azione(lavoro);
        return stampante.chiamate;
    }
    SuperficieFinta stampante;
    // Declared after stampante because members are built in order of declaration and the job is
    // built on the printer.
    LavoroStampa lavoro{stampante, Virgola};
};

TEST(PrimitiveStampa, TestiAllineatiEAccorciati) {
    struct Caso {
        // The expected positions follow from 100 twips a character. Centred on column 10: 1440
        // minus half of 1000 is 940. Right aligned: 1440 - 300 = 1140, and with 50 per cent the
        // column counts half, 720 - 300 = 420.
        const char* nome;
        std::function<void(LavoroStampa&)> azione;
        const char* atteso;
    } casi[] = {
        {"centrato su 10 colonne di 144: inizia a 940",
         [](LavoroStampa& l) { StampaTestoCentro(l, 1, 10, 0, "0123456789"); },
         "@940,240 [0123456789]"},
        {"a destra con percentuale 0: finisce sulla colonna",
         [](LavoroStampa& l) { StampaTestoDestra(l, 2, 10, 0, "abc"); }, "@1140,480 [abc]"},
        {"a destra con percentuale 50: finisce a metà della x della colonna",
         [](LavoroStampa& l) { StampaTestoDestra(l, 2, 10, 50, "abc"); }, "@420,480 [abc]"},
        {"larghezza 0: intero",
         [](LavoroStampa& l) { StampaTestoSinistra(l, 0.5f, 1, 0, "abcdefghij"); },
         "@144,120 [abcdefghij]"},
        {"4 colonne di 144: accorciato a 5 caratteri",
         [](LavoroStampa& l) { StampaTestoSinistra(l, 1, 1, 4, "abcdefghij"); },
         "@144,240 [abcde]"},
        {"largo esattamente il limite: intero",
         [](LavoroStampa& l) {
             // With 150 twips a column the limit is 4 x 150 = 600, exactly six characters, so this
             // checks that a text equal to the limit is not shortened. With 144 the limit would be
             // 576.
             l.LarghezzaColonna = 150;
             StampaTestoSinistra(l, 1, 1, 4, "abcdef");
         },
         "@150,240 [abcdef]"},
        {"larghezza negativa: testo vuoto",
         [](LavoroStampa& l) { StampaTestoSinistra(l, 1, 1, -2, "abc"); }, "@144,240 []"},
        {"centrato e accorciato",
         [](LavoroStampa& l) { StampaTestoCentro(l, 1, 10, 2, "abcdefgh"); }, "@1340,240 [ab]"},
    };
    for (const Caso& c : casi) {
        Disegno d;
        const QStringList chiamate = d.disegna(c.azione);
        ASSERT_EQ(chiamate.size(), 1) << c.nome;
        // Only the position and text are compared; the font and colour at the start of the call do
        // not matter here.
        EXPECT_TRUE(chiamate[0].endsWith(QString::fromUtf8(c.atteso)))
            << c.nome << ": " << chiamate[0].toStdString();
    }
}

// The decimal separator is printed as a point even when it is read as a comma. A full group of
// three digits gets a space before it even at the start, so "123" becomes " 123" and "-123"
// becomes "- 123". Zero, blanks and text that is not a number draw nothing.
TEST(PrimitiveStampa, NumeriRaggruppatiATreCifre) {
    struct Caso {
        const char* numero;
        const char* stampato; // nullptr: nothing drawn
    } casi[] = {
        {"1234567,891", "1 234 567.891"},
        {"1234,5", "1 234.5"},
        {"123", " 123"},
        {"-123", "- 123"},
        {"12.30", "12.30"},
        {"0", nullptr},
        {"0,00", nullptr},
        {"", nullptr},
        {"   ", nullptr},
        {"abc", nullptr},
    };
    for (const Caso& c : casi) {
        Disegno d;
        const QStringList chiamate =
            d.disegna([&](LavoroStampa& l) { StampaNumero(l, 1, 20, c.numero); });
        if (!c.stampato) {
            EXPECT_TRUE(chiamate.isEmpty()) << c.numero;
            continue;
        }
        const QString stampato = QString::fromLatin1(c.stampato);
        ASSERT_EQ(chiamate.size(), 1) << c.numero;
        // The number ends on column 20, and its leading space counts in the width: " 123" is 400
        // twips wide and starts at 2880 - 400 = 2480.
        const double x = 20 * 144 - d.stampante.larghezzaTesto(Carattere{}, stampato);
        EXPECT_TRUE(chiamate[0].endsWith(QStringLiteral("@%1,240 [%2]").arg(x).arg(stampato)))
            << chiamate[0].toStdString();
    }
}

TEST(PrimitiveStampa, RiquadriLineeESpessori) {
    Disegno d;
    // The last argument 1 adds a shadow of two lines below and to the right, moved out by a tenth
    // of a row and of a column: 720 + 24 = 744 and 576 + 14.4 = 590.4. With 2 the box is drawn
    // alone.
    EXPECT_EQ(d.disegna([](LavoroStampa& l) { StampaRiquadro(l, 1, 2, 3, 4, 3, 1); }),
              (QStringList{"riquadro 288,240-576,720 spessore 3 colore 0",
                           "linea 338.4,744-590.4,744 spessore 6 colore 0",
                           "linea 590.4,300-590.4,744 spessore 6 colore 0"}));
    EXPECT_EQ(d.disegna([](LavoroStampa& l) { StampaRiquadro(l, 1, 2, 3, 4, 3, 2); }),
              (QStringList{"riquadro 288,240-576,720 spessore 3 colore 0"}));
    EXPECT_EQ(d.disegna([](LavoroStampa& l) {
        ImpostaColori(l, 0, 255);
        // Halves go to the even number: 2.5 becomes 2 here and 3.5 becomes 4 below.
        StampaLineaOrizzontale(l, 1, 0, 10, 2.5f);
        StampaLineaVerticale(l, 1, 0, 10, 3.5f);
    }),
              (QStringList{"linea 0,240-1440,240 spessore 2 colore 255",
                           "linea 144,0-144,2400 spessore 4 colore 255"}));
}

// On the preview the width is multiplied by the zoom and rounded, with a minimum of 1 so that a
// line stays visible: 0.5 x 3 = 1.5 gives 2, while 0.1 x 0 still gives 1.
TEST(PrimitiveStampa, SpessoriSullAnteprimaInScala) {
    struct Caso {
        double fattore;
        float spessore;
        int punti;
    } casi[] = {{0.25, 3, 1}, {0.25, 1, 1}, {0.5, 3, 2}, {2, 3, 6}, {0.1, 0, 1}};
    for (const Caso& c : casi) {
        Disegno d;
        SuperficieFinta anteprima;
        d.lavoro.impostaAnteprima(&anteprima);
        d.lavoro.FattoreZoom = c.fattore;
        StampaLineaOrizzontale(d.lavoro, 1, 0, 1, c.spessore);
        ASSERT_EQ(anteprima.chiamate.size(), 1);
        // The space after the number is part of the match; without it "spessore 1" would also
        // accept 10 or more.
        EXPECT_TRUE(anteprima.chiamate[0].contains(QStringLiteral("spessore %1 ").arg(c.punti)))
            << c.fattore << " " << c.spessore << ": " << anteprima.chiamate[0].toStdString();
        EXPECT_TRUE(d.stampante.chiamate.isEmpty());
    }
}

TEST(PrimitiveStampa, TestoInStileProprioPoiIlCarattereDiPrima) {
    Disegno d;
    EXPECT_EQ(d.disegna([](LavoroStampa& l) {
        // Underlining is in force before the styled texts. It must be absent from those whose
        // flags do not ask for it and present again in the last text, which shows that the earlier
        // font was restored.
        ImpostaSottolineato(l, -1);
        // Alignment 1 ends the text on the column: six characters of 140 twips at 14 points give
        // 2880 - 840 = 2040. Below, 0 starts on the column and 2 centres on it.
        StampaTestoStile(l, 1, 20, 0, 14, 1, "100", "Foglio");
        StampaTestoStile(l, 2, 20, 0, 8, 0, "", "semplice");
        StampaTestoStile(l, 3, 20, 0, 10, 2, "011", "ab");
        StampaTestoSinistra(l, 4, 20, 0, "dopo");
    }),
              (QStringList{"testo Arial 14G colore 0 @2040,240 [Foglio]",
                           "testo Arial 8 colore 0 @2880,480 [semplice]",
                           "testo Arial 10CS colore 0 @2780,720 [ab]",
                           "testo Arial 10S colore 0 @2880,960 [dopo]"}));
}

TEST(PrimitiveStampa, IntestazioneSenzaCarattereLasciaQuelloInUso) {
    Disegno d;
    ImpostaCarattere(d.lavoro, "Courier New");
    ImpostaDimensione(d.lavoro, 8);
    // A blank font name with size 0 leaves the name and size in use. The other fields still apply:
    // the row height and column width reach the job, and -1 turns bold on.
    d.lavoro.disegnoStampante().intestazionePagina({180, 84, "  ", 0, -1, 0, 0});
    EXPECT_EQ(d.lavoro.AltezzaRiga, 180);
    EXPECT_EQ(d.lavoro.LarghezzaColonna, 84);
    const Carattere atteso{"Courier New", 8, true, false, false};
    EXPECT_EQ(d.lavoro.disegnoStampante().carattere(), atteso);
}

} // namespace
} // namespace gravo
