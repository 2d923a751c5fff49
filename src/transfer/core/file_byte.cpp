#include "transfer/core/file_byte.h"

#include "platform/errore.h"
#include "platform/testo/file_testo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace gravo {

QByteArray LeggiFileByte(const QString& percorso) {
    const QString nome = QDir::toNativeSeparators(percorso);
    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly)) {
        if (!QFileInfo::exists(percorso))
            throw Errore(53, QString::fromUtf8(TestoFileNonTrovato) + nome);
        throw Errore(75, QString::fromUtf8(TestoAccessoFile) + nome);
    }
    QByteArray contenuto = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw Errore(75, QString::fromUtf8(TestoAccessoFile) + nome);
    return contenuto;
}

} // namespace gravo
