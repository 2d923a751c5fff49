#include "platform/db/scarto_conversione.h"

#include "platform/db/connessione.h"
#include "platform/db/db_engine.h"
#include "platform/db/errore_db.h"
#include "platform/file/apertura_file.h"
#include "platform/file/blocco_file.h"
#include "platform/file/temporanei_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>

#include <cerrno>
#include <functional>

#ifndef Q_OS_WIN
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace gravo::db {

namespace {

constexpr int CifreNome = 6;
// Beyond "mirtillo" and its derived names, random ones: rarely even one.
constexpr int TentativiCasuali = 64;
// A database's header: the mark lies in it.
constexpr qsizetype LunghezzaIntestazione = 100;

QByteArray NomeBase() {
    return QByteArray(NomeProvvisorioConversione);
}

// The names a scratch file takes, in their order: "mirtillo", the derived names that a later
// rebuild finds even in a folder it may not list, then random ones.
QByteArrayList NomiFissi() {
    QByteArrayList nomi{NomeBase()};
    for (const QString& derivato : NomiDerivati(QString::fromLatin1(NomeBase())))
        nomi.append(QFile::encodeName(derivato));
    return nomi;
}

QByteArray NomeCasuale() {
    return NomeBase() + '.' +
           QByteArray::number(QRandomGenerator::global()->generate() & 0xFFFFFF, 16)
               .rightJustified(CifreNome, '0');
}

// Whether `nome` is one of the names that a scratch file takes.
bool NomeDiScarto(const QByteArray& nome) {
    const QByteArray base = NomeBase();
    if (nome == base)
        return true;
    if (nome.size() != base.size() + 1 + CifreNome || !nome.startsWith(base + '.'))
        return false;
    for (qsizetype i = base.size() + 1; i < nome.size(); ++i) {
        const char c = nome[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

// Tries `prova` on each name in turn until one is not taken: 0 with the name in `nome`, or the
// system's error number.
int PrimoNomeLibero(QByteArray& nome, const std::function<int(const QByteArray&)>& prova) {
    const QByteArrayList fissi = NomiFissi();
    for (int tentativo = 0; tentativo < fissi.size() + TentativiCasuali; ++tentativo) {
        nome = tentativo < fissi.size() ? fissi[tentativo] : NomeCasuale();
        const int errore = prova(nome);
        if (errore != EEXIST)
            return errore;
    }
    nome.clear();
    return EEXIST;
}

#ifndef Q_OS_WIN

constexpr int Nessuno = -1;

bool StessoFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The folder, for the calls relative to it: one that this account may enter without listing it
// (0733) is enough.
int ApriCartella(const QString& cartella) {
    return ::open(QFile::encodeName(cartella).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

// Writes the whole of `dati` at the start of the file: 0, or the system's error number.
int ScriviTutto(int fd, const QByteArray& dati) {
    qsizetype scritti = 0;
    while (scritti < dati.size()) {
        const ssize_t n = ::pwrite(fd, dati.constData() + scritti,
                                   static_cast<size_t>(dati.size() - scritti), scritti);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : EIO;
        scritti += n;
    }
    return 0;
}

// Held from here, then marked. Where the system takes no such lock the file goes on unheld: a
// later rebuild's lock is refused in the same way, and only the engine's and the guard's locks
// then tell a living rebuild's file.
int Prepara(int fd, const QByteArray& immagine) {
    ::flock(fd, LOCK_EX | LOCK_NB);
    return ScriviTutto(fd, immagine);
}

// Whether a process holds a lock of the engine's on the file (a connection in a transaction, a
// copy that keeps a job open); a question that fails counts as held. Asked of the open file
// description, so that a lock of this process counts too.
bool BloccatoDalMotore(int fd) {
    struct flock prova {};
    prova.l_type = F_WRLCK;
    prova.l_whence = SEEK_SET;
#ifdef F_OFD_GETLK
    if (::fcntl(fd, F_OFD_GETLK, &prova) == 0)
        return prova.l_type != F_UNLCK;
    prova = {};
    prova.l_type = F_WRLCK;
    prova.l_whence = SEEK_SET;
#endif
    return ::fcntl(fd, F_GETLK, &prova) != 0 || prova.l_type != F_UNLCK;
}

// A journal of this account's with one name at `nome` goes; anything else there stays.
void RimuoviGiornale(int cartella, const QByteArray& nome) {
    struct stat voce {};
    if (::fstatat(cartella, nome.constData(), &voce, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(voce.st_mode) && voce.st_nlink == 1 && voce.st_uid == ::geteuid())
        ::unlinkat(cartella, nome.constData(), 0);
}

// The file at `nome` goes only where it is what a killed rebuild of this account left: looked at
// without opening it first (the job under another name, a database this process has open are
// never opened, since closing a descriptor of theirs would drop the engine's locks on them),
// then through a descriptor of its own that is checked to be the same file.
void RimuoviSeAbbandonato(int cartella, const QString& percorsoCartella, const QByteArray& nome,
                          const struct stat* lavoro) {
    struct stat voce {};
    if (::fstatat(cartella, nome.constData(), &voce, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(voce.st_mode) || voce.st_nlink != 1 || voce.st_uid != ::geteuid() ||
        (lavoro != nullptr && StessoFile(voce, *lavoro)))
        return;
    const QString percorso = QDir(percorsoCartella).filePath(QFile::decodeName(nome));
    if (DatabaseApertoNelProcesso(percorso))
        return;
    const int fd =
        ApriFileNormale(QFile::encodeName(percorso), O_RDONLY | O_CLOEXEC, Collegamento::Rifiuta);
    if (fd == Nessuno)
        return;
    struct stat aperto {};
    QByteArray intestazione(LunghezzaIntestazione, '\0');
    const bool abbandonato =
        ::fstat(fd, &aperto) == 0 && StessoFile(aperto, voce) && aperto.st_nlink == 1 &&
        aperto.st_uid == ::geteuid() &&
        ::pread(fd, intestazione.data(), LunghezzaIntestazione, 0) == LunghezzaIntestazione &&
        IntestazioneMarcata(intestazione, MarchioScarto) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        !BloccatoDalMotore(fd) && !BloccoFile::Tenuto(percorso);
    if (abbandonato) {
        // The journal first: a kill in between leaves the file, found again next time.
        RimuoviGiornale(cartella, nome + "-journal");
        struct stat ora {};
        if (::fstatat(cartella, nome.constData(), &ora, AT_SYMLINK_NOFOLLOW) == 0 &&
            StessoFile(ora, aperto))
            ::unlinkat(cartella, nome.constData(), 0);
    }
    ::close(fd);
}

#endif

} // namespace

QString PrimoPercorsoScarto(const QString& percorsoLavoro) {
    return QDir(QFileInfo(percorsoLavoro).path())
        .filePath(QString::fromLatin1(NomeProvvisorioConversione));
}

ScartoConversione::ScartoConversione(const QString& percorsoLavoro) {
    const QString cartella = QFileInfo(percorsoLavoro).absolutePath();
    const QByteArray immagine = ImmagineDatabaseMarcato(MarchioScarto);
#ifdef Q_OS_WIN
    QFile file;
    const int errore = PrimoNomeLibero(nome_, [&](const QByteArray& nome) {
        file.setFileName(QDir(cartella).filePath(QFile::decodeName(nome)));
        if (file.open(QIODevice::ReadWrite | QIODevice::NewOnly))
            return 0;
        return file.exists() ? EEXIST : EACCES;
    });
    if (errore != 0 || file.write(immagine) != immagine.size()) {
        if (errore == 0)
            file.remove();
        throw ErroreDb(ErroreDb::FileNonApribile,
                       QDir::toNativeSeparators(PrimoPercorsoScarto(percorsoLavoro)),
                       MotivoSistema(errore != 0 ? errore : ENOSPC));
    }
#else
    cartella_ = ApriCartella(cartella);
    if (cartella_ == Nessuno)
        throw ErroreDb(ErroreDb::FileNonApribile, QDir::toNativeSeparators(cartella),
                       MotivoSistema(errno));
    int errore = ENOTSUP;
#ifdef O_TMPFILE
    // Made without a name where the file system can: it has its mark and its hold before any
    // name leads to it, and a kill before leaves nothing.
    fd_ = ::openat(cartella_, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd_ != Nessuno) {
        errore = Prepara(fd_, immagine);
        if (errore != 0) {
            ::close(std::exchange(fd_, Nessuno));
            throw ErroreDb(ErroreDb::FileNonApribile,
                           QDir::toNativeSeparators(PrimoPercorsoScarto(percorsoLavoro)),
                           MotivoSistema(errore));
        }
        const QByteArray aperto = "/proc/self/fd/" + QByteArray::number(fd_);
        errore = PrimoNomeLibero(nome_, [&](const QByteArray& nome) {
            return ::linkat(AT_FDCWD, aperto.constData(), cartella_, nome.constData(),
                            AT_SYMLINK_FOLLOW) == 0
                       ? 0
                       : errno;
        });
        if (errore != 0)
            ::close(std::exchange(fd_, Nessuno));
    }
#endif
    // Where it cannot: made at its name as a new file, then held and marked at once.
    if (fd_ == Nessuno) {
        errore = PrimoNomeLibero(nome_, [&](const QByteArray& nome) {
            fd_ = ::openat(cartella_, nome.constData(),
                           O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            return fd_ == Nessuno ? errno : 0;
        });
        if (errore == 0) {
            errore = Prepara(fd_, immagine);
            if (errore != 0) {
                ::unlinkat(cartella_, nome_.constData(), 0);
                ::close(std::exchange(fd_, Nessuno));
            }
        }
    }
    if (errore != 0) {
        ::close(std::exchange(cartella_, Nessuno));
        throw ErroreDb(ErroreDb::FileNonApribile,
                       QDir::toNativeSeparators(PrimoPercorsoScarto(percorsoLavoro)),
                       MotivoSistema(errore));
    }
#endif
    percorso_ = QDir(cartella).filePath(QFile::decodeName(nome_));
}

ScartoConversione::~ScartoConversione() {
#ifndef Q_OS_WIN
    if (fd_ != Nessuno)
        ::close(fd_);
    if (cartella_ != Nessuno)
        ::close(cartella_);
#endif
}

bool ScartoConversione::NomeProprio() const {
#ifdef Q_OS_WIN
    return true;
#else
    struct stat tenuto {};
    struct stat nome {};
    return fd_ != Nessuno && !nome_.isEmpty() && ::fstat(fd_, &tenuto) == 0 &&
           ::fstatat(cartella_, nome_.constData(), &nome, AT_SYMLINK_NOFOLLOW) == 0 &&
           StessoFile(tenuto, nome);
#endif
}

std::optional<IdentitaFile> ScartoConversione::Identita() const {
#ifdef Q_OS_WIN
    return IdentitaDi(percorso_);
#else
    struct stat tenuto {};
    if (fd_ == Nessuno || ::fstat(fd_, &tenuto) != 0)
        return std::nullopt;
    return IdentitaFile{static_cast<unsigned long long>(tenuto.st_dev),
                        static_cast<unsigned long long>(tenuto.st_ino)};
#endif
}

Database ScartoConversione::ApriDatabase() const {
    const auto proprio = [this] { return NomeProprio(); };
    try {
        return CompletaDatabaseNuovo(percorso_, proprio);
    } catch (const ErroreDb& e) {
        if (e.numero() != ErroreDb::DatabaseEsistente && !NomeProprio())
            throw ErroreDb(ErroreDb::DatabaseEsistente, percorso_);
        throw;
    }
}

void ScartoConversione::Rimuovi() {
#ifndef Q_OS_WIN
    if (fd_ == Nessuno || nome_.isEmpty())
        return;
    RimuoviGiornale(cartella_, nome_ + "-journal");
    if (NomeProprio())
        ::unlinkat(cartella_, nome_.constData(), 0);
    nome_.clear();
#endif
}

void RimuoviScartiAbbandonati(const QString& percorsoLavoro) {
#ifdef Q_OS_WIN
    Q_UNUSED(percorsoLavoro);
#else
    const QString percorsoCartella = QFileInfo(percorsoLavoro).absolutePath();
    const int cartella = ApriCartella(percorsoCartella);
    if (cartella == Nessuno)
        return;
    struct stat lavoro {};
    const bool conLavoro = ::stat(QFile::encodeName(percorsoLavoro).constData(), &lavoro) == 0;
    // The folder is read to its end before anything is removed; one that this account may not
    // read is searched by the fixed names alone.
    QByteArrayList nomi;
    if (DIR* elenco = ::opendir(QFile::encodeName(percorsoCartella).constData())) {
        while (const dirent* voce = ::readdir(elenco))
            if (NomeDiScarto(QByteArray(voce->d_name)))
                nomi.append(QByteArray(voce->d_name));
        ::closedir(elenco);
    } else {
        nomi = NomiFissi();
    }
    for (const QByteArray& nome : std::as_const(nomi))
        RimuoviSeAbbandonato(cartella, percorsoCartella, nome, conLavoro ? &lavoro : nullptr);
    ::close(cartella);
#endif
}

} // namespace gravo::db
