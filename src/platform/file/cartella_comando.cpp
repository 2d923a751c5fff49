#include "platform/file/cartella_comando.h"

#include "platform/errore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace gravo {

namespace {

constexpr long ErroreAccessoFile = 75;
constexpr auto CartellaImpossibile =
    "Impossibile creare la cartella dei file temporanei in %1 (%2): controllare lo spazio "
    "libero e i permessi di quella cartella.";
constexpr auto ModelloCartella = "gravo-XXXXXX";
// The mark of a living command's folder, and the name it is made under: it appears at its
// name already locked, so that a start removing dead copies' folders never finds it unheld
// while its folder is being made.
constexpr auto NomeSegno = ".gravo-comando";
constexpr auto NomeSegnoNuovo = ".gravo-comando.nuovo";

// The mark made, locked and put at its name; false, with the folder left unmarked (and so
// never removed by another copy), where the system gives no lock.
bool Segna(const QTemporaryDir& cartella, FileTrattenuto& segno) {
    QFile nuovo(cartella.filePath(QString::fromLatin1(NomeSegnoNuovo)));
    if (!nuovo.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    const bool tenuto = segno.trattieniAperto(nuovo.handle(), nuovo.fileName());
    nuovo.close();
    return tenuto &&
           QFile::rename(nuovo.fileName(), cartella.filePath(QString::fromLatin1(NomeSegno)));
}

} // namespace

CartellaComando::CartellaComando()
    : cartella_(QDir(QDir::tempPath()).filePath(QString::fromLatin1(ModelloCartella))) {
    if (!cartella_.isValid())
        throw Errore(ErroreAccessoFile,
                     QString::fromUtf8(CartellaImpossibile)
                         .arg(QDir::toNativeSeparators(QDir::tempPath()), cartella_.errorString()));
    Segna(cartella_, segno_);
}

void RimuoviCartelleComandoAbbandonate() {
    const QDir temporanea(QDir::tempPath());
    const QString modello = QString::fromLatin1(ModelloCartella).replace(u'X', u'?');
    for (const QString& nome :
         temporanea.entryList({modello}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QString cartella = temporanea.filePath(nome);
        const QString segno = QDir(cartella).filePath(QString::fromLatin1(NomeSegno));
        if (QFileInfo(cartella).isSymLink() || !QFileInfo(segno).isFile() ||
            QFileInfo(segno).isSymLink())
            continue;
        // Held while removed: a copy cannot start using a folder it did not make.
        FileTrattenuto tenuto;
        if (tenuto.trattieni(segno) && tenuto.eAncora(segno))
            QDir(cartella).removeRecursively();
    }
}

} // namespace gravo
