#include "dxf/core/carica_font.h"
#include "support/cartella_prova.h"
#include "support/stampa_qt.h"

#include <QDataStream>
#include <QDir>
#include <gtest/gtest.h>

namespace gravo {
namespace {

using namespace prova;

QDataStream& LittleEndian(QDataStream& flusso) {
    flusso.setByteOrder(QDataStream::LittleEndian);
    flusso.setFloatingPointPrecision(QDataStream::SinglePrecision);
    return flusso;
}

// fontdxf.def: the name record, then W1 = code / 1000 and W2 = code / 100 for codes 1 to 255.
QByteArray FontDxf(const QByteArray& nome) {
    QByteArray byte = nome;
    QDataStream flusso(&byte, QIODevice::Append);
    LittleEndian(flusso);
    for (int c = 1; c < 256; ++c)
        flusso << float(c) / 1000.0f << float(c) / 100.0f;
    return byte;
}

// fontscr.def: glyph c with advance c / 100, `tratti` as its count, and every one of the 48
// strokes filled with (c, s, -c, -s).
QByteArray FontVideo(qint16 tratti = 2) {
    QByteArray byte;
    QDataStream flusso(&byte, QIODevice::WriteOnly);
    LittleEndian(flusso);
    for (int c = 1; c <= 128; ++c) {
        flusso << float(c) / 100.0f << tratti;
        for (int s = 0; s < 48; ++s)
            flusso << qint16(c) << qint16(s) << qint16(-c) << qint16(-s);
        flusso.writeRawData("0123456789", 10);
    }
    return byte;
}

class CaricaFontTest : public ::testing::Test {
protected:
    CaricaFontTest() { QDir().mkpath(cartella.cartellaProgramma()); }
    void scrivi(const char* nome, const QByteArray& byte) {
        cartella.scrivi(QDir(cartella.cartellaProgramma()).filePath(nome), byte);
    }
    QStringList carica() { return CaricaFont(cartella.cartellaProgramma(), font); }

    CartellaProva cartella;
    TabelleFont font;
};

TEST_F(CaricaFontTest, TreFileInteri) {
    scrivi(FileFontDxf, FontDxf(QByteArray("romans\0\0", 8)));
    scrivi(FileFontBit, "\"ROMANS\",8\r\n");
    scrivi(FileFontVideo, FontVideo());
    EXPECT_EQ(carica(), QStringList());

    EXPECT_EQ(font.NomeFontDxf, QString::fromLatin1("romans\0\0", 8)) << "kept as it stands";
    EXPECT_EQ(font.TabellaLarghezzeDxf[0], (std::array{0.0f, 0.0f}));
    EXPECT_EQ(font.TabellaLarghezzeDxf[65], (std::array{0.065f, 0.65f}));
    EXPECT_EQ(font.TabellaLarghezzeDxf[255], (std::array{0.255f, 2.55f}));

    EXPECT_EQ(font.AvanzamentoFontVideo[65], 0.65f);
    EXPECT_EQ(font.NumTrattiFontVideo[65], 2);
    // All 48 strokes are kept, whatever the count.
    EXPECT_EQ(font.TrattiFontVideo[65][0][47], 65);
    EXPECT_EQ(font.TrattiFontVideo[65][1][47], 47);
    EXPECT_EQ(font.TrattiFontVideo[65][2][47], -65);
    EXPECT_EQ(font.TrattiFontVideo[128][3][1], -1);
    EXPECT_EQ(font.AvanzamentoFontVideo[128], 1.28f);
    EXPECT_EQ(font.AvanzamentoFontVideo[0], 0.0f);
    EXPECT_EQ(font.AvanzamentoFontVideo[129], 0.0f) << "no screen glyph above 128";
}

// What a missing, short or damaged file leaves loaded, and the notes that say so.
TEST_F(CaricaFontTest, FileMancantiOCorti) {
    const QByteArray dxf = FontDxf("ARIAL   ");
    const struct {
        const char* caso;
        QByteArray dxf, bit, video; // "-" = no file
        QStringList note;
        float w2Ultimo;       // W2 of code 255
        float avanzamento;    // advance of screen glyph 128
        qint16 trattiPrimo;   // strokes of screen glyph 1
    } casi[] = {
        {"fontdxf corto", dxf.left(1000), "x", FontVideo(), {"fontdxf.def incompleto"},
         0.0f, 1.28f, 2},
        {"fontscr corto", dxf, "x", FontVideo().left(400 * 127), {"fontscr.def incompleto"},
         2.55f, 0.0f, 2},
        {"fontbit mancante", dxf, "-", FontVideo(),
         {"manca fontbit.def (testi della finestra grafica non caricati)"}, 2.55f, 0.0f, 0},
        {"fontbit vuoto", dxf, "", FontVideo(),
         {"fontbit.def vuoto (testi della finestra grafica non caricati)"}, 2.55f, 0.0f, 0},
        {"nessun file", "-", "-", "-",
         {"manca fontdxf.def", "manca fontbit.def (testi della finestra grafica non caricati)"},
         0.0f, 0.0f, 0},
        {"tratti oltre 48", dxf, "x", FontVideo(60), {"fontscr.def danneggiato"}, 2.55f, 1.28f,
         48},
    };
    for (const auto& c : casi) {
        CartellaProva cartellaCaso;
        const QString programma = cartellaCaso.cartellaProgramma();
        QDir().mkpath(programma);
        const std::pair<const char*, QByteArray> file[] = {
            {FileFontDxf, c.dxf}, {FileFontBit, c.bit}, {FileFontVideo, c.video}};
        for (const auto& [nome, byte] : file)
            if (byte != "-")
                cartellaCaso.scrivi(QDir(programma).filePath(nome), byte);
        TabelleFont tabelle;
        EXPECT_EQ(CaricaFont(programma, tabelle), c.note) << c.caso;
        EXPECT_EQ(tabelle.TabellaLarghezzeDxf[255][1], c.w2Ultimo) << c.caso;
        EXPECT_EQ(tabelle.AvanzamentoFontVideo[128], c.avanzamento) << c.caso;
        EXPECT_EQ(tabelle.NumTrattiFontVideo[1], c.trattiPrimo) << c.caso;
    }
}

// A short fontdxf.def: the records it holds whole are loaded, the rest read as zero.
TEST_F(CaricaFontTest, FontDxfCortoCaricatoFinDoveArriva) {
    scrivi(FileFontDxf, FontDxf(QByteArray("ARIAL\0\0\0", 8)).left(1000));
    scrivi(FileFontBit, "x");
    scrivi(FileFontVideo, FontVideo());
    EXPECT_EQ(carica(), QStringList{"fontdxf.def incompleto"});
    EXPECT_EQ(font.NomeFontDxf.left(5), "ARIAL");
    EXPECT_EQ(font.TabellaLarghezzeDxf[124], (std::array{0.124f, 1.24f}));
    EXPECT_EQ(font.TabellaLarghezzeDxf[125], (std::array{0.0f, 0.0f}));
}

TEST(AvvisoFont, UnaRigaDiStato) {
    EXPECT_EQ(AvvisoFont({}), "");
    EXPECT_EQ(AvvisoFont({"manca fontdxf.def", "fontscr.def incompleto"}),
              "Caratteri vettoriali: manca fontdxf.def; fontscr.def incompleto");
}

// The files that ship with the program: a width of the DXF font and a glyph of the screen
// font read back.
TEST(CaricaFont, FileDelProgramma) {
    TabelleFont font;
    EXPECT_EQ(CaricaFont(QStringLiteral(GRAVO_DATA), font), QStringList());
    EXPECT_EQ(font.NomeFontDxf, QString::fromLatin1("ARIAL\0\0\0", 8));
    const auto& w = font.TabellaLarghezzeDxf;
    // Widths in capital heights: an "m" is wider than an "i", a blank advances but has no
    // shape of its own, a control code has no width.
    EXPECT_GT(w['m'][1], 2 * w['i'][1]);
    EXPECT_GT(w[' '][1], 0.3f);
    EXPECT_EQ(w[' '][0], 0.0f);
    EXPECT_EQ(w[9], (std::array{0.0f, 0.0f}));
    EXPECT_NEAR(w['A'][1], 1366.0 / 1409.0, 1e-4) << "Arial's advance of A over its capitals";
    EXPECT_GT(w[0xE0][1], 0.0f) << "à";

    // "A": three strokes, the first from the apex down to the left foot.
    EXPECT_EQ(font.NumTrattiFontVideo['A'], 3);
    EXPECT_FLOAT_EQ(font.AvanzamentoFontVideo['A'], 18.0f / 21.0f);
    const TrattiGlifo& a = font.TrattiFontVideo['A'];
    EXPECT_EQ((std::array{a[0][0], a[1][0], a[2][0], a[3][0]}),
              (std::array<std::int16_t, 4>{43, 100, 5, 0}));
    EXPECT_EQ(font.NumTrattiFontVideo[' '], 0);
    EXPECT_GT(font.AvanzamentoFontVideo[' '], 0.0f);
    EXPECT_EQ(font.NumTrattiFontVideo[127], 0);
}

} // namespace
} // namespace gravo
