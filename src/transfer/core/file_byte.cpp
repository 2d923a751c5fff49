/*
 * Reads a whole file into memory and turns each failure into a numbered error that names the path.
 */
#include "transfer/core/file_byte.h"

#include "platform/errore.h"
#include "platform/file/apertura_file.h"
#include "platform/testo/file_testo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace gravo {

QByteArray LeggiFileByte(const QString& percorso) {
    const QString nome = QDir::toNativeSeparators(percorso);
    // The instrument's file that the user chose, wherever a link of theirs leads.
    QFile file;
    if (!ApriFileNormale(file, percorso, QIODevice::ReadOnly, Collegamento::Segui)) {
        // Existence is looked up only after the opening has failed, just to choose between the two
        // error numbers.
        if (!QFileInfo::exists(percorso))
            throw Errore(53, QString::fromUtf8(TestoFileNonTrovato) + nome);
        throw Errore(75, QString::fromUtf8(TestoAccessoFile) + nome);
    }
    QByteArray contenuto = file.readAll();
    // `readAll` returns the bytes it got even when reading fails midway, so without this test a
    // truncated file would pass as complete.
    if (file.error() != QFileDevice::NoError)
        throw Errore(75, QString::fromUtf8(TestoAccessoFile) + nome);
    return contenuto;
}

} // namespace gravo
