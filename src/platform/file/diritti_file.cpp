// Rights taken over by a new file, and the one copy of a file's bytes.
#include "platform/file/diritti_file.h"

#include "platform/errore.h"
#include "platform/testo/file_testo.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <algorithm>

#ifndef Q_OS_WIN
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace gravo {

namespace {

constexpr long ErroreAccessoFile = 75;

#ifndef Q_OS_WIN
// Masking with 07777 drops the file type and keeps the permission, set-id and sticky bits: 0100644
// becomes 0644. Ownership is judged by the effective user, the one new files are made under.
DirittiFile Diritti(const struct stat& voce) {
    return {static_cast<unsigned>(voce.st_mode & 07777), static_cast<unsigned>(voce.st_gid),
            voce.st_uid == ::geteuid()};
}

// The mask as the system keeps it for this process: read where the system shows it, so that
// no other thread ever makes a file under a mask changed for a moment.
std::optional<unsigned> MascheraMostrata() {
    QFile stato(QStringLiteral("/proc/self/status"));
    if (!stato.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (int righe = 0; righe < 200 && !stato.atEnd(); ++righe) {
        const QByteArray riga = stato.readLine(256);
        if (!riga.startsWith("Umask:"))
            continue;
        bool letto = false;
        const unsigned maschera = riga.mid(6).trimmed().toUInt(&letto, 8);
        if (letto)
            return maschera;
    }
    return std::nullopt;
}
#endif

} // namespace

// Without Segui a link is looked at itself, so it fails the regular-file test and gives nullopt,
// as a folder or a missing name does.
std::optional<DirittiFile> DirittiDi(const QString& percorso, Collegamento collegamento) {
#ifdef Q_OS_WIN
    const QFileInfo voce(percorso);
    if (!voce.isFile() || (voce.isSymLink() && collegamento != Collegamento::Segui))
        return std::nullopt;
    // Here modo holds Qt's permission flags, not Unix mode bits; DaiDiritti by path hands them
    // back to Qt unchanged.
    return DirittiFile{static_cast<unsigned>(voce.permissions()), 0, true};
#else
    const QByteArray nome = QFile::encodeName(percorso);
    struct stat voce {};
    const int esito = collegamento == Collegamento::Segui ? ::stat(nome.constData(), &voce)
                                                          : ::lstat(nome.constData(), &voce);
    if (esito != 0 || !S_ISREG(voce.st_mode))
        return std::nullopt;
    return Diritti(voce);
#endif
}

std::optional<DirittiFile> DirittiAperto(const QFile& file) {
#ifdef Q_OS_WIN
    return DirittiDi(file.fileName());
#else
    struct stat voce {};
    // Asking the descriptor ties the answer to the file already open, even if its name has since
    // been given to another.
    if (file.handle() < 0 || ::fstat(file.handle(), &voce) != 0)
        return std::nullopt;
    return Diritti(voce);
#endif
}

unsigned ModoPredefinito() {
#ifdef Q_OS_WIN
    return 0666;
#else
    if (const std::optional<unsigned> maschera = MascheraMostrata())
        return 0666u & ~*maschera;
    // umask tells the old mask only by setting a new one, so 022 stands until the next call puts
    // the old one back.
    const mode_t maschera = ::umask(022);
    ::umask(maschera);
    // Bits set in the mask are taken away from 0666: 022 leaves 0644, 077 leaves 0600.
    return 0666u & ~static_cast<unsigned>(maschera);
#endif
}

void DaiDiritti(int fd, const std::optional<DirittiFile>& modello) {
#ifdef Q_OS_WIN
    Q_UNUSED(fd);
    Q_UNUSED(modello);
#else
    if (!modello || fd < 0)
        return;
    // Rights of a file owned by someone else are not taken over: the new file gets the default
    // mode and keeps its group.
    if (!modello->propri) {
        (void)::fchmod(fd, static_cast<mode_t>(ModoPredefinito()));
        return;
    }
    // The present group is needed so that fchown is called only for a real change. Failures of
    // either call are ignored, and the mode is masked with 0777, so a model of 04755 gives 0755.
    struct stat attuale {};
    if (::fstat(fd, &attuale) != 0)
        return;
    // The group first: changing it may clear bits that the mode then sets again. Only a member
    // of the group (or the administrator) may give it.
    if (attuale.st_gid != modello->gruppo)
        (void)::fchown(fd, static_cast<uid_t>(-1), static_cast<gid_t>(modello->gruppo));
    (void)::fchmod(fd, static_cast<mode_t>(modello->modo & 0777));
#endif
}

void DaiDiritti(const QString& percorso, const std::optional<DirittiFile>& modello) {
#ifdef Q_OS_WIN
    if (modello)
        QFile::setPermissions(percorso, modello->propri ? QFileDevice::Permissions(modello->modo)
                                                        : QFileDevice::Permissions(0x6666));
#else
    if (!modello)
        return;
    // A descriptor of the entry itself, which opens nothing: a link swapped in at the name is
    // never followed, a FIFO never waited on. The rights go through the descriptor's own path.
    const int fd = ::open(QFile::encodeName(percorso).constData(),
#ifdef O_PATH
                          O_PATH |
#else
                          O_RDONLY | O_NONBLOCK |
#endif
                              O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat attuale {};
    // With O_PATH and O_NOFOLLOW a link opens as the link itself, so this test is what keeps
    // links, folders and FIFOs unchanged.
    if (::fstat(fd, &attuale) == 0 && S_ISREG(attuale.st_mode)) {
        const mode_t modo =
            static_cast<mode_t>(modello->propri ? modello->modo & 0777 : ModoPredefinito());
#ifdef O_PATH
        if (modello->propri && attuale.st_gid != modello->gruppo)
            (void)::fchownat(fd, "", static_cast<uid_t>(-1), static_cast<gid_t>(modello->gruppo),
                             AT_EMPTY_PATH);
        // fchmod refuses an O_PATH descriptor, so chmod goes through its entry in /proc:
        // descriptor 7 becomes "/proc/self/fd/7", which leads to the opened file whatever its name
        // now holds.
        const QByteArray proprio = QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(fd);
        (void)::chmod(proprio.constData(), modo);
#else
        if (modello->propri && attuale.st_gid != modello->gruppo)
            (void)::fchown(fd, static_cast<uid_t>(-1), static_cast<gid_t>(modello->gruppo));
        (void)::fchmod(fd, modo);
#endif
    }
    ::close(fd);
#endif
}

// A size equal to the limit passes. The message gives the limit in whole MiB, rounded down but at
// least 1: 5242880 shows 5, 1000 shows 1.
void VerificaLimiteCopia(const QString& nome, qint64 dimensione, qint64 limite) {
    if (dimensione <= limite)
        return;
    throw Errore(ErroreAccessoFile, QString::fromUtf8(testi_diritti::TroppoGrandePerCopia)
                                        .arg(QDir::toNativeSeparators(nome))
                                        .arg(std::max<qint64>(limite >> 20, 1)));
}

qint64 CopiaDalDescrittore(QFile& origine, const QString& nome, qint64 limite,
                           const std::function<void(QByteArrayView)>& scrivi) {
    // The size is taken once and checked before scrivi gets any bytes; what is appended to the
    // file later is not copied.
    const qint64 dimensione = origine.size();
    VerificaLimiteCopia(nome, dimensione, limite);
    QByteArray blocco(qsizetype{1} << 16, Qt::Uninitialized);
    qint64 copiati = 0;
    while (copiati < dimensione) {
        // Reading starts at the current position of origine and never asks beyond the size taken:
        // 150000 bytes go as 65536, 65536 and 18928.
        const qint64 letti =
            origine.read(blocco.data(), std::min<qint64>(blocco.size(), dimensione - copiati));
        if (letti < 0)
            throw Errore(ErroreAccessoFile,
                         QString::fromUtf8(TestoAccessoFile) + QDir::toNativeSeparators(nome));
        // A file that became shorter meanwhile ends the copy without an error, so the returned
        // count can be below the size first seen.
        if (letti == 0)
            break;
        // The view points into blocco, which the next read overwrites, so scrivi must use or copy
        // the bytes before returning.
        scrivi(QByteArrayView(blocco.constData(), letti));
        copiati += letti;
    }
    return copiati;
}

} // namespace gravo
