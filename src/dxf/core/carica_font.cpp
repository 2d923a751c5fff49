#include "dxf/core/carica_font.h"

#include "platform/file/apertura_file.h"
#include "platform/testo/codifica_1252.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <optional>

namespace gravo {
namespace {

constexpr int RecordFontDxf = 8;
constexpr int BytesFontDxf = CodiciFont * RecordFontDxf;
constexpr int RecordFontVideo = 400;
constexpr int BytesFontVideo = UltimoCodiceVideo * RecordFontVideo;

// The files lie in the program folder, which other accounts may write where an office shares
// it: a FIFO there is not waited on, and only this account's own link is gone through.
bool ApriDati(QFile& file, const QString& percorso) {
    return ApriFileNormale(file, percorso, QIODevice::ReadOnly, Collegamento::SoloProprio);
}

// The first `attesi` bytes of a record file; what the file lacks reads as zero bytes, as the
// records of a short file read. The note says what was missing.
QByteArray LeggiRecord(const QString& cartella, const char* nome, int attesi,
                       QStringList& problemi) {
    const QString nomeFile = QString::fromLatin1(nome);
    const QString percorso = QDir(cartella).filePath(nomeFile);
    QFile file;
    QByteArray byte;
    if (!QFileInfo::exists(percorso)) {
        problemi.append(QStringLiteral("manca %1").arg(nomeFile));
    } else if (!ApriDati(file, percorso)) {
        problemi.append(QStringLiteral("%1 non leggibile").arg(nomeFile));
    } else {
        byte = file.read(attesi);
        if (byte.size() < attesi)
            problemi.append(QStringLiteral("%1 incompleto").arg(nomeFile));
    }
    byte.append(QByteArray(attesi - byte.size(), '\0'));
    return byte;
}

// The record files hold little-endian integers and single-precision floats.
void LittleEndian(QDataStream& flusso) {
    flusso.setByteOrder(QDataStream::LittleEndian);
    flusso.setFloatingPointPrecision(QDataStream::SinglePrecision);
}

void CaricaFontDxf(const QString& cartella, TabelleFont& tabelle, QStringList& problemi) {
    const QByteArray byte = LeggiRecord(cartella, FileFontDxf, BytesFontDxf, problemi);
    tabelle.NomeFontDxf = Da1252(byte.left(RecordFontDxf));
    QDataStream flusso(byte);
    LittleEndian(flusso);
    flusso.skipRawData(RecordFontDxf);
    for (int c = 1; c < CodiciFont; ++c)
        flusso >> tabelle.TabellaLarghezzeDxf[c][0] >> tabelle.TabellaLarghezzeDxf[c][1];
}

// The file's first item is not used by the program, but a missing or empty file ends the
// loading: the screen font is then left empty.
bool LeggiFontBit(const QString& cartella, QStringList& problemi) {
    const QString nomeFile = QString::fromLatin1(FileFontBit);
    const QString percorso = QDir(cartella).filePath(nomeFile);
    QFile file;
    if (!QFileInfo::exists(percorso)) {
        problemi.append(
            QStringLiteral("manca %1 (testi della finestra grafica non caricati)").arg(nomeFile));
        return false;
    }
    if (!ApriDati(file, percorso) || file.size() == 0) {
        problemi.append(
            QStringLiteral("%1 vuoto (testi della finestra grafica non caricati)").arg(nomeFile));
        return false;
    }
    return true;
}

void CaricaFontVideo(const QString& cartella, TabelleFont& tabelle, QStringList& problemi) {
    const QByteArray byte = LeggiRecord(cartella, FileFontVideo, BytesFontVideo, problemi);
    QDataStream flusso(byte);
    LittleEndian(flusso);
    bool danneggiato = false;
    for (int c = 1; c <= UltimoCodiceVideo; ++c) {
        flusso.device()->seek(qint64(c - 1) * RecordFontVideo);
        std::int16_t tratti = 0;
        flusso >> tabelle.AvanzamentoFontVideo[c] >> tratti;
        // Only the first n strokes are drawn: a count beyond the record would draw what the
        // record does not hold.
        if (tratti < 0 || tratti > MassimoTratti)
            danneggiato = true;
        tabelle.NumTrattiFontVideo[c] =
            std::clamp<std::int16_t>(tratti, 0, std::int16_t{MassimoTratti});
        TrattiGlifo& glifo = tabelle.TrattiFontVideo[c];
        for (int s = 0; s < MassimoTratti; ++s)
            flusso >> glifo[0][s] >> glifo[1][s] >> glifo[2][s] >> glifo[3][s];
    }
    if (danneggiato)
        problemi.append(QStringLiteral("%1 danneggiato").arg(QString::fromLatin1(FileFontVideo)));
}

} // namespace

QStringList CaricaFont(const QString& cartella, TabelleFont& tabelle) {
    QStringList problemi;
    CaricaFontDxf(cartella, tabelle, problemi);
    if (LeggiFontBit(cartella, problemi))
        CaricaFontVideo(cartella, tabelle, problemi);
    return problemi;
}

QString AvvisoFont(const QStringList& problemi) {
    if (problemi.isEmpty())
        return QString();
    return QString::fromUtf8(TestoAvvisoFont) + problemi.join(QStringLiteral("; "));
}

} // namespace gravo
