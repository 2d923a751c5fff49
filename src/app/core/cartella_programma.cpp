#include "app/core/cartella_programma.h"

#include "platform/file/scrittura_file.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QStandardPaths>

namespace gravo {

QString RisolviCartellaProgramma() {
    const QString daAmbiente = qEnvironmentVariable("GRAVO_HOME");
    if (!daAmbiente.isEmpty())
        return QDir::cleanPath(daAmbiente);
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("gravo"));
}

namespace {

bool CopiaAlbero(const QString& origine, const QString& destinazione) {
    const QDir radice(origine);
    QDirIterator it(origine, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString copia = QDir(destinazione).filePath(radice.relativeFilePath(file));
        if (!QDir().mkpath(QFileInfo(copia).absolutePath()))
            return false;
        CopiaFileControllata(file, copia);
    }
    return true;
}

bool CartellaVuota(const QString& cartella) {
    return QDir(cartella)
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
        .isEmpty();
}

} // namespace

bool PreparaCartellaProgramma(const QString& cartella, const QString& cartellaDati,
                              const std::function<void(const QString&)>& installa) {
    const bool esiste = QFileInfo(cartella).isDir();
    if (esiste && !CartellaVuota(cartella))
        return true;
    // Built beside the final name and renamed, so that a failed copy never leaves a folder that
    // the next start would take for a complete one.
    const QString provvisoria = cartella + QStringLiteral(".nuova");
    QDir(provvisoria).removeRecursively();
    if (!QDir().mkpath(provvisoria))
        return false;
    try {
        if (!cartellaDati.isEmpty() && QFileInfo(cartellaDati).isDir() &&
            !CopiaAlbero(cartellaDati, provvisoria)) {
            QDir(provvisoria).removeRecursively();
            return false;
        }
        if (installa)
            installa(provvisoria);
    } catch (...) {
        QDir(provvisoria).removeRecursively();
        throw;
    }
    // An empty folder gives way to the complete one; rmdir removes only an empty folder, so
    // nothing put there meanwhile is lost.
    if (esiste && !QDir().rmdir(cartella)) {
        QDir(provvisoria).removeRecursively();
        return false;
    }
    return QDir().rename(provvisoria, cartella);
}

QString CartellaDatiInstallati(const QString& cartellaEseguibile) {
    return QDir(cartellaEseguibile).filePath(QStringLiteral("data"));
}

} // namespace gravo
