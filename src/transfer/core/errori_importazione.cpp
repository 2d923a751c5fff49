#include "transfer/core/errori_importazione.h"

namespace gravo {

QString PosizioneRiga(long long numero) {
    return QStringLiteral("Riga ") + QString::number(numero);
}

QString PosizioneByte(long long numero) {
    return QStringLiteral("Byte ") + QString::number(numero);
}

} // namespace gravo
