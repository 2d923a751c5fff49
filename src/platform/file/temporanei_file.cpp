// Temporary files beside a replaced file: their names, their locks, the removal of those a
// killed writer left, and the exchange of two names.
#include "platform/file/temporanei_file.h"

#include "platform/file/apertura_file.h"
#include "platform/file/file_blocco.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

#ifndef Q_OS_WIN
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace gravo {

namespace {

constexpr int CifreTemporaneo = 6;
// The names a writer gives first: "<percorso>.000000<fine>" to "<percorso>.00001f<fine>", the
// first that nothing takes. In a folder this account may write but not list (0733) the next
// writer finds what a killed one left by trying these names alone; only beyond as many writers
// of one file at once does a writer take a random name.
constexpr int Posti = 32;
const QString FineTemporaneo = QStringLiteral(".tmp");
const QString FineAccantonato = QStringLiteral(".riserva");

// A name beside `percorso` that is likely free: "<percorso>.XXXXXX<fine>".
QString NomeCasuale(const QString& percorso, const QString& fine) {
    return percorso +
           QStringLiteral(".%1").arg(QRandomGenerator::global()->generate() & 0xFFFFFF,
                                     CifreTemporaneo, 16, QLatin1Char('0')) +
           fine;
}

QString NomeDelPosto(const QString& percorso, int posto, const QString& fine) {
    return percorso + QStringLiteral(".%1").arg(posto, CifreTemporaneo, 16, QLatin1Char('0')) +
           fine;
}

// Whether a name is taken, also by a link that leads nowhere.
bool Preso(const QString& nome) {
#ifdef Q_OS_WIN
    return QFileInfo::exists(nome) || QFileInfo(nome).isSymLink();
#else
    struct stat voce {};
    return ::lstat(QFile::encodeName(nome).constData(), &voce) == 0;
#endif
}

// The first of the derived names that nothing takes now, else a random one. Two writers may
// both find one free: each makes its file there without replacing another's (a new file, a
// link) and tries again when the name was taken meanwhile.
QString NomeLibero(const QString& percorso, const QString& fine) {
    for (int posto = 0; posto < Posti; ++posto) {
        const QString nome = NomeDelPosto(percorso, posto, fine);
        if (!Preso(nome))
            return nome;
    }
    return NomeCasuale(percorso, fine);
}

// Whether `nome` is one of NomeCasuale's names for the file named `base` ending with `fine`.
bool NomeDi(const QString& nome, const QString& base, const QString& fine) {
    const qsizetype lunghezza = base.size() + 1 + CifreTemporaneo + fine.size();
    if (nome.size() != lunghezza || !nome.startsWith(base + u'.') || !nome.endsWith(fine))
        return false;
    for (qsizetype i = base.size() + 1; i < base.size() + 1 + CifreTemporaneo; ++i) {
        const char16_t c = nome[i].unicode();
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f')))
            return false;
    }
    return true;
}

#ifndef Q_OS_WIN
// The open file `fd` locked alone without waiting; refused, it is closed, errno saying why.
bool TieniDaSolo(int fd) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return true;
    const int numero = errno;
    ::close(fd);
    errno = numero;
    return false;
}

IdentitaFile Identita(const struct stat& voce) {
    return {static_cast<unsigned long long>(voce.st_dev),
            static_cast<unsigned long long>(voce.st_ino)};
}

// Whether this process has the file `cercato` open under a descriptor other than `escluso`.
bool ApertoNelProcesso(const IdentitaFile& cercato, int escluso) {
    const auto aperto = [&](int fd) {
        struct stat voce {};
        return fd != escluso && ::fstat(fd, &voce) == 0 && Identita(voce) == cercato;
    };
#ifdef Q_OS_LINUX
    if (DIR* cartella = ::opendir("/proc/self/fd")) {
        bool trovato = false;
        while (const dirent* voce = ::readdir(cartella)) {
            char* fine = nullptr;
            const long fd = std::strtol(voce->d_name, &fine, 10);
            if (fine != voce->d_name && *fine == '\0' && aperto(static_cast<int>(fd))) {
                trovato = true;
                break;
            }
        }
        ::closedir(cartella);
        return trovato;
    }
#endif
    const long massimo = std::min<long>(::sysconf(_SC_OPEN_MAX), 1L << 16);
    for (int fd = 0; fd < massimo; ++fd)
        if (aperto(fd))
            return true;
    return false;
}
#endif

} // namespace

std::optional<IdentitaFile> IdentitaDi(const QString& percorso) {
#ifdef Q_OS_WIN
    Q_UNUSED(percorso);
    return std::nullopt;
#else
    struct stat voce {};
    if (percorso.isEmpty() || ::stat(QFile::encodeName(percorso).constData(), &voce) != 0)
        return std::nullopt;
    return Identita(voce);
#endif
}

FileTrattenuto::~FileTrattenuto() {
#ifndef Q_OS_WIN
    if (fd_ >= 0)
        ::close(fd_);
#endif
}

FileTrattenuto::FileTrattenuto(FileTrattenuto&& altro) noexcept
    : fd_(std::exchange(altro.fd_, -1)) {}

FileTrattenuto& FileTrattenuto::operator=(FileTrattenuto&& altro) noexcept {
    if (this != &altro) {
        FileTrattenuto liberato(std::move(*this));
        fd_ = std::exchange(altro.fd_, -1);
    }
    return *this;
}

bool FileTrattenuto::trattieni(const QString& percorso) {
#ifdef Q_OS_WIN
    // A file that its writer keeps open cannot be removed: that is the lock here.
    Q_UNUSED(percorso);
    return true;
#else
    *this = FileTrattenuto();
    const QByteArray nome = QFile::encodeName(percorso);
    // A lock takes an open file, not a readable one: in a folder that other accounts may write
    // but not list a file has the folder's 0622, and another account opens it for writing only
    // (never to write: nothing is written through it). A FIFO or a device at the name is no
    // file of ours: refused at once, never waited on.
    int fd = ApriFileNormale(nome, O_RDONLY, Collegamento::Rifiuta);
    if (fd < 0 && errno == EACCES)
        fd = ApriFileNormale(nome, O_WRONLY, Collegamento::Rifiuta);
    if (fd < 0 || !TieniDaSolo(fd))
        return false;
    fd_ = fd;
    return true;
#endif
}

bool FileTrattenuto::trattieniSalvo(const QString& percorso,
                                    const std::vector<IdentitaFile>& intoccabili) {
#if defined(Q_OS_WIN) || !defined(O_PATH)
    Q_UNUSED(intoccabili);
    return trattieni(percorso);
#else
    *this = FileTrattenuto();
    const QByteArray nome = QFile::encodeName(percorso);
    // A descriptor of the entry itself: opening it opens nothing (a FIFO is not waited on),
    // and closing it drops no lock of this process.
    const int voce = ::open(nome.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (voce < 0)
        return false;
    struct stat visto {};
    int numero = 0;
    if (::fstat(voce, &visto) != 0)
        numero = errno;
    else if (!S_ISREG(visto.st_mode))
        numero = ErroreNonFileNormale;
    else if (std::find(intoccabili.begin(), intoccabili.end(), Identita(visto)) !=
                 intoccabili.end() ||
             ApertoNelProcesso(Identita(visto), voce))
        numero = EBUSY;
    if (numero != 0) {
        ::close(voce);
        errno = numero;
        return false;
    }
    // The very file looked at, opened again through its descriptor: a name swapped meanwhile
    // leads nowhere else. As trattieni, for writing where it may not be read.
    const QByteArray proprio = QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(voce);
    int fd = ::open(proprio.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && errno == EACCES)
        fd = ::open(proprio.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
        // No /proc: the name opened once more, and refused when it leads elsewhere by now.
        fd = ApriFileNormale(nome, O_RDONLY, Collegamento::Rifiuta);
        if (fd < 0 && errno == EACCES)
            fd = ApriFileNormale(nome, O_WRONLY, Collegamento::Rifiuta);
    }
    numero = errno;
    ::close(voce);
    if (fd < 0) {
        errno = numero;
        return false;
    }
    struct stat aperto {};
    if (::fstat(fd, &aperto) != 0 || Identita(aperto) != Identita(visto)) {
        ::close(fd);
        errno = ENOENT;
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!TieniDaSolo(fd))
        return false;
    fd_ = fd;
    return true;
#endif
}

bool FileTrattenuto::trattieniAperto(int descrittore, const QString& percorso) {
#ifdef Q_OS_WIN
    Q_UNUSED(descrittore);
    Q_UNUSED(percorso);
    return true;
#else
    *this = FileTrattenuto();
    const int fd = ::fcntl(descrittore, F_DUPFD_CLOEXEC, 0);
    if (fd < 0 || !TieniDaSolo(fd))
        return false;
    fd_ = fd;
    if (eAncora(percorso))
        return true;
    *this = FileTrattenuto();
    errno = ENOENT;
    return false;
#endif
}

bool FileTrattenuto::eAncora(const QString& percorso) const {
#ifdef Q_OS_WIN
    Q_UNUSED(percorso);
    return true;
#else
    return fd_ >= 0 && NomeDelDescrittore(fd_, QFile::encodeName(percorso));
#endif
}

namespace {

// The names of the files beside `percorso` that NomeLibero gives with `fine`: by the folder's
// list, which also shows the random names of earlier versions, or, in a folder this account
// may not list, by trying each derived name.
QStringList NomiCasuali(const QString& percorso, const QString& fine) {
    const QFileInfo target(percorso);
    const QDir cartella = target.absoluteDir();
#ifndef Q_OS_WIN
    if (::access(QFile::encodeName(cartella.absolutePath()).constData(), R_OK) != 0) {
        QStringList trovati;
        for (int posto = 0; posto < Posti; ++posto) {
            const QString nome = NomeDelPosto(target.absoluteFilePath(), posto, fine);
            if (Preso(nome))
                trovati.append(nome);
        }
        return trovati;
    }
#endif
    const QString base = target.fileName();
    // No wildcard filter: the file's own name may hold the wildcards' characters.
    const QStringList nomi =
        cartella.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    QStringList trovati;
    for (const QString& nome : nomi)
        if (NomeDi(nome, base, fine))
            trovati.append(cartella.filePath(nome));
    return trovati;
}

} // namespace

QStringList NomiDerivati(const QString& percorso, const QString& fine) {
    QStringList nomi;
    for (int posto = 0; posto < Posti; ++posto)
        nomi.append(NomeDelPosto(percorso, posto, fine));
    return nomi;
}

QString NomeTemporaneo(const QString& percorso) {
    return NomeLibero(percorso, FineTemporaneo);
}

QString CreaTemporaneoTrattenuto(const QString& percorso, FileTrattenuto& trattenuto,
                                 QString* motivo) {
    // A name found free may be taken before the file is made, and a file just made may be
    // taken for a dead writer's before it is held: the next name is tried.
    constexpr int Tentativi = 64;
    int errore = EEXIST;
    for (int tentativo = 0; tentativo < Tentativi; ++tentativo) {
        const QString nome = NomeTemporaneo(percorso);
        QFile file(nome);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (!Preso(nome)) {
                errore = errno != 0 ? errno : EACCES;
                break;
            }
            continue;
        }
        file.close();
        if (trattenuto.trattieni(nome) && trattenuto.eAncora(nome))
            return nome;
    }
    if (motivo != nullptr)
        *motivo = MotivoSistema(errore);
    return {};
}

QString NomeAccantonato(const QString& percorso) {
    return NomeLibero(percorso, FineAccantonato);
}

QStringList Accantonati(const QString& percorso) {
    return NomiCasuali(percorso, FineAccantonato);
}

bool VoceEsiste(const QString& percorso) {
    std::error_code errore;
    return std::filesystem::exists(
        std::filesystem::symlink_status(std::filesystem::path(percorso.toStdU16String()), errore));
}

#ifndef Q_OS_WIN
bool NomeDelDescrittore(int fd, const QByteArray& nome) {
    struct stat aperto {};
    struct stat sulDisco {};
    return ::fstat(fd, &aperto) == 0 && ::lstat(nome.constData(), &sulDisco) == 0 &&
           aperto.st_dev == sulDisco.st_dev && aperto.st_ino == sulDisco.st_ino;
}
#endif

bool StessoFile(const QString& a, const QString& b) {
    std::error_code errore;
    return std::filesystem::equivalent(std::filesystem::path(a.toStdU16String()),
                                       std::filesystem::path(b.toStdU16String()), errore);
}

bool StessiByte(const QString& a, const QString& b) {
    QFile primo(a);
    QFile secondo(b);
    if (!ApriFileNormale(primo, QIODevice::ReadOnly, Collegamento::SoloProprio) ||
        !ApriFileNormale(secondo, QIODevice::ReadOnly, Collegamento::SoloProprio) ||
        primo.size() != secondo.size())
        return false;
    // As far as the size the two had when opened: a file that grows meanwhile is read no
    // further.
    constexpr qint64 Blocco = qint64{1} << 16;
    for (qint64 restanti = primo.size(); restanti > 0;) {
        const QByteArray uno = primo.read(std::min(Blocco, restanti));
        const QByteArray due = secondo.read(std::min(Blocco, restanti));
        if (uno.isEmpty() || uno != due)
            return false;
        restanti -= uno.size();
    }
    return true;
}

bool StessoFileSulDisco(const QString& nome, const QString& intoccabile) {
#ifdef Q_OS_WIN
    Q_UNUSED(nome);
    Q_UNUSED(intoccabile);
    return false;
#else
    struct stat voce {};
    struct stat proprio {};
    return !intoccabile.isEmpty() && ::lstat(QFile::encodeName(nome).constData(), &voce) == 0 &&
           ::stat(QFile::encodeName(intoccabile).constData(), &proprio) == 0 &&
           voce.st_dev == proprio.st_dev && voce.st_ino == proprio.st_ino;
#endif
}

namespace {

// Each temporary of `percorso` that nobody holds, handed to `trovato` while it is held here, so
// that no living writer takes it meanwhile.
template <class Azione>
void PerOgniAbbandonato(const QString& percorso, const std::vector<IdentitaFile>& intoccabili,
                        Azione trovato) {
    for (const QString& file : NomiCasuali(percorso, FineTemporaneo)) {
        // Taken only if the name still leads to the file held: a living writer's file never.
        FileTrattenuto trattenuto;
        if (trattenuto.trattieniSalvo(file, intoccabili) && trattenuto.eAncora(file))
            trovato(file);
    }
}

std::vector<IdentitaFile> Intoccabili(const QString& intoccabile) {
    std::vector<IdentitaFile> intoccabili;
    if (const std::optional<IdentitaFile> identita = IdentitaDi(intoccabile))
        intoccabili.push_back(*identita);
    return intoccabili;
}

// Whether the journal at `giornale` may be the one a database left beside the temporary
// `file`: a regular file of the same owner. Anything else at that name is not the program's.
bool GiornaleDelTemporaneo(const QString& giornale, const QString& file) {
#ifdef Q_OS_WIN
    Q_UNUSED(file);
    return QFileInfo(giornale).isFile();
#else
    struct stat voce {};
    struct stat temporaneo {};
    return ::lstat(QFile::encodeName(giornale).constData(), &voce) == 0 &&
           ::lstat(QFile::encodeName(file).constData(), &temporaneo) == 0 &&
           S_ISREG(voce.st_mode) && voce.st_uid == temporaneo.st_uid;
#endif
}

} // namespace

QStringList Abbandonati(const QString& percorso, const QString& intoccabile) {
    return Abbandonati(percorso, Intoccabili(intoccabile));
}

QStringList Abbandonati(const QString& percorso, const std::vector<IdentitaFile>& intoccabili) {
    QStringList trovati;
    PerOgniAbbandonato(percorso, intoccabili,
                       [&trovati](const QString& file) { trovati.append(file); });
    return trovati;
}

void RimuoviAbbandonati(const QString& percorso, const QString& intoccabile) {
    RimuoviAbbandonati(percorso, Intoccabili(intoccabile));
}

void RimuoviAbbandonati(const QString& percorso, const std::vector<IdentitaFile>& intoccabili) {
    PerOgniAbbandonato(percorso, intoccabili, [](const QString& file) {
        // The journal first: a kill in between leaves the temporary, found again next time.
        const QString giornale = file + QStringLiteral("-journal");
        if (GiornaleDelTemporaneo(giornale, file))
            QFile::remove(giornale);
        QFile::remove(file);
    });
}

int ScambiaNomi(const QString& a, const QString& b) {
#ifdef Q_OS_LINUX
    const QByteArray primo = QFile::encodeName(a);
    const QByteArray secondo = QFile::encodeName(b);
    if (::renameat2(AT_FDCWD, primo.constData(), AT_FDCWD, secondo.constData(), RENAME_EXCHANGE) ==
        0)
        return 0;
    const int numero = errno;
    return numero == EINVAL || numero == ENOSYS || numero == EOPNOTSUPP ? ENOTSUP : numero;
#else
    Q_UNUSED(a);
    Q_UNUSED(b);
    return ENOTSUP;
#endif
}

QString MotivoSistema(int numero) {
    switch (numero) {
    case EACCES:
    case EPERM:
        return QStringLiteral("accesso negato");
    case EROFS:
        return QStringLiteral("disco di sola lettura");
    case EISDIR:
        return QStringLiteral("\u00E8 una cartella");
    case ENOTDIR:
        return QStringLiteral("una parte del percorso non \u00E8 una cartella");
    case ENOENT:
        return QStringLiteral("file o cartella inesistente");
    case EIO:
        return QStringLiteral("errore di lettura o scrittura sul dispositivo");
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return QStringLiteral("disco pieno");
#ifdef ENOLCK
    case ENOLCK:
        return QStringLiteral("il servizio dei blocchi dei file non risponde");
#endif
    case ENAMETOOLONG:
        return QStringLiteral("nome troppo lungo");
    case ELOOP:
        return QStringLiteral("collegamento simbolico");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("file in uso");
    case EXDEV:
        return QStringLiteral("file su dischi diversi");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("troppi file aperti");
    case ENOTEMPTY:
    case EEXIST:
        return QStringLiteral("il nome \u00E8 gi\u00E0 occupato");
    default:
        return QStringLiteral("errore di sistema %1").arg(numero);
    }
}

} // namespace gravo
