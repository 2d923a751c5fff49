/*
 * Writes the places and messages that tell the user where in a file an import stopped.
 */
#include "transfer/core/errori_importazione.h"

#include <QDir>

namespace gravo {

QString PosizioneRiga(long long numero) {
    return QStringLiteral("Riga ") + QString::number(numero);
}

QString PosizioneByte(long long numero) {
    return QStringLiteral("Byte ") + QString::number(numero);
}

Errore ErroreNelFile(const QString& percorso, const ErroreInPosizione& errore) {
    QString posizione = errore.posizione();
    // The place now stands inside the sentence, so "Riga 12" becomes "riga 12"; an empty place has
    // no first letter to change.
    if (!posizione.isEmpty())
        posizione[0] = posizione[0].toLower();
    return Errore(errore.numero(),
                  QStringLiteral("File %1, %2: %3")
                      .arg(QDir::toNativeSeparators(percorso), posizione, errore.motivo()));
}

} // namespace gravo
