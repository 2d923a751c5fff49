// Windows-1252 both ways: bytes 0x00-0x7F and 0xA0-0xFF are the same code points as Latin-1;
// only 0x80-0x9F need the table.
#include "platform/testo/codifica_1252.h"

#include <array>

namespace gravo {
namespace {

// Characters of bytes 0x80-0x9F. The undefined places keep their own code point.
constexpr std::array<char16_t, 32> Alti = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98-9F
};

constexpr char Sconosciuto = '?';

char16_t CarattereDi(unsigned char b) {
    return (b >= 0x80 && b < 0xA0) ? Alti[b - 0x80] : char16_t{b};
}

char ByteDi(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (std::size_t i = 0; i < Alti.size(); ++i) {
        if (Alti[i] == c)
            return static_cast<char>(0x80 + i);
    }
    return Sconosciuto;
}

} // namespace

// Qt's Latin-1 decoding, many bytes at a time, gives all but bytes 0x80-0x9F their character;
// those, rare in a text file, take the table afterwards.
// Every line of every file read passes here: the bytes are walked through plain pointers.
QString Da1252(QByteArrayView byte) {
    QString testo = QString::fromLatin1(byte);
    const char* const dati = byte.data();
    QChar* caratteri = nullptr; // the text detached only when a character differs from Latin-1
    for (qsizetype i = 0; i < byte.size(); ++i) {
        const auto b = static_cast<unsigned char>(dati[i]);
        if (b < 0x80 || b >= 0xA0)
            continue;
        if (caratteri == nullptr)
            caratteri = testo.data();
        caratteri[i] = QChar(CarattereDi(b));
    }
    return testo;
}

QByteArray A1252(const QString& testo) {
    // Written in place: a drawing of many thousand points passes every line through here.
    QByteArray byte(testo.size(), Qt::Uninitialized);
    char* p = byte.data();
    for (qsizetype i = 0; i < testo.size(); ++i) {
        const QChar c = testo[i];
        if (c.isHighSurrogate() && i + 1 < testo.size() && testo[i + 1].isLowSurrogate()) {
            *p++ = Sconosciuto; // one character, one byte, as for any other lost one
            ++i;
            continue;
        }
        *p++ = ByteDi(c.unicode());
    }
    byte.truncate(p - byte.constData());
    return byte;
}

} // namespace gravo
