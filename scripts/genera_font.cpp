// Generator of the vector-font files that ship in data/. Run by hand through
// scripts/genera_font.sh; its output is committed, the program only reads it.
//  - fontdxf.def: the font of the DXF text style TESTO, ARIAL, and the width of each
//    Windows-1252 character in it, measured with Qt on Liberation Sans, whose metrics are
//    Arial's. Widths are in units of the text height, which in a drawing is the height of the
//    capitals: W2 the advance to the next character, 2·W1 the reach of the character's own
//    shape from its origin.
//  - fontscr.def: the screen stroke font of codes 32 to 126, from the Hershey simplex roman
//    glyphs (Debian's hershey-fonts-data; see data/caratteri_hershey.txt for their terms).
//    Coordinates in hundredths of the capital height from the glyph's origin on the baseline.
//  - fontbit.def: one item naming the font.
#include "platform/testo/codifica_1252.h"

#include <QByteArray>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QRawFont>
#include <QSaveFile>
#include <QStringList>
#include <array>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace {

const QByteArray NomeFont = QByteArrayLiteral("ARIAL");
constexpr int RecordFontVideo = 400;
constexpr int CodiciVideo = 128;
constexpr int MassimoTratti = 48;
// Simplex roman: capitals run from -12 to 9 (the baseline), 21 units.
constexpr int BaseHershey = 9;
constexpr double AltezzaHershey = 21.0;

[[noreturn]] void Fallisci(const QString& testo) {
    throw std::runtime_error(testo.toStdString());
}

QDataStream& LittleEndian(QDataStream& flusso) {
    flusso.setByteOrder(QDataStream::LittleEndian);
    flusso.setFloatingPointPrecision(QDataStream::SinglePrecision);
    return flusso;
}

void Salva(const QString& percorso, const QByteArray& contenuto) {
    QSaveFile file(percorso);
    if (!file.open(QIODevice::WriteOnly) || file.write(contenuto) != contenuto.size() ||
        !file.commit())
        Fallisci(QStringLiteral("cannot write %1").arg(percorso));
}

// The character of a Windows-1252 code; a control character for the codes that hold none.
QChar Carattere(int codice) {
    return gravo::Da1252(QByteArray(1, char(codice))).at(0);
}

QByteArray FontDxf(const QString& ttf) {
    const QRawFont font(ttf, 1000.0, QFont::PreferNoHinting);
    if (!font.isValid() || font.capHeight() <= 0)
        Fallisci(QStringLiteral("cannot read %1").arg(ttf));
    const double altezza = font.capHeight();
    QByteArray byte = NomeFont.leftJustified(8, '\0');
    QDataStream flusso(&byte, QIODevice::Append);
    LittleEndian(flusso);
    for (int c = 1; c < 256; ++c) {
        const QChar ch = Carattere(c);
        const QList<quint32> glifi = font.glyphIndexesForString(QString(ch));
        float w1 = 0.0f, w2 = 0.0f;
        if (ch.category() != QChar::Other_Control && glifi.size() == 1 && glifi[0] != 0) {
            const QPointF avanzamento = font.advancesForGlyphIndexes(glifi).at(0);
            const double bordo = font.boundingRect(glifi[0]).right();
            w2 = float(avanzamento.x() / altezza);
            w1 = float(std::max(0.0, bordo) / (2.0 * altezza));
        }
        flusso << w1 << w2;
    }
    return byte;
}

struct Glifo {
    float avanzamento = 0.0f;
    std::vector<std::array<qint16, 4>> tratti;
};

qint16 Centesimi(double unita) {
    return qint16(std::lround(unita * 100.0 / AltezzaHershey));
}

// One line of a .jhf file: number (5), vertex count (3), then pairs of letters, "R" the
// origin; the first pair is the glyph's left and right bound, " R" lifts the pen.
Glifo LeggiGlifo(const QByteArray& riga) {
    const QByteArray corpo = riga.mid(8);
    if (corpo.size() < 2 || corpo.size() != 2 * riga.mid(5, 3).trimmed().toInt())
        Fallisci(QStringLiteral("bad glyph line: %1").arg(QString::fromLatin1(riga)));
    const int sinistra = corpo[0] - 'R';
    const int destra = corpo[1] - 'R';
    Glifo glifo;
    glifo.avanzamento = float((destra - sinistra) / AltezzaHershey);
    bool penna = false;
    qint16 x0 = 0, y0 = 0;
    for (qsizetype k = 2; k + 1 < corpo.size(); k += 2) {
        if (corpo[k] == ' ' && corpo[k + 1] == 'R') {
            penna = false;
            continue;
        }
        const qint16 x = Centesimi(corpo[k] - 'R' - sinistra);
        const qint16 y = Centesimi(BaseHershey - (corpo[k + 1] - 'R'));
        if (penna)
            glifo.tratti.push_back({x0, y0, x, y});
        x0 = x;
        y0 = y;
        penna = true;
    }
    if (glifo.tratti.size() > MassimoTratti)
        Fallisci(QStringLiteral("glyph with %1 strokes").arg(glifo.tratti.size()));
    return glifo;
}

QByteArray FontVideo(const QString& jhf) {
    QFile file(jhf);
    if (!file.open(QIODevice::ReadOnly))
        Fallisci(QStringLiteral("cannot read %1").arg(jhf));
    const QList<QByteArray> righe = file.readAll().split('\n');
    QByteArray byte(CodiciVideo * RecordFontVideo, '\0');
    // The file's glyphs are those of the codes from 32 on, in order.
    for (int c = 32; c <= 126; ++c) {
        QByteArray riga = righe.value(c - 32);
        if (riga.endsWith('\r'))
            riga.chop(1);
        const Glifo glifo = LeggiGlifo(riga);
        QByteArray record;
        QDataStream flusso(&record, QIODevice::WriteOnly);
        LittleEndian(flusso) << glifo.avanzamento << qint16(glifo.tratti.size());
        for (const auto& t : glifo.tratti)
            flusso << t[0] << t[1] << t[2] << t[3];
        byte.replace((c - 1) * RecordFontVideo, record.size(), record);
    }
    return byte;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList argomenti = QCoreApplication::arguments();
    if (argomenti.size() != 4) {
        std::fprintf(stderr, "usage: genera_font FONT.jhf FONT.ttf OUTPUT_FOLDER\n");
        return 2;
    }
    const QDir uscita(argomenti[3]);
    try {
        Salva(uscita.filePath("fontdxf.def"), FontDxf(argomenti[2]));
        Salva(uscita.filePath("fontscr.def"), FontVideo(argomenti[1]));
        Salva(uscita.filePath("fontbit.def"), "\"" + NomeFont + "\"\r\n");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "genera_font: %s\n", e.what());
        return 1;
    }
    return 0;
}
