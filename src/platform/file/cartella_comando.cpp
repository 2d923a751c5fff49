#include "platform/file/cartella_comando.h"

#include "platform/errore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <utility>
#include <vector>

#ifndef Q_OS_WIN
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace gravo {

namespace {

constexpr long ErroreAccessoFile = 75;
constexpr auto CartellaImpossibile =
    "Impossibile creare la cartella dei file temporanei in %1 (%2): controllare lo spazio "
    "libero e i permessi di quella cartella.";
// The folders' names: this prefix and six letters or digits.
constexpr char Prefisso[] = "gravo-";
constexpr int CifreNome = 6;
// The mark of a living command's folder, and the name it is made under: it appears at its
// name already locked and whole, so that a start removing dead copies' folders never finds it
// unheld while its folder is being made.
constexpr char NomeSegno[] = ".gravo-comando";
constexpr char NomeSegnoNuovo[] = ".gravo-comando.nuovo";

std::function<void()>& OsservaCostruzione() {
    static std::function<void()> osserva;
    return osserva;
}

void Osserva() {
    if (const std::function<void()>& osserva = OsservaCostruzione())
        osserva();
}

} // namespace

#ifndef Q_OS_WIN

namespace {

// The rights a command's folder is made with: private, and the sticky bit, which a private
// folder never needs, says that the program made it. The process's mask takes no part in it.
constexpr mode_t PermessiCartella = S_ISVTX | S_IRWXU;
// A name found taken, or a folder that another copy's start removed while it was being made
// (it looked half made), is tried again under a new name.
constexpr int Tentativi = 100;
// The scratch files of a command lie a level or two deep at most.
constexpr int ProfonditaMassima = 32;

// A descriptor closed with its holder.
class Descrittore {
public:
    Descrittore() = default;
    explicit Descrittore(int fd) : fd_(fd) {}
    ~Descrittore() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descrittore(Descrittore&& altro) noexcept : fd_(std::exchange(altro.fd_, -1)) {}
    Descrittore& operator=(Descrittore&& altro) noexcept {
        if (this != &altro)
            std::swap(fd_, altro.fd_);
        return *this;
    }
    Descrittore(const Descrittore&) = delete;
    Descrittore& operator=(const Descrittore&) = delete;

    int fd() const { return fd_; }
    bool valido() const { return fd_ >= 0; }
    int rilascia() { return std::exchange(fd_, -1); }

private:
    int fd_ = -1;
};

bool StessaVoce(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The content of the mark of the folder `cartella`: it names that folder, so that a mark
// copied into another folder marks nothing.
QByteArray Firma(const struct stat& cartella) {
    return QByteArrayLiteral("gravo: cartella di un comando ") +
           QByteArray::number(static_cast<qulonglong>(cartella.st_dev)) + ':' +
           QByteArray::number(static_cast<qulonglong>(cartella.st_ino)) + '\n';
}

// Whether `nome` is one of the names the folders are made under.
bool NomeCartella(const char* nome) {
    const std::size_t prefisso = sizeof Prefisso - 1;
    if (std::strlen(nome) != prefisso + CifreNome || std::strncmp(nome, Prefisso, prefisso) != 0)
        return false;
    for (std::size_t i = prefisso; i < prefisso + CifreNome; ++i) {
        const char c = nome[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            return false;
    }
    return true;
}

QByteArray NomeCasuale() {
    static constexpr char cifre[] =
        "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    QByteArray nome(Prefisso);
    for (int i = 0; i < CifreNome; ++i)
        nome += cifre[QRandomGenerator::global()->bounded(static_cast<int>(sizeof cifre - 1))];
    return nome;
}

Descrittore ApriCartella(int dentro, const char* nome) {
    return Descrittore(
        ::openat(dentro, nome, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
}

// The names in the folder open at `fd`, read to the end before anything is removed.
std::vector<QByteArray> Voci(int fd) {
    std::vector<QByteArray> nomi;
    const int copia = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (copia < 0)
        return nomi;
    DIR* cartella = ::fdopendir(copia);
    if (cartella == nullptr) {
        ::close(copia);
        return nomi;
    }
    ::rewinddir(cartella);
    while (const dirent* voce = ::readdir(cartella))
        if (std::strcmp(voce->d_name, ".") != 0 && std::strcmp(voce->d_name, "..") != 0)
            nomi.emplace_back(voce->d_name);
    ::closedir(cartella);
    return nomi;
}

void Svuota(int fd, dev_t disco, int profondita, const char* tranne);

// Removes the entry `nome` of the folder open at `cartella`, a folder emptied first, all
// through descriptors: a link is removed, never followed; a folder of another file system
// mounted there is left.
void RimuoviVoce(int cartella, const char* nome, dev_t disco, int profondita) {
    struct stat voce {};
    if (::fstatat(cartella, nome, &voce, AT_SYMLINK_NOFOLLOW) != 0)
        return;
    if (!S_ISDIR(voce.st_mode)) {
        ::unlinkat(cartella, nome, 0);
        return;
    }
    if (voce.st_dev != disco || profondita >= ProfonditaMassima)
        return;
    const Descrittore sotto = ApriCartella(cartella, nome);
    struct stat aperta {};
    if (!sotto.valido() || ::fstat(sotto.fd(), &aperta) != 0 || !StessaVoce(voce, aperta))
        return;
    Svuota(sotto.fd(), disco, profondita + 1, nullptr);
    ::unlinkat(cartella, nome, AT_REMOVEDIR);
}

// Empties the folder open at `fd`, but for the entry `tranne`.
void Svuota(int fd, dev_t disco, int profondita, const char* tranne) {
    for (const QByteArray& nome : Voci(fd))
        if (tranne == nullptr || nome != tranne)
            RimuoviVoce(fd, nome.constData(), disco, profondita);
}

// Removes the name `nome` of the folder open at `dentro` only while it still leads to the
// folder `cartella` (an empty folder: the system removes no other).
void RimuoviNomeCartella(int dentro, const char* nome, const struct stat& cartella) {
    struct stat ora {};
    if (::fstatat(dentro, nome, &ora, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(ora.st_mode) &&
        StessaVoce(ora, cartella))
        ::unlinkat(dentro, nome, AT_REMOVEDIR);
}

// Whether the folder open at `fd` (`info`) is one this account made as a command's folder.
bool CartellaDelProgramma(int fd, struct stat& info) {
    return ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() &&
           (info.st_mode & 07777) == PermessiCartella;
}

// The file `nome` of the folder open at `cartella`, opened without following a link or waiting,
// when it is a regular file of this account's with that one name, then locked alone without
// waiting (`tenuto` says whether the lock was had).
Descrittore ApriSegno(int cartella, const char* nome, bool& tenuto) {
    tenuto = false;
    Descrittore segno(::openat(cartella, nome, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (!segno.valido())
        return {};
    if (::fstat(segno.fd(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid() ||
        info.st_nlink != 1) {
        errno = ENXIO; // there, and no mark
        return {};
    }
    tenuto = ::flock(segno.fd(), LOCK_EX | LOCK_NB) == 0;
    struct stat ora {};
    if (tenuto &&
        (::fstatat(cartella, nome, &ora, AT_SYMLINK_NOFOLLOW) != 0 || !StessaVoce(ora, info)))
        tenuto = false; // another name meanwhile: not the file looked at
    return segno;
}

// Whether the file open at `fd` holds exactly `atteso`.
bool Contiene(int fd, const QByteArray& atteso) {
    QByteArray letto(atteso.size() + 1, '\0');
    qsizetype fine = 0;
    while (fine < letto.size()) {
        const ssize_t n = ::pread(fd, letto.data() + fine, static_cast<size_t>(letto.size() - fine),
                                  static_cast<off_t>(fine));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        fine += n;
    }
    return letto.left(fine) == atteso;
}

// Removes the folder `nome` of the temporary folder open at `temporanea`, opened at `fd`
// (`info`), when it is a dead copy's: one whose mark names it and nobody holds, emptied through
// its descriptor with the mark last; or one its maker left half made, holding nothing but the
// mark still being made, which nobody holds.
void RimuoviSeAbbandonata(int temporanea, const char* nome, int fd, const struct stat& info) {
    bool tenuto = false;
    if (const Descrittore segno = ApriSegno(fd, NomeSegno, tenuto); segno.valido()) {
        if (!tenuto || !Contiene(segno.fd(), Firma(info)))
            return;
        Svuota(fd, info.st_dev, 0, NomeSegno);
        ::unlinkat(fd, NomeSegno, 0);
        RimuoviNomeCartella(temporanea, nome, info);
        return;
    }
    if (errno != ENOENT)
        return;
    for (const QByteArray& voce : Voci(fd))
        if (voce != NomeSegnoNuovo)
            return;
    // Removed as found and nothing else: what its maker makes meanwhile keeps the folder.
    if (const Descrittore nuovo = ApriSegno(fd, NomeSegnoNuovo, tenuto); nuovo.valido()) {
        if (!tenuto)
            return;
        ::unlinkat(fd, NomeSegnoNuovo, 0);
    } else if (errno != ENOENT) {
        return;
    }
    RimuoviNomeCartella(temporanea, nome, info);
}

// The mark made in the folder open at `fd` (`info`), locked, written whole and put at its name:
// its descriptor, kept locked. An invalid one where the folder went meanwhile (another copy's
// start took it for half made) or the system refused (errno); where the system takes no lock
// at all the folder is given plain private rights and no mark, and so is never removed by
// another copy.
Descrittore Segna(int fd, const struct stat& info, bool& senzaBlocchi) {
    senzaBlocchi = false;
    Descrittore segno(
        ::openat(fd, NomeSegnoNuovo, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!segno.valido())
        return {};
    if (::flock(segno.fd(), LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) {
            ::unlinkat(fd, NomeSegnoNuovo, 0);
            senzaBlocchi = ::fchmod(fd, S_IRWXU) == 0;
        }
        return {};
    }
    const QByteArray firma = Firma(info);
    if (::pwrite(segno.fd(), firma.constData(), static_cast<size_t>(firma.size()), 0) !=
        firma.size())
        return {};
    Osserva();
    if (::renameat(fd, NomeSegnoNuovo, fd, NomeSegno) != 0)
        return {};
    return segno;
}

} // namespace

CartellaComando::CartellaComando() {
    const QString temporanea = QDir::tempPath();
    const Descrittore dentro(
        ::open(QFile::encodeName(temporanea).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    int errore = dentro.valido() ? EEXIST : errno;
    for (int tentativo = 0; dentro.valido() && tentativo < Tentativi; ++tentativo) {
        const QByteArray nome = NomeCasuale();
        if (::mkdirat(dentro.fd(), nome.constData(), PermessiCartella) != 0) {
            errore = errno;
            if (errore == EEXIST)
                continue;
            break;
        }
        Descrittore cartella = ApriCartella(dentro.fd(), nome.constData());
        struct stat info {};
        // The rights as given, whatever the process's mask.
        const bool fatta = cartella.valido() && ::fchmod(cartella.fd(), PermessiCartella) == 0 &&
                           CartellaDelProgramma(cartella.fd(), info);
        bool senzaBlocchi = false;
        Descrittore segno = fatta ? Segna(cartella.fd(), info, senzaBlocchi) : Descrittore();
        errore = errno;
        struct stat ora {};
        if (fatta && (segno.valido() || senzaBlocchi) &&
            ::fstatat(dentro.fd(), nome.constData(), &ora, AT_SYMLINK_NOFOLLOW) == 0 &&
            StessaVoce(ora, info)) {
            percorso_ = QDir(temporanea).filePath(QFile::decodeName(nome));
            cartella_ = cartella.rilascia();
            segno_ = segno.rilascia();
            return;
        }
        // This try's folder goes, and the next one is made under a new name.
        if (cartella.valido() && ::fstat(cartella.fd(), &info) == 0) {
            ::unlinkat(cartella.fd(), NomeSegnoNuovo, 0);
            RimuoviNomeCartella(dentro.fd(), nome.constData(), info);
        }
        if (errore == 0)
            errore = EEXIST;
    }
    throw Errore(ErroreAccessoFile,
                 QString::fromUtf8(CartellaImpossibile)
                     .arg(QDir::toNativeSeparators(temporanea), MotivoSistema(errore)));
}

CartellaComando::~CartellaComando() {
    struct stat info {};
    if (::fstat(cartella_, &info) == 0) {
        Svuota(cartella_, info.st_dev, 0, NomeSegno);
        ::unlinkat(cartella_, NomeSegno, 0);
        const QFileInfo percorso(percorso_);
        const Descrittore dentro(::open(QFile::encodeName(percorso.absolutePath()).constData(),
                                        O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (dentro.valido())
            RimuoviNomeCartella(dentro.fd(), QFile::encodeName(percorso.fileName()).constData(),
                                info);
    }
    ::close(cartella_);
    if (segno_ >= 0)
        ::close(segno_);
}

QString CartellaComando::percorso() const {
    return percorso_;
}

QString CartellaComando::file(const QString& nome) const {
    return QDir(percorso_).filePath(nome);
}

void RimuoviCartelleComandoAbbandonate() {
    const Descrittore temporanea(::open(QFile::encodeName(QDir::tempPath()).constData(),
                                        O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!temporanea.valido())
        return;
    for (const QByteArray& nome : Voci(temporanea.fd())) {
        if (!NomeCartella(nome.constData()))
            continue;
        // A first look spares opening what is plainly not this account's folder; the checks
        // that count are made on the folder opened.
        struct stat voce {};
        if (::fstatat(temporanea.fd(), nome.constData(), &voce, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISDIR(voce.st_mode) || voce.st_uid != ::geteuid())
            continue;
        const Descrittore cartella = ApriCartella(temporanea.fd(), nome.constData());
        struct stat info {};
        if (cartella.valido() && CartellaDelProgramma(cartella.fd(), info))
            RimuoviSeAbbandonata(temporanea.fd(), nome.constData(), cartella.fd(), info);
    }
}

#else

namespace {

constexpr auto ModelloCartella = "gravo-XXXXXX";

// The mark made, locked and put at its name; false, with the folder left unmarked (and so
// never removed by another copy), where the system gives no lock.
bool Segna(const QTemporaryDir& cartella, FileTrattenuto& segno) {
    QFile nuovo(cartella.filePath(QString::fromLatin1(NomeSegnoNuovo)));
    if (!nuovo.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    const bool tenuto = segno.trattieniAperto(nuovo.handle(), nuovo.fileName());
    nuovo.close();
    Osserva();
    return tenuto &&
           QFile::rename(nuovo.fileName(), cartella.filePath(QString::fromLatin1(NomeSegno)));
}

} // namespace

// A file still open cannot be removed here, nor can a folder that holds one: the mark open
// while its folder lives keeps it from another copy's start.
CartellaComando::CartellaComando()
    : cartella_(QDir(QDir::tempPath()).filePath(QString::fromLatin1(ModelloCartella))) {
    if (!cartella_.isValid())
        throw Errore(ErroreAccessoFile,
                     QString::fromUtf8(CartellaImpossibile)
                         .arg(QDir::toNativeSeparators(QDir::tempPath()), cartella_.errorString()));
    Segna(cartella_, segno_);
}

CartellaComando::~CartellaComando() = default;

QString CartellaComando::percorso() const {
    return cartella_.path();
}

QString CartellaComando::file(const QString& nome) const {
    return cartella_.filePath(nome);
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
        FileTrattenuto tenuto;
        if (tenuto.trattieni(segno) && tenuto.eAncora(segno))
            QDir(cartella).removeRecursively();
    }
}

#endif

namespace prova {

void OsservaCartellaInCostruzione(std::function<void()> osserva) {
    OsservaCostruzione() = std::move(osserva);
}

} // namespace prova

} // namespace gravo
