// An instrument file read whole as bytes, for the readers that work by byte position.
#pragma once

#include <QByteArray>
#include <QString>

namespace gravo {

// Throws Errore 53 when the file does not exist, 75 when it cannot be opened or read, with the
// descriptions of the text files.
QByteArray LeggiFileByte(const QString& percorso);

} // namespace gravo
