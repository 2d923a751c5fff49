// The readings store: station rows, reading rows, repeats, cuts and the reduction of mode "R".
#include "transfer/core/archivio_letture.h"

#include "app/core/stato_programma.h"
#include "platform/errore.h"
#include "tabella_punti_memoria.h"
#include "transfer/core/errori_importazione.h"

#include <gtest/gtest.h>

namespace gravo {
namespace {

using prova::TabellaPuntiMemoria;

// Builds a reading whose point and station names are passed on exactly as given, so trimming,
// upper case and cutting are left to the store under test. Tests that change one field rely on the
// other fixed values, such as azimuth 50.
LetturaStrumento Punto(const QString& stazione, const QString& punto) {
    LetturaStrumento lettura;
    lettura.stazione = stazione;
    lettura.punto = punto;
    lettura.altezzaPrisma = QStringLiteral("1.30");
    lettura.distanza = QStringLiteral("100");
    lettura.zenit = QStringLiteral("10");
    lettura.azimut = QStringLiteral("50");
    return lettura;
}

// Default rules: repeats are kept, an empty point becomes "0" and a description is cut at 40
// characters, as the tests below show.
const RegoleLettore Conservate{};
const RegoleLettore Sostituite{Ripetizioni::Sostituite};

// The table is declared before the store because members are built in that order and the store is
// constructed on it. Mode "I" keeps distance and zenith as read, without reduction.
struct ArchivioProva : ::testing::Test {
    TabellaPuntiMemoria tabella;
    ArchivioLetture archivio{tabella, QStringLiteral("I"), PiGrecoProgramma};
};

TEST_F(ArchivioProva, StationRowAgainReplacesOnlyTheInstrumentHeight) {
    // The name is trimmed and put in upper case and the decimal comma becomes a point. The empty
    // point in the lookup is the key of the station row.
    archivio.ScriviRigaStazione(QStringLiteral(" s1 "), QStringLiteral("1,55"));
    EXPECT_EQ(tabella.Riga(QStringLiteral("S1"), {}),
              prova::Stazione(QStringLiteral("S1"), QStringLiteral("1.55")));

    // The user's known coordinates and circle correction live on the station row.
    RigaPuntiBattuti noto = *tabella.Riga(QStringLiteral("S1"), {});
    noto.Distanza = QStringLiteral("1000.000");
    noto.Zh_Disl = QStringLiteral("2000.000");
    noto.Azimut = QStringLiteral("12.3456");
    tabella.Scrivi(noto);

    archivio.ScriviRigaStazione(QStringLiteral("S1"), QStringLiteral("1.60"));
    // The expected copy differs from the row written by hand in the height alone, so comparing
    // whole rows catches a lost coordinate or circle correction too.
    noto.H_Prisma = QStringLiteral("1.60");
    EXPECT_EQ(tabella.Riga(QStringLiteral("S1"), {}), noto);
    EXPECT_EQ(tabella.Conta(), 1u);
    // The counter follows the station rows given, not the distinct stations: two here, with one
    // row in the table.
    EXPECT_EQ(archivio.conteggi().stazioni, 2);

    // The same station and height again, as some formats give them on every reading: counted,
    // and its row, which holds them already, is not written again.
    const int scritture = tabella.scritture;
    archivio.ScriviRigaStazione(QStringLiteral(" s1"), QStringLiteral("1.60"));
    EXPECT_EQ(tabella.scritture, scritture);
    EXPECT_EQ(tabella.Riga(QStringLiteral("S1"), {}), noto);
    EXPECT_EQ(archivio.conteggi().stazioni, 3);
}

TEST_F(ArchivioProva, RepeatsKeptGoUnderOneMoreStarInFront) {
    // All three spellings come down to P1, so the second and third readings are repeats, stored as
    // *P1 and **P1 while the first keeps its row.
    for (const char* nome : {"P1", "p1", " P1 "})
        archivio.ScriviRigaLettura(Punto(QStringLiteral("S1"), QString::fromUtf8(nome)),
                                   Conservate);
    EXPECT_EQ(tabella.Riga(QStringLiteral("S1"), QStringLiteral("P1")),
              prova::Lettura(QStringLiteral("S1"), QStringLiteral("P1"), {}, QStringLiteral("1.30"),
                             QStringLiteral("100"), QStringLiteral("10"), QStringLiteral("50")));
    EXPECT_EQ(tabella.Riga(QStringLiteral("S1"), QStringLiteral("*P1"))->Punto,
              QStringLiteral("*P1"));
    EXPECT_EQ(tabella.Riga(QStringLiteral("S1"), QStringLiteral("**P1"))->Punto,
              QStringLiteral("**P1"));
    EXPECT_EQ(tabella.Conta(), 3u);
}

TEST_F(ArchivioProva, RepeatWithoutRoomForAStarIsRefusedAndOverwritesNothing) {
    // 14 characters leave room for two "*"; the fourth reading has none.
    const QString nome = QStringLiteral("ABCDEFGHIJKLMN");
    // The three readings take names of 14, 15 and 16 characters, which uses up the 16 of the point
    // part.
    for (int i = 0; i < 3; ++i)
        archivio.ScriviRigaLettura(Punto(QStringLiteral("S1"), nome), Conservate);
    // A copy of all the rows, to prove after the refusal that no earlier reading was touched.
    const auto prima = tabella.Righe();
    try {
        archivio.ScriviRigaLettura(Punto(QStringLiteral("S1"), nome), Conservate);
        FAIL() << "a fourth reading was stored";
    } catch (const Errore& errore) {
        EXPECT_EQ(errore.numero(), ErroreRipetizione);
        // The message names the last name tried, the one already taken with two stars.
        EXPECT_TRUE(errore.descrizione().contains(QStringLiteral("**ABCDEFGHIJKLMN")));
    }
    EXPECT_EQ(tabella.Righe(), prima);

    // A name of 16 characters or more fills the point part already.
    archivio.ScriviRigaLettura(Punto(QStringLiteral("S1"), QStringLiteral("ABCDEFGHIJKLMNOPQ")),
                               Conservate);
    EXPECT_EQ(tabella.Riga(QStringLiteral("S1"), QStringLiteral("ABCDEFGHIJKLMNOP"))->Punto,
              QStringLiteral("ABCDEFGHIJKLMNOP"));
    // This name differs from the one before in its 17th character alone. Both are cut to the same
    // 16, so it counts as a repeat, and no star fits in front.
    EXPECT_THROW(archivio.ScriviRigaLettura(
                     Punto(QStringLiteral("S1"), QStringLiteral("ABCDEFGHIJKLMNOPZ")), Conservate),
                 Errore);
}

TEST_F(ArchivioProva, RepeatsReplacedOverwriteTheRow) {
    archivio.ScriviRigaLettura(Punto(QStringLiteral("S1"), QStringLiteral("P1")), Sostituite);
    LetturaStrumento seconda = Punto(QStringLiteral("S1"), QStringLiteral("p1"));
    // A different azimuth tells the second reading from the first, whose value is 50; the lower
    // case name must still find the same row.
    seconda.azimut = QStringLiteral("60");
    archivio.ScriviRigaLettura(seconda, Sostituite);
    EXPECT_EQ(tabella.Conta(), 1u);
    EXPECT_EQ(tabella.Riga(QStringLiteral("S1"), QStringLiteral("P1"))->Azimut,
              QStringLiteral("60"));
}

TEST_F(ArchivioProva, EmptyPointIsZeroOrNeverTakesTheStationRowKey) {
    archivio.ScriviRigaStazione(QStringLiteral("S1"), QStringLiteral("1.55"));
    archivio.ScriviRigaLettura(Punto(QStringLiteral("S1"), QStringLiteral("  ")), Conservate);
    EXPECT_TRUE(tabella.Riga(QStringLiteral("S1"), QStringLiteral("0")));

    // Without the default name an empty point would have the key of a station row. The first such
    // reading therefore already takes one star, and the second takes two.
    RegoleLettore senzaNome;
    senzaNome.puntoPredefinito = false;
    archivio.ScriviRigaLettura(Punto(QStringLiteral("S2"), QString()), senzaNome);
    archivio.ScriviRigaLettura(Punto(QStringLiteral("S2"), QString()), senzaNome);
    EXPECT_FALSE(tabella.Riga(QStringLiteral("S2"), QString()));
    EXPECT_EQ(tabella.Riga(QStringLiteral("S2"), QStringLiteral("*"))->Punto, QStringLiteral("*"));
    EXPECT_TRUE(tabella.Riga(QStringLiteral("S2"), QStringLiteral("**")));
    // The two blanks given as a point on S1 went to row "0", so the station row still holds its
    // height.
    EXPECT_EQ(tabella.Riga(QStringLiteral("S1"), {}),
              prova::Stazione(QStringLiteral("S1"), QStringLiteral("1.55")));
}

TEST_F(ArchivioProva, NamesDescriptionAndNumbersAreCutAsTheReaderSays) {
    LetturaStrumento lettura =
        Punto(QStringLiteral("stazione-lunghissima"), QStringLiteral("abcdefghijklmnop"));
    lettura.descrizione = QStringLiteral(" Palo di confine con una descrizione lunga ");
    lettura.distanza = QStringLiteral("123456789.123456");
    // Repeats replaced, default point name on, 6 characters for the point and 24 for the
    // description.
    RegoleLettore regole{Ripetizioni::Sostituite, true, 6, 24};
    archivio.ScriviRigaLettura(lettura, regole);
    // The row is found under the point name cut to 16 characters, although its Punto field holds
    // just 6: key and field are cut separately.
    const RigaPuntiBattuti riga =
        *tabella.Riga(QStringLiteral("STAZIONE-LUNGHIS"), QStringLiteral("ABCDEFGHIJKLMNOP"));
    EXPECT_EQ(riga.Vertice, QStringLiteral("STAZIONE-LUNGHIS"));
    EXPECT_EQ(riga.Punto, QStringLiteral("ABCDEF"));
    // The leading space is kept and counts as one of the 24 characters.
    EXPECT_EQ(riga.Descrizione, QStringLiteral(" Palo di confine con una"));
    EXPECT_EQ(riga.Distanza, QStringLiteral("123456789.1234"));

    lettura.punto = QStringLiteral("P2");
    // The same reading under the default rules: its description of 43 characters is cut at 40, so
    // the limit of 24 belongs to the rules passed and not to the store.
    archivio.ScriviRigaLettura(lettura, Conservate);
    EXPECT_EQ(tabella.Riga(QStringLiteral("STAZIONE-LUNGHIS"), QStringLiteral("P2"))->Descrizione,
              lettura.descrizione.left(40));
}

// The expected results hold for mode "R"; in mode "I" the test derives them from the input fields.
struct CasoRiduzione {
    const char* nome;
    Riduzione riduzione;
    const char* distanza;
    const char* zenit;
    const char* orizzontale; // the file's own reduced values
    const char* dislivello;
    const char* distanzaR; // stored in mode "R"
    const char* zhR;
    int nonRidotte;
};

TEST(ArchivioLettureModoR, EachReaderRuleOfReduction) {
    // Angles are in gon: 10 gon is 9°, so 100 × sin 9° = 15.643. The height difference follows
    // from that rounded distance, 15.643 / tan 9° = 98.766, where 100 × cos 9° would give 98.769.
    // A distance with a null zenith counts as not reduced under Calcolata and DaFile;
    // ZenitNulloDaFile takes the file's horizontal distance instead, even an empty one, and counts
    // nothing.
    const CasoRiduzione casi[] = {
        {"calcolata", Riduzione::Calcolata, "100", "10", "", "", "15.643", "98.766", 0},
        {"zenit nullo", Riduzione::Calcolata, "100", "0", "", "", "", "", 1},
        {"solo angoli", Riduzione::Calcolata, "", "", "", "", "", "", 0},
        {"scr senza zenit", Riduzione::ZenitNulloDaFile, "", "", "10.000", "", "10.000", "", 0},
        {"scr zenit zero", Riduzione::ZenitNulloDaFile, "5", "0.0000", "", "", "", "0.0000", 0},
        {"scr calcolata", Riduzione::ZenitNulloDaFile, "45.678", "98.7654", "99", "", "45.669",
         "0.886", 0},
        {"gsi dal file", Riduzione::DaFile, "10", "105", "9.969", "-.785", "9.969", "-.785", 0},
        {"gsi calcolata", Riduzione::DaFile, "100", "10", "", "", "15.643", "98.766", 0},
        {"gsi zenit zero", Riduzione::DaFile, "100", "", "", "", "", "", 1},
        {"fornita", Riduzione::Fornita, "45,678", "100.0000", "45,678", "", "45.678", "", 0},
        {"fornita pregeo", Riduzione::Fornita, "45.678", "98.7650", "45.642", "1.2", "45.642",
         "1.2", 0},
    };
    for (const CasoRiduzione& caso : casi) {
        for (const char* modo : {"I", "R"}) {
            // A new table and store for each mode, so that the row is no repeat and the counters
            // start from zero.
            TabellaPuntiMemoria tabella;
            ArchivioLetture archivio(tabella, QString::fromLatin1(modo), PiGrecoProgramma);
            LetturaStrumento lettura = Punto(QStringLiteral("S1"), QStringLiteral("P1"));
            lettura.distanza = QString::fromUtf8(caso.distanza);
            lettura.zenit = QString::fromUtf8(caso.zenit);
            lettura.distanzaOrizzontale = QString::fromUtf8(caso.orizzontale);
            lettura.dislivello = QString::fromUtf8(caso.dislivello);
            RegoleLettore regole;
            regole.riduzione = caso.riduzione;
            archivio.ScriviRigaLettura(lettura, regole);
            const auto riga = tabella.Riga(QStringLiteral("S1"), QStringLiteral("P1"));
            const bool ridotto = QString::fromLatin1(modo) == QStringLiteral("R");
            // In mode "I" the file's own reduced values are ignored, and the measured distance is
            // stored in its archive form.
            EXPECT_EQ(riga->Distanza, ridotto ? QString::fromUtf8(caso.distanzaR)
                                              : NumeroDaArchiviare(lettura.distanza))
                << caso.nome << " " << modo;
            EXPECT_EQ(riga->Zh_Disl,
                      ridotto ? QString::fromUtf8(caso.zhR) : NumeroDaArchiviare(lettura.zenit))
                << caso.nome << " " << modo;
            // Mode "I" attempts no reduction, so even a null zenith leaves this counter at zero.
            EXPECT_EQ(archivio.conteggi().nonRidotte, ridotto ? caso.nonRidotte : 0) << caso.nome;
            EXPECT_EQ(riga->Azimut, QStringLiteral("50"));
        }
    }
}

} // namespace
} // namespace gravo
