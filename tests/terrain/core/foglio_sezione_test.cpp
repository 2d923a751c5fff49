#include "terrain/core/foglio_sezione.h"

#include "dxf/core/tabelle_font.h"
#include "support/cartella_prova.h"
#include "support/strumento_ezdxf.h"

#include <gtest/gtest.h>

namespace gravo {
namespace {

using namespace prova;

TEST(EtichettaFoglio, DueDecimali) {
    const struct {
        double valore;
        const char* foglio;
        const char* riferimento;
    } casi[] = {
        {123.456, "123.46", "123.46"}, {0.5, "0.50", ".50"},
        {0.05, "0.05", ".05"},         {0, "0.00", ".00"},
        {-1.5, "-1.50", "-1.50"},      {-0.5, "-.50", "-.50"},
        {0.125, "0.12", ".12"},        {1000.004, "1000.00", "1000.00"},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.valore);
        EXPECT_EQ(EtichettaFoglio(caso.valore), QString::fromLatin1(caso.foglio));
        EXPECT_EQ(EtichettaRiferimento(caso.valore), QString::fromLatin1(caso.riferimento));
    }
}

// What ezdxf reads back from a sheet: its audit, the layer table, then one line per entity
// (type, layer, the first point, the text) in drawing order.
const char* const ScriptLettura = R"(
import sys, ezdxf
d = ezdxf.readfile(sys.argv[1])
a = d.audit()
print("audit", len(a.errors))
print("layer", ",".join(l.dxf.name for l in d.layers))
for e in d.modelspace():
    t = e.dxftype()
    if t == "LINE":
        print(t, e.dxf.layer, round(e.dxf.start.x, 4), round(e.dxf.start.y, 4), round(e.dxf.end.x, 4), round(e.dxf.end.y, 4))
    elif t == "TEXT":
        print(t, e.dxf.layer, round(e.dxf.align_point.x if e.dxf.halign else e.dxf.insert.x, 4), round(e.dxf.align_point.y if e.dxf.halign else e.dxf.insert.y, 4), "[" + e.dxf.text + "]")
    else:
        print(t, e.dxf.layer)
)";

QStringList Leggi(const QString& percorso) {
    QString uscita;
    EXPECT_TRUE(EseguiEzdxf(QString::fromLatin1(ScriptLettura), {percorso}, &uscita));
    return uscita.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

FoglioSezione Profilo() {
    FoglioSezione f;
    // Three points: 0 at 101.5, 10 m on at 103.25, 5 m on at 100.
    f.punti = {{0, 101.5, QStringLiteral(" P1 ")},
               {10, 103.25, QStringLiteral("   ")},
               {5, 100, QStringLiteral("P3")}};
    f.quotaRiferimento = 100.0f;
    f.scalaLunghezze = QStringLiteral("500");
    f.scalaAltezze = QStringLiteral("1 00");
    f.coordinate = QStringLiteral("(1.00;2.00) (3.00;4.00)");
    f.tipo = QString::fromLatin1(TipoProfilo);
    f.quotaProgetto = 102.0;
    return f;
}

TEST(DisegnaSezioneDXF, ProfiloLettoDaEzdxf) {
    CartellaProva cartella;
    const QString percorso = cartella.file(QStringLiteral("sez0.dxf"));
    DisegnaSezioneDXF(Profilo(), percorso, TabelleFont(), 1.0f);
    const QStringList righe = Leggi(percorso);
    ASSERT_GE(righe.size(), 2);
    EXPECT_EQ(righe[0], QStringLiteral("audit 0"));
    // ezdxf adds its own Defpoints after the sheet's layers.
    EXPECT_TRUE(righe[1].startsWith(QStringLiteral("layer 0,LINEE,PROFILO,TESTO")))
        << righe[1].toStdString();
    // 1:500 puts 10 m at 2 cm; 1:100 puts 1 m at 1 cm (the scale's grouping blank aside).
    EXPECT_EQ(righe.filter(QStringLiteral("LINE PROFILO")),
              QStringList({"LINE PROFILO 0.0 1.5 2.0 3.25", "LINE PROFILO 2.0 3.25 3.0 0.0"}));
    for (const char* testo :
         {"[COORDINATE DELLA LINEA DI SEZIONE : (1.00;2.00) (3.00;4.00)]", "[PICCHETTI]", "[P1]",
          "[P3]", "[101.50]", "[103.25]", "[15.00]", "[5.00]", "[0.00]", "[SCALA LUNGHEZZE  1:500]",
          "[SCALA ALTEZZE  1:1 00]", "[PROFILO]"})
        EXPECT_EQ(righe.filter(QString::fromLatin1(testo)).size(), 1) << testo;
    // The partial and the progressive distance of the second point; the reference level and
    // the last point's level.
    EXPECT_EQ(righe.filter(QStringLiteral("[10.00]")).size(), 2);
    EXPECT_EQ(righe.filter(QStringLiteral("[100.00]")).size(), 2);
    // A profile carries no design level; a label of blanks draws nothing.
    EXPECT_EQ(righe.filter(QStringLiteral("[QUOTA DI]")).size(), 1);
    EXPECT_TRUE(righe.filter(QStringLiteral("SOLID")).size() == 1);
    EXPECT_TRUE(righe.filter(QStringLiteral("[   ]")).isEmpty());
    // The band runs from -3 to the sheet's length plus 0.7.
    EXPECT_TRUE(righe.contains(QStringLiteral("LINE LINEE -3.0 -4.7 3.7 -4.7")));
    // Where the texts stand (centred and vertical ones by their alignment point): the title
    // under the middle of the 3 cm sheet, the headings at the band's left, the first point's
    // name and level on its line.
    for (const char* testo :
         {"TEXT TESTO 1.5 -6.0 [COORDINATE DELLA LINEA DI SEZIONE : (1.00;2.00) (3.00;4.00)]",
          "TEXT TESTO -2.9 -0.7 [PICCHETTI]", "TEXT TESTO -2.9 2.5 [SCALA LUNGHEZZE  1:500]",
          "TEXT TESTO -2.9 2.1 [SCALA ALTEZZE  1:1 00]", "TEXT TESTO -2.9 4.0 [PROFILO]",
          "TEXT TESTO 0.075 -0.15 [P1]", "TEXT TESTO 0.075 -1.45 [101.50]"})
        EXPECT_TRUE(righe.contains(QString::fromLatin1(testo))) << testo;
    EXPECT_TRUE(cartella.leggi(QStringLiteral("sez0.dxf")).startsWith("  0\r\nSECTION\r\n"));
}

// A section draws its design level, also a level of 0 or below the reference; no stake names.
TEST(DisegnaSezioneDXF, SezioneConQuotaDiProgetto) {
    CartellaProva cartella;
    for (double progetto : {102.0, 0.0, -3.5}) {
        SCOPED_TRACE(progetto);
        FoglioSezione f = Profilo();
        f.tipo = QString::fromLatin1(TipoSezione);
        f.quotaProgetto = progetto;
        const QString percorso = cartella.file(QStringLiteral("sez1.dxf"));
        DisegnaSezioneDXF(f, percorso, TabelleFont(), 1.0f);
        const QStringList righe = Leggi(percorso);
        ASSERT_FALSE(righe.isEmpty());
        EXPECT_EQ(righe[0], QStringLiteral("audit 0"));
        EXPECT_EQ(righe.filter(QStringLiteral("[QUOTA DI]")).size(), 2);
        EXPECT_EQ(righe.filter(QStringLiteral("[PROGETTO]")).size(), 1);
        EXPECT_EQ(righe.filter(QStringLiteral("SOLID")).size(), 2);
        const double y = (progetto - 100.0) * 100.0 / 100.0;
        EXPECT_TRUE(righe.contains(
            QStringLiteral("LINE LINEE 0.0 %1 3.0 %1").arg(QString::number(y, 'f', 1))))
            << righe.filter(QStringLiteral("LINE LINEE 0.0")).join(u'\n').toStdString();
        EXPECT_TRUE(righe.filter(QStringLiteral("[PICCHETTI]")).isEmpty());
        EXPECT_TRUE(righe.filter(QStringLiteral("[P1]")).isEmpty());
        EXPECT_EQ(righe.filter(QStringLiteral("[SEZIONE]")).size(), 1);
    }
    const QByteArray testo = cartella.leggi(QStringLiteral("sez1.dxf"));
    EXPECT_TRUE(testo.contains("\r\n  1\r\n   -3.50\r\n")) << "the level keeps its 8 columns";
}

// One point: band, headings, its texts, line and ticks, and no profile line.
TEST(DisegnaSezioneDXF, UnSoloPunto) {
    CartellaProva cartella;
    FoglioSezione f = Profilo();
    f.punti.resize(1);
    const QString percorso = cartella.file(QStringLiteral("sez2.dxf"));
    DisegnaSezioneDXF(f, percorso, TabelleFont(), 1.0f);
    const QStringList righe = Leggi(percorso);
    ASSERT_FALSE(righe.isEmpty());
    EXPECT_EQ(righe[0], QStringLiteral("audit 0"));
    EXPECT_TRUE(righe.filter(QStringLiteral("LINE PROFILO")).isEmpty());
    EXPECT_TRUE(righe.contains(QStringLiteral("LINE LINEE -3.0 0.0 0.7 0.0")));
    EXPECT_TRUE(righe.contains(QStringLiteral("LINE LINEE 0.0 0.0 0.0 1.5")));
    EXPECT_EQ(righe.filter(QStringLiteral("[0.00]")).size(), 1);
}

} // namespace
} // namespace gravo
