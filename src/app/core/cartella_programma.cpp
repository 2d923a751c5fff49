#include "app/core/cartella_programma.h"

#include "app/core/archivio.h"
#include "platform/errore.h"
#include "platform/file/apertura_file.h"
#include "platform/file/proprietario_file.h"
#include "platform/file/scrittura_file.h"
#include "platform/file/eliminazione_file.h"
#include "platform/file/voci_cartella.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace gravo {

namespace {

constexpr long ErroreAccessoFile = 75;

// The account that owns the folder at `cartella` when it is neither this one nor the system's
// administrator; empty otherwise. What root's folder holds is no other account's in this
// sense: root can change anything this account owns already, and an office's administrator
// makes an empty program folder for everyone to fill.
QString AltroProprietarioCartella(const QString& cartella) {
#ifdef Q_OS_WIN
    Q_UNUSED(cartella);
    return {};
#else
    struct stat voce {};
    if (::stat(QFile::encodeName(cartella).constData(), &voce) != 0 || voce.st_uid == ::geteuid() ||
        voce.st_uid == 0)
        return {};
    return NomeAccount(voce.st_uid);
#endif
}

} // namespace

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
        if (!CreaCartella(QFileInfo(copia).absolutePath()))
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

namespace {

bool Prepara(const QString& cartella, const QString& cartellaDati,
             const std::function<void(const QString&)>& installa) {
    const QString segno = SegnoInstallazione(cartella);
    if (QFileInfo(cartella).isDir() && !CartellaVuota(cartella) && !QFileInfo::exists(segno))
        return true;
    // Filled in place, inside the mark: the folder may be the user's own, in a parent that only
    // whoever set up the machine can write. A start cut short anywhere leaves the folder empty
    // or marked, and the next one finishes it.
    if (!CreaCartella(cartella))
        return false;
    // What another account's folder holds may be that account's: settings, an archive, a
    // link to a file of this user's. A first start cannot tell them from an installation's, and
    // would make them this user's own without a word.
    if (const QString altro = AltroProprietarioCartella(cartella); !altro.isEmpty())
        throw Errore(ErroreAccessoFile, QString::fromUtf8(testi_cartella::CartellaAltrui)
                                            .arg(QDir::toNativeSeparators(cartella), altro));
    if (!CreaSegno(segno))
        return false;
    if (!cartellaDati.isEmpty() && QFileInfo(cartellaDati).isDir() &&
        !CopiaMancanti(cartellaDati, cartella))
        return false;
    if (installa)
        installa(cartella);
    // A copy started at the same instant may have finished the folder and removed the mark.
    return EliminaFileNormale(segno) || !QFileInfo::exists(segno);
}

} // namespace

bool PreparaCartellaProgramma(const QString& cartella, const QString& cartellaDati,
                              const std::function<void(const QString&)>& installa) {
    return Prepara(cartella, cartellaDati, installa);
}

void VerificaArchivioProgramma(const QString& cartella) {
    const QString voce = VoceNonApribile(PercorsoArchivio(cartella), Collegamento::SoloProprio);
    if (!voce.isEmpty())
        throw Errore(ErroreAccessoFile,
                     QString::fromUtf8(testi_cartella::ArchivioNonFile).arg(voce));
}

QString CartellaDatiInstallati(const QString& cartellaEseguibile) {
    return QDir(cartellaEseguibile).filePath(QStringLiteral("data"));
}

} // namespace gravo
