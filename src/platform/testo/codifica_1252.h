// Windows-1252, the code page of the users' text files (listings, field books, exchange files
// and the settings file). Qt has no codec of its own for it, so the table lives here.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace gravo {

// Every byte gives one character. The five bytes that the code page leaves undefined (0x81,
// 0x8D, 0x8F, 0x90, 0x9D) give the control characters of the same number, so that a file read
// and written again comes back byte for byte.
QString Da1252(QByteArrayView byte);

// Each character gives one byte; a character that the code page cannot hold (a character
// outside the BMP counts as one) gives "?".
QByteArray A1252(const QString& testo);

} // namespace gravo
