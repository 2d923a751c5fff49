#include "app/core/cartella_programma.h"

#include "platform/errore.h"
#include "platform/file/scrittura_file.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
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

// Copies the files of `origine` that `destinazione` lacks. A file found there is whole (every
// copy takes its name only once complete) and may be the user's: it is kept.
bool CopiaMancanti(const QString& origine, const QString& destinazione) {
    const QDir radice(origine);
    QDirIterator it(origine, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString copia = QDir(destinazione).filePath(radice.relativeFilePath(file));
        if (QFileInfo::exists(copia))
            continue;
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

// Made whole on disk before any file of the installation: a power cut cannot keep a file
// and lose the mark.
bool CreaSegno(const QString& segno) {
    if (QFileInfo::exists(segno))
        return true;
    try {
        ScritturaFile(segno).conferma();
        return true;
    } catch (const Errore&) {
        return false;
    }
}

} // namespace

QString SegnoInstallazione(const QString& cartella) {
    return QDir(cartella).filePath(QString::fromLatin1(FileInstallazioneInCorso));
}

bool PreparaCartellaProgramma(const QString& cartella, const QString& cartellaDati,
                              const std::function<void(const QString&)>& installa) {
    const QString segno = SegnoInstallazione(cartella);
    if (QFileInfo(cartella).isDir() && !CartellaVuota(cartella) && !QFileInfo::exists(segno))
        return true;
    // Filled in place, inside the mark: the folder may be the user's own, in a parent that only
    // whoever set up the machine can write. A start cut short anywhere leaves the folder empty
    // or marked, and the next one finishes it.
    if (!QDir().mkpath(cartella) || !CreaSegno(segno))
        return false;
    if (!cartellaDati.isEmpty() && QFileInfo(cartellaDati).isDir() &&
        !CopiaMancanti(cartellaDati, cartella))
        return false;
    if (installa)
        installa(cartella);
    // A copy started at the same instant may have finished the folder and removed the mark.
    return QFile::remove(segno) || !QFileInfo::exists(segno);
}

QString CartellaDatiInstallati(const QString& cartellaEseguibile) {
    return QDir(cartellaEseguibile).filePath(QStringLiteral("data"));
}

} // namespace gravo
