#include "platform/testo/codifica_1252.h"

#include <QStringDecoder>
#include <gtest/gtest.h>
#include <set>

namespace gravo {
namespace {

QByteArray TuttiIByte() {
    QByteArray byte;
    for (int b = 0; b < 256; ++b)
        byte.append(static_cast<char>(b));
    return byte;
}

TEST(Codifica1252, OgniByteTornaComeEra) {
    const QByteArray byte = TuttiIByte();
    const QString testo = Da1252(byte);
    ASSERT_EQ(testo.size(), 256);
    EXPECT_EQ(A1252(testo), byte);
    std::set<char16_t> distinti;
    for (const QChar c : testo)
        distinti.insert(c.unicode());
    EXPECT_EQ(distinti.size(), 256u);
}

// Where the system's Qt has an ICU converter for the code page, it checks our table.
TEST(Codifica1252, ConcordaConIcu) {
    QStringDecoder icu("windows-1252");
    if (!icu.isValid())
        GTEST_SKIP() << "Qt senza convertitore windows-1252 di riferimento";
    const QString nostro = Da1252(TuttiIByte());
    for (int b = 0; b < 256; ++b) {
        const QString atteso = icu.decode(QByteArray(1, static_cast<char>(b)));
        EXPECT_EQ(nostro.mid(b, 1), atteso) << "byte " << b;
    }
}

TEST(Codifica1252, CaratteriConNome) {
    struct Caso {
        const char* carattere;
        unsigned char byte;
    } casi[] = {
        {"€", 0x80}, {"à", 0xE0}, {"ù", 0xF9}, {"°", 0xB0},      {"’", 0x92},
        {"—", 0x97}, {"Ÿ", 0x9F}, {"Ž", 0x8E}, {"\u008D", 0x8D}, {"A", 0x41},
    };
    for (const Caso& c : casi) {
        const QString carattere = QString::fromUtf8(c.carattere);
        const QByteArray byte(1, static_cast<char>(c.byte));
        EXPECT_EQ(A1252(carattere), byte) << c.carattere;
        EXPECT_EQ(Da1252(byte), carattere) << c.carattere;
    }
}

TEST(Codifica1252, CarattereFuoriCodiceDiventaPuntoInterrogativo) {
    // Ā and 中 have no place; U+0080 is a control the code page does not hold; the emoji is
    // one character in two UTF-16 units; a lone surrogate is no character at all.
    const QString testo = QString::fromUtf8("aĀ中\u0080😀b") + QChar(0xD800) + u'c';
    EXPECT_EQ(A1252(testo), QByteArray("a????b?c"));
}

} // namespace
} // namespace gravo
