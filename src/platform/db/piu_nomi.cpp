/*
 * Recognises a regular file reached by more than one hard link, looks for its other names in the
 * same folder, and composes the Italian messages that explain the refusals. The opening check
 * takes those names and looks for a journal to undo beside each; the messages about a restricted
 * file reuse the same search to say where the other name is. Apart from the final advice, shared
 * by all the messages, nothing is kept between calls: each one asks the disk again. On Windows the
 * link count is not asked, and the opening check does nothing.
 */
#include "platform/db/piu_nomi.h"

#include "platform/db/connessione.h"
#include "platform/db/giornale_lavoro.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtGlobal>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace gravo::db {

namespace {

QString Nativo(const QString& percorso) {
    return QDir::toNativeSeparators(percorso);
}

#ifndef Q_OS_WIN

// The other names of the file found in its own folder: where a second name usually is, and
// the folder is read only for a file that has one.
QStringList AltriNomi(const QString& percorso) {
    struct stat file {};
    // A symbolic link is followed here, so the device and inode compared below are those of the
    // file it leads to. A failed call gives an empty list, just as a second name in another folder
    // does.
    if (::stat(QFile::encodeName(percorso).constData(), &file) != 0)
        return {};
    const QFileInfo proprio(percorso);
    const QDir cartella = proprio.absoluteDir();
    QStringList nomi;
    for (const QString& nome : cartella.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QString altro = cartella.filePath(nome);
        struct stat info {};
        // The path's own name is skipped. lstat does not follow symbolic links, so one pointing to
        // this file shows its own inode and is not taken for a hard link. The device is compared
        // too, because inode numbers are unique only within one file system.
        if (nome != proprio.fileName() &&
            ::lstat(QFile::encodeName(altro).constData(), &info) == 0 &&
            info.st_dev == file.st_dev && info.st_ino == file.st_ino)
            nomi.append(Nativo(altro));
    }
    return nomi;
}

#else

QStringList AltriNomi(const QString&) {
    return {};
}

#endif

// Why the file is only read, to follow "il suo file".
QString Perche(const QString& percorso) {
    const QStringList altri = AltriNomi(percorso);
    // The joined text carries only the inner quotes and the pattern adds the outer ones: names a
    // and b become "a", "b". An empty list means that no other name was found here, so the text
    // points to another folder.
    const QString dove = altri.isEmpty()
                             ? QStringLiteral("in un'altra cartella dello stesso disco")
                             : QStringLiteral("\"%1\"").arg(altri.join(QStringLiteral("\", \"")));
    return QStringLiteral("ha anche un altro nome sul disco (un collegamento fisico: %1). "
                          "Ogni salvataggio tiene accanto al nome usato il file che lo annulla "
                          "se il programma si chiude a metà, e chi apre il lavoro con l'altro "
                          "nome non lo vede: un salvataggio interrotto ne danneggerebbe i dati "
                          "senza avviso.")
        .arg(dove);
}

QString Rimedio() {
    return QStringLiteral("Perché il lavoro torni ad avere un solo nome, eliminare uno dei due "
                          "nomi con il gestore dei file del sistema (il programma non elimina né "
                          "sostituisce un lavoro con due nomi); oppure copiare il lavoro con "
                          "File > Salva come ... (Duplica Lavoro), usare la copia ed eliminare "
                          "i due nomi del file con il gestore dei file.");
}

} // namespace

#ifndef Q_OS_WIN

bool FileConPiuNomi(const QString& percorso) {
    struct stat info {};
    // Directories usually have several links as well, hence the test for a regular file. The count
    // covers names in every folder of the disk, while AltriNomi searches just one. A file that
    // cannot be examined counts as having a single name.
    return ::stat(QFile::encodeName(percorso).constData(), &info) == 0 && S_ISREG(info.st_mode) &&
           info.st_nlink > 1;
}

#else

// Not asked on Windows.
bool FileConPiuNomi(const QString&) {
    return false;
}

#endif

void RifiutaSalvataggioInterrottoAltroNome(const QString& percorso) {
#ifndef Q_OS_WIN
    if (!FileConPiuNomi(percorso) || DatabaseApertoNelProcesso(percorso))
        return;
    for (const QString& altro : AltriNomi(percorso)) {
        const QString interno = QDir::fromNativeSeparators(altro);
        // A journal beside the other name while a writer is active belongs to a save still under
        // way, so it is no reason to refuse. The first interrupted one found ends the search with
        // the exception.
        if (GiornaleDaAnnullare(interno) && !ScrittoreAttivo(percorso))
            throw ErroreGiornale(
                TestoSalvataggioInterrottoAltroNome(percorso, altro, FileGiornale(interno)));
    }
#else
    Q_UNUSED(percorso);
#endif
}

QString TestoSalvataggioInterrottoAltroNome(const QString& percorso, const QString& altroNome,
                                            const QString& giornale) {
    // The three paths are replaced in a single call, so a file name that itself contains "%2" is
    // left as it is.
    return QStringLiteral("Il lavoro \"%1\" non può essere aperto ora: il suo file ha anche il "
                          "nome \"%2\" (un collegamento fisico), e accanto a quel nome il file "
                          "\"%3\" contiene un salvataggio interrotto (il programma si è chiuso a "
                          "metà della scrittura), che va annullato prima di leggere il lavoro e "
                          "che con questo nome non si vede. Aprire una volta il lavoro con il "
                          "nome \"%2\": il salvataggio interrotto sarà annullato. ")
               .arg(Nativo(percorso), Nativo(altroNome), Nativo(giornale)) +
           Rimedio();
}

QString TestoLavoroConPiuNomi(const QString& percorso) {
    return QStringLiteral("Il lavoro \"%1\" viene aperto per la sola consultazione: il suo file ")
               .arg(Nativo(percorso)) +
           Perche(percorso) +
           QStringLiteral(" Importazioni, modifiche e salvataggi saranno rifiutati. ") + Rimedio();
}

QString TestoScritturaConPiuNomi(const QString& percorso) {
    return QStringLiteral("Impossibile aggiornare il database '%1': il suo file ")
               .arg(Nativo(percorso)) +
           Perche(percorso) + QStringLiteral(" Nulla è stato scritto. ") + Rimedio();
}

QString TestoManutenzioneConPiuNomi(const QString& percorso, const QString& azione) {
    return QStringLiteral("Il lavoro \"%1\" non può essere %2: il suo file ")
               .arg(Nativo(percorso), azione) +
           Perche(percorso) + QStringLiteral(" Nulla è stato cambiato. ") + Rimedio();
}

} // namespace gravo::db
