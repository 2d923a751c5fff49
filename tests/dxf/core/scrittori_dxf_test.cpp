/*
 * Checks the DXF writers by what they leave on disk. One complete drawing is written through them
 * and compared, pair by pair, with a list assembled by hand; the same drawing then goes to ezdxf
 * and ogrinfo, which judge it without relying on that list. ScriviDisegnoCompleto and
 * DisegnoAtteso describe the same drawing in the same order, so a writer call added to one needs
 * its pairs in the other, and usually new counts in the ogrinfo table. A last test writes a
 * drawing of its own to see how line breaks inside values are treated.
 */
#include "dxf/core/scrittori_dxf.h"
#include "dxf/core/globali_dxf.h"
#include "dxf/core/disegno_prova.h"
#include "support/cartella_prova.h"
#include "support/strumento_esterno.h"

#include <gtest/gtest.h>

namespace gravo {
namespace {

using namespace prova;

// Pairs of lines: code, value.
QStringList Coppie(std::initializer_list<std::pair<const char*, QString>> coppie) {
    QStringList righe;
    // Codes go in exactly as given, blanks included: "  0" and "0" are the same DXF code but
    // different lines, and the writers produce both forms. Pair k ends up at indices 2k and 2k +
    // 1.
    for (const auto& [codice, valore] : coppie)
        righe << QString::fromLatin1(codice) << valore;
    return righe;
}

// A survey drawing that calls every writer, each entity writer with and without its optional
// pairs, as a producer writes it.
void ScriviDisegnoCompleto(ScritturaTesto& canale) {
    GlobaliDxf g;
    // The limits are singles, and these values are exact in that precision, so the six decimals
    // expected in the header carry no rounding. The same four numbers serve both $EXTMIN/$EXTMAX
    // and $LIMMIN/$LIMMAX.
    g.DxfXMin = 1000.0f;
    g.DxfXMax = 1500.0f;
    g.DxfYMin = 2000.0f;
    g.DxfYMax = 2300.0f;
    g.DxfAltezzaTesto = 2.0f;
    g.DxfScalaTipiLinea = 0.5f;
    ScriviIntestazioneDXF(g, canale);
    // The three tables keep this order: the expected pairs have the TABLES section opening before
    // the line types and closing after the styles, with no pair written here for either end. The
    // ENTITIES section, by contrast, is opened and closed by the explicit pairs below.
    ScriviTabellaTipiLinea(canale);
    ScriviTabellaLayer(canale);
    // The explicit length 8 keeps the two NULs in the string; without it the conversion would stop
    // at the first. The expected font name is "ROMANS", so the writer has to drop them as well as
    // change the case.
    ScriviTabellaStili(QString::fromLatin1("romans\0\0", 8), canale);
    ScriviCoppiaDXF("  0", "SECTION", canale);
    ScriviCoppiaDXF("  2", "ENTITIES", canale);
    ScriviPuntoDXF("PT", 1234.5, 2100.25, "1", canale);
    // An empty string leaves an optional pair out altogether: this point has no code 62, while the
    // one before it has colour 1.
    ScriviPunto3DDXF("PT", 1234.5, 2100.25, -5.25, "", canale);
    ScriviLineaDXF("PARAM", 1000.0, 2000.0, 1500.0, 2300.0, "3", "DASHED", canale);
    ScriviLinea3DDXF("0", 1000.0, 2000.0, 10.0, 1234567.5, 2000.0, 0.0, "", "", canale);
    ScriviCerchioDXF("PT", 1234.5, 2100.25, 0.5f, "", canale);
    ScriviPallinoDXF("PT", 1200.0, 2200.0, 1.5f, "7", canale);
    // The blanks at both ends of the text must survive, and the accented letter shows which
    // encoding the file is in. Width factor and rotation are given and the colour is empty; the
    // next call does the opposite.
    ScriviTestoDXF("DS", 1235.5, 2100.75, 2.0f, QString::fromUtf8(" Città 12 "), "0.8", "",
                   "90.0", canale);
    ScriviTestoDXF("TESTO", 1000.0, 1995.0, 2.5f, "Foglio", "", "5", "", canale);
    ScriviCoppiaDXF("  0", "ENDSEC", canale);
    ScriviCoppiaDXF("  0", "EOF", canale);
}

// The same drawing assembled pair by pair from the writers' tables.
QStringList DisegnoAtteso() {
    QStringList r;
    r << Coppie({{"  0", "SECTION"},        {"  2", "HEADER"},
                 {"  9", "$EXTMIN"},        {" 10", "   1000.000000"},
                 {" 20", "   2000.000000"}, {"  9", "$EXTMAX"},
                 {" 10", "   1500.000000"}, {" 20", "   2300.000000"},
                 {"  9", "$LIMMIN"},        {" 10", "   1000.000000"},
                 {" 20", "   2000.000000"}, {"  9", "$LIMMAX"},
                 {" 10", "   1500.000000"}, {" 20", "   2300.000000"},
                 {"  9", "$LTSCALE"},       {" 40", ".5"},
                 {"  0", "ENDSEC"}});
    // The third line type has most of its codes without leading blanks, unlike the two before it.
    // The value of code 40 is the length of the whole pattern: 0.5 + 0.25 = 0.75 for DASHED, 0 +
    // 0.25 for DOT.
    r << Coppie({{"  0", "SECTION"},    {"  2", "TABLES"},     {"  0", "TABLE"},
                 {"  2", "LTYPE"},      {" 70", "     3"},     {"  0", "LTYPE"},
                 {"  2", "CONTINUOUS"}, {" 70", "    64"},     {"  3", "Solid line"},
                 {" 72", "    65"},     {" 73", "     0"},     {" 40", "0.0"},
                 {"  0", "LTYPE"},      {"  2", "DASHED"},     {" 70", "    64"},
                 {"  3", QString("__ ").repeated(14) + "__"},
                 {" 72", "    65"},     {" 73", "     2"},     {" 40", "0.75"},
                 {" 49", "0.5"},        {" 49", "-0.25"},      {"0", "LTYPE"},
                 {"2", "DOT"},          {"70", "64"},          {"3", QString(47, '.')},
                 {"72", "65"},          {"73", "     2"},      {"40", "0.25"},
                 {"49", "0.0"},         {" 49", "-0.25"},      {"  0", "ENDTAB"}});
    // The 6 is the number of rows in the array below; a new layer changes both.
    r << Coppie({{"  0", "TABLE"}, {"  2", "LAYER"}, {" 70", "     6"}});
    const char* layer[][3] = {{"0", "     0", "     1"},     {"PT", "    64", "     2"},
                              {"DS", "    64", "     3"},    {"QT", "    64", "     4"},
                              {"TESTO", "    64", "     5"}, {"PARAM", "    64", "     6"}};
    for (const auto& l : layer)
        r << Coppie({{"  0", "LAYER"},
                     {"  2", l[0]},
                     {" 70", l[1]},
                     {" 62", l[2]},
                     {"  6", "CONTINUOUS"}});
    r << Coppie({{"  0", "ENDTAB"}});
    // The empty value of code 4 still takes a line of its own; without it every later code and
    // value would swap places.
    r << Coppie({{"  0", "TABLE"},  {"  2", "STYLE"},    {" 70", "     2"}, {"  0", "STYLE"},
                 {"  2", "STANDARD"}, {" 70", "     0"}, {" 40", "0.0"},    {" 41", "1.0"},
                 {" 50", "0.0"},    {" 71", "     0"},   {" 42", "0.2"},    {"  3", "txt"},
                 {"  4", ""},       {"  0", "STYLE"},    {"  2", "TESTO"},  {" 70", "    64"},
                 {" 40", "0.0"},    {" 41", "0.8"},      {" 50", "0.0"},    {" 71", "     0"},
                 {" 42", "0.2"},    {"  3", "ROMANS"},   {"  4", ""},       {"  0", "ENDTAB"},
                 {"  0", "ENDSEC"}});
    r << Coppie({{"  0", "SECTION"}, {"  2", "ENTITIES"}});
    r << Coppie({{"  0", "POINT"},
                 {"  8", "PT"},
                 {" 10", "   1234.500000"},
                 {" 20", "   2100.250000"},
                 {" 62", "1"}});
    r << Coppie({{"  0", "POINT"},
                 {"  8", "PT"},
                 {" 10", "   1234.500000"},
                 {" 20", "   2100.250000"},
                 {" 30", "     -5.250000"}});
    r << Coppie({{"  0", "LINE"},
                 {"  8", "PARAM"},
                 {" 10", "   1000.000000"},
                 {" 20", "   2000.000000"},
                 {" 11", "   1500.000000"},
                 {" 21", "   2300.000000"},
                 {" 62", "3"},
                 {" 6", "DASHED"}});
    // 1234567.500000 fills all 14 characters, so this value has no blank in front.
    r << Coppie({{"  0", "LINE"},
                 {"  8", "0"},
                 {" 10", "   1000.000000"},
                 {" 20", "   2000.000000"},
                 {" 30", "     10.000000"},
                 {" 11", "1234567.500000"},
                 {" 21", "   2000.000000"},
                 {" 31", "      0.000000"}});
    r << Coppie({{"  0", "CIRCLE"},
                 {"  8", "PT"},
                 {" 10", "   1234.500000"},
                 {" 20", "   2100.250000"},
                 {" 40", "      0.500000"}});
    // The dot is a closed polyline of two half circles (bulge 1.0). With size 1.5 the vertices lie
    // 0.75 either side of x = 1200, at 1199.25 and 1200.75, and the line is 1.5 wide: it covers
    // from the centre out to 1.5, a full disc.
    r << Coppie({{"0", "POLYLINE"},
                 {"8", "PT"},
                 {" 62", "7"},
                 {"66", "1"},
                 {"10", "0.0"},
                 {"20", "0.0"},
                 {"30", "0.0"},
                 {"70", "     1"},
                 {"40", "      1.500000"},
                 {"41", "      1.500000"},
                 {"  0", "VERTEX"},
                 {"  8", "PT"},
                 {" 62", "7"},
                 {" 10", "   1199.250000"},
                 {" 20", "   2200.000000"},
                 {" 30", "0.0"},
                 {"42", "1.0"},
                 {"  0", "VERTEX"},
                 {"  8", "PT"},
                 {" 62", "7"},
                 {" 10", "   1200.750000"},
                 {" 20", "   2200.000000"},
                 {" 30", "0.0"},
                 {" 42", "1.0"},
                 {"  0", "SEQEND"},
                 {"  8", "PT"},
                 {" 62", "7"}});
    // The text height is in the short form, "2", where the circle's radius has six decimals in a
    // fixed field.
    r << Coppie({{"0", "TEXT"},
                 {"8", "DS"},
                 {" 10", "   1235.500000"},
                 {" 20", "   2100.750000"},
                 {" 40", "2"},
                 {"  1", QString::fromUtf8(" Città 12 ")},
                 {" 41", "0.8"},
                 {"  7", "TESTO"},
                 {" 50", "90.0"}});
    r << Coppie({{"0", "TEXT"},
                 {"8", "TESTO"},
                 {" 10", "   1000.000000"},
                 {" 20", "   1995.000000"},
                 {" 40", "2.5"},
                 {"  1", "Foglio"},
                 {"  7", "TESTO"},
                 {" 62", "5"}});
    r << Coppie({{"  0", "ENDSEC"}, {"  0", "EOF"}});
    return r;
}

TEST(ScrittoriDxf, DisegnoRigaPerRiga) {
    CartellaProva cartella;
    const QString percorso = cartella.file("rilievo.dxf");
    ScriviDisegno(percorso, ScriviDisegnoCompleto);
    RigheUguali(RigheDisegno(percorso), DisegnoAtteso());
    // Counted on the raw bytes: in UTF-8 the letter would be C3 A0, and this search would find
    // nothing.
    EXPECT_EQ(cartella.leggi(percorso).count("Citt\xE0"), 1) << "written in Windows-1252";
}

// An independent reader finds the drawing sound and sees its layers and entities.
TEST(ScrittoriDxf, DisegnoLettoDaEzdxfEOgr) {
    CartellaProva cartella;
    const QString percorso = cartella.file("rilievo.dxf");
    ScriviDisegno(percorso, ScriviDisegnoCompleto);

    // The checks run only when there is a result to look at; the same holds for ogrinfo below,
    // where the test returns early.
    if (const auto verifica = EseguiStrumento("ezdxf", "python3-ezdxf", {"audit", percorso})) {
        EXPECT_EQ(verifica->codice, 0) << verifica->testo.toStdString();
        EXPECT_TRUE(verifica->testo.contains("No errors found.")) << verifica->testo.toStdString();
    }
    const auto ogr = EseguiStrumento("ogrinfo", "gdal-bin", {"-al", "-q", percorso});
    if (!ogr)
        return;
    ASSERT_EQ(ogr->codice, 0) << ogr->testo.toStdString();
    const QString& t = ogr->testo;
    // Counts of substrings in the whole output. The eight entities are two points, two lines, a
    // circle, a dot and two texts; four are on PT: both points, the circle and the dot. For the
    // curves only the first vertex is matched, since the rest depends on how the reader divides
    // the arc: the circle starts at 1234.5 + 0.5 = 1235.0.
    const struct {
        const char* testo;
        int volte;
    } attesi[] = {
        {"OGRFeature(entities):", 8},
        {"Layer (String) = PT", 4},
        {"Layer (String) = PARAM", 1},
        {"Layer (String) = 0", 1},
        {"Layer (String) = DS", 1},
        {"Layer (String) = TESTO", 1},
        {"POINT (1234.5 2100.25)", 1},
        {"POINT Z (1234.5 2100.25 -5.25)", 1},
        {"LINESTRING (1000 2000,1500 2300)", 1},
        {"LINESTRING Z (1000 2000 10,1234567.5 2000.0 0)", 1},
        {"LINESTRING (1235.0 2100.25,", 1},     // the circle, from its east point
        {"LINESTRING Z (1199.25 2200.0 0,", 1}, // the dot's two arcs
        {"Linetype (String) = DASHED", 1},
        {"Text (String) =  Città 12 ", 1},
        {"Text (String) = Foglio", 1},
    };
    for (const auto& a : attesi)
        EXPECT_EQ(t.count(QString::fromUtf8(a.testo)), a.volte) << a.testo << "\n"
                                                                << t.toStdString();
}

// A value stays on its line: line breaks become blanks, whatever their kind.
TEST(ScrittoriDxf, IlCapoRigaDiventaUnoSpazio) {
    CartellaProva cartella;
    const QString percorso = cartella.file("testi.dxf");
    ScriviDisegno(percorso, [](ScritturaTesto& canale) {
        ScriviTestoDXF("D\nS", 0.0, 0.0, 1.0f, "uno\r\ndue\ntre\rquattro\r\n", "", "", "",
                       canale);
    });
    const QStringList righe = RigheDisegno(percorso);
    // Seven pairs make 14 lines, so a break that got through would raise the count. Index 3 is the
    // layer, the value of the second pair, and index 11 the text, the value of the sixth.
    ASSERT_EQ(righe.size(), 14);
    EXPECT_EQ(righe[3], "D S");
    // Four breaks give four blanks: "\r\n" counts as one, and the one at the end is kept as a
    // trailing blank.
    EXPECT_EQ(righe[11], "uno due tre quattro ");
}

} // namespace
} // namespace gravo
