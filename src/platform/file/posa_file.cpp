#include "platform/file/posa_file.h"

#include "platform/file/temporanei_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QtGlobal>
#include <atomic>

#ifndef Q_OS_WIN
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#endif

namespace gravo {

namespace {

std::atomic<bool> soloNomeProprio{false};

std::function<void()>& OsservaProvvisorio() {
    static std::function<void()> osserva;
    return osserva;
}

} // namespace

#ifndef Q_OS_WIN

namespace {

constexpr int Nessuno = -1;

// A random provisional name, beyond the derived ones: the file's name, ".", mkostemps' six
// letters or digits and this ending, which marks it as the program's. A user's file named as the
// lock file and any six letters ("JOB.MDB.lock.backup") is never taken for one.
constexpr char FineProvvisorio[] = ".provvisorio";
constexpr char ModelloProvvisorio[] = ".XXXXXX.provvisorio";
constexpr int CifreProvvisorio = 6;
// A provisional file that another maker's cleaning took between its making and its hold, or
// whose name went before its link, is made again under a new name: rarely even once.
constexpr int TentativiProvvisorio = 100;

// How a file made whole went into place. Riprova: its provisional name went before the link,
// taken by another maker's cleaning before the file was held; it is made again.
enum class Posa { Fatta, NomePreso, NonSupportata, Fallita, Riprova };

// Made without a name, where the file system can: nothing is left behind by a process killed
// before the link.
Posa PosaSenzaNome(const QByteArray& nome, const QByteArray& cartella,
                   const std::function<void(int)>& daiPermessi, int& fd) {
#ifdef O_TMPFILE
    if (soloNomeProprio.load())
        return Posa::NonSupportata;
    fd = ::open(cartella.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd == Nessuno)
        return Posa::NonSupportata;
    daiPermessi(fd);
    const QByteArray aperto = "/proc/self/fd/" + QByteArray::number(fd);
    if (::linkat(AT_FDCWD, aperto.constData(), AT_FDCWD, nome.constData(), AT_SYMLINK_FOLLOW) == 0)
        return Posa::Fatta;
    const int codice = errno;
    ::close(std::exchange(fd, Nessuno));
    errno = codice;
    return codice == EEXIST ? Posa::NomePreso : Posa::NonSupportata;
#else
    Q_UNUSED(nome);
    Q_UNUSED(cartella);
    Q_UNUSED(daiPermessi);
    Q_UNUSED(fd);
    return Posa::NonSupportata;
#endif
}

// A new file of a provisional name of the file `nome`: the first of the derived names
// (NomiDerivati) that nothing takes, so that the next holder finds what a killed maker left
// even where it may not list the folder; beyond as many makers at once, a random one. Made as
// open as the maker's mask allows, not closed to all others, so that an account that finds it
// left by a maker killed before it had its rights may still open it to hold it and remove it.
int CreaProvvisorio(const QByteArray& nome, QByteArray& provvisorio) {
    for (const QString& derivato : NomiDerivati(QFile::decodeName(nome))) {
        provvisorio = QFile::encodeName(derivato);
        const int fd = ::open(provvisorio.constData(),
                              O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd != Nessuno || errno != EEXIST)
            return fd;
    }
    provvisorio = nome + ModelloProvvisorio;
    return ::mkostemps(provvisorio.data(), static_cast<int>(sizeof FineProvvisorio - 1), O_CLOEXEC);
}

// One try under a fresh provisional name that nobody else opens: the file is made, held from
// its making to the removal of that name, so that another maker's cleaning never takes it
// meanwhile, given its rights, then linked to the file's name. Where the system takes no such
// lock nobody's cleaning can remove the file either, and it goes on unheld.
Posa ProvaNomeProprio(const QByteArray& nome, const std::function<void(int)>& daiPermessi,
                      int& fd) {
    QByteArray provvisorio;
    fd = CreaProvvisorio(nome, provvisorio);
    if (fd == Nessuno)
        return Posa::Fallita;
    int codice = 0;
    {
        FileTrattenuto trattenuto;
        // A lock refused because someone holds the file is another maker's cleaning, which
        // removes it; any other refusal is a system that takes no such lock.
        const bool tenuto = trattenuto.trattieni(QFile::decodeName(provvisorio));
        const bool preso = !tenuto && errno == EWOULDBLOCK;
        if (preso || !NomeDelDescrittore(fd, provvisorio)) {
            codice = ENOENT; // taken before it was held
        } else {
            daiPermessi(fd);
            if (const std::function<void()>& osserva = OsservaProvvisorio())
                osserva();
            if (::link(provvisorio.constData(), nome.constData()) != 0)
                codice = errno;
            ::unlink(provvisorio.constData());
        }
    }
    if (codice == 0)
        return Posa::Fatta;
    ::close(std::exchange(fd, Nessuno));
    errno = codice;
    return codice == ENOENT   ? Posa::Riprova
           : codice == EEXIST ? Posa::NomePreso
                              : Posa::NonSupportata;
}

// Made under a provisional name of its own, then linked to the file's name.
Posa PosaConNomeProprio(const QByteArray& nome, const std::function<void(int)>& daiPermessi,
                        int& fd) {
    for (int tentativo = 0; tentativo < TentativiProvvisorio; ++tentativo) {
        const Posa posa = ProvaNomeProprio(nome, daiPermessi, fd);
        if (posa != Posa::Riprova)
            return posa;
    }
    errno = EAGAIN;
    return Posa::Fallita;
}

// Whether `nome` is one of the random provisional names that mkostemps gives the file named
// `base`.
bool NomeProvvisorioCasuale(const char* nome, const QByteArray& base) {
    const std::size_t lunghezza = std::strlen(nome);
    const std::size_t fine = sizeof FineProvvisorio - 1;
    const std::size_t inizio = static_cast<std::size_t>(base.size()) + 1;
    if (lunghezza != inizio + CifreProvvisorio + fine ||
        std::strncmp(nome, base.constData(), static_cast<std::size_t>(base.size())) != 0 ||
        nome[base.size()] != '.' ||
        std::strcmp(nome + inizio + CifreProvvisorio, FineProvvisorio) != 0)
        return false;
    for (std::size_t i = inizio; i < inizio + CifreProvvisorio; ++i) {
        const char c = nome[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            return false;
    }
    return true;
}

// Removes the provisional file `nome` of the folder open at `cartella` when a dead maker left it:
// a regular file, still empty (a maker writes nothing in it), that nobody holds, and only while
// the name still leads to the file looked at and held. A link, or anything but a file, is
// neither opened nor removed.
void RimuoviSeAbbandonato(int cartella, const char* nome) {
    struct stat visto {};
    if (::fstatat(cartella, nome, &visto, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(visto.st_mode))
        return;
    // A lock takes an open file, not a readable one (see FileTrattenuto::trattieni).
    int fd = ::openat(cartella, nome, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd == Nessuno && errno == EACCES)
        fd = ::openat(cartella, nome, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd == Nessuno)
        return;
    struct stat aperto {};
    struct stat ora {};
    if (::fstat(fd, &aperto) == 0 && S_ISREG(aperto.st_mode) && aperto.st_size == 0 &&
        aperto.st_dev == visto.st_dev && aperto.st_ino == visto.st_ino &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::fstatat(cartella, nome, &ora, AT_SYMLINK_NOFOLLOW) == 0 && ora.st_dev == aperto.st_dev &&
        ora.st_ino == aperto.st_ino)
        ::unlinkat(cartella, nome, 0);
    ::close(fd);
}

} // namespace

int PosaFileNuovo(const QByteArray& nome, const QByteArray& cartella,
                  const std::function<void(int)>& daiPermessi) {
    int fd = Nessuno;
    Posa posa = PosaSenzaNome(nome, cartella, daiPermessi, fd);
    if (posa == Posa::NonSupportata)
        posa = PosaConNomeProprio(nome, daiPermessi, fd);
    if (posa == Posa::NonSupportata) {
        fd = ::open(nome.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd != Nessuno)
            daiPermessi(fd);
    }
    return posa == Posa::Fatta || posa == Posa::NonSupportata ? fd : Nessuno;
}

// Only the program's own names are candidates: the derived names, and the random ones marked by
// their ending. The folder, opened once, is read to its end before anything is removed; one that
// this account may not read is searched by the derived names alone. Every look, opening and
// removal goes through the folder's descriptor. A provisional file goes only while held here,
// and only when its name still leads to the file held: a living maker's is never taken,
// whatever name it has meanwhile.
void RimuoviProvvisoriAbbandonati(const QString& percorso) {
    const QFileInfo file(percorso);
    const QByteArray base = QFile::encodeName(file.fileName());
#ifdef O_PATH
    const int modoCartella = O_PATH | O_DIRECTORY | O_CLOEXEC; // enough to look and remove
#else
    const int modoCartella = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif
    const int cartella = ::open(QFile::encodeName(file.absolutePath()).constData(), modoCartella);
    if (cartella == Nessuno)
        return;
    QList<QByteArray> derivati;
    for (const QString& derivato : NomiDerivati(file.absoluteFilePath()))
        derivati.append(QFile::encodeName(QFileInfo(derivato).fileName()));
    QList<QByteArray> abbandonati;
    const int lettura = ::openat(cartella, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (DIR* elenco = lettura == Nessuno ? nullptr : ::fdopendir(lettura)) {
        while (const dirent* voce = ::readdir(elenco))
            if (derivati.contains(QByteArray(voce->d_name)) ||
                NomeProvvisorioCasuale(voce->d_name, base))
                abbandonati.append(QByteArray(voce->d_name));
        ::closedir(elenco);
    } else {
        if (lettura != Nessuno)
            ::close(lettura);
        abbandonati = derivati;
    }
    for (const QByteArray& nome : std::as_const(abbandonati))
        RimuoviSeAbbandonato(cartella, nome.constData());
    ::close(cartella);
}

#else

void RimuoviProvvisoriAbbandonati(const QString& percorso) {
    Q_UNUSED(percorso); // nothing here is made under a provisional name
}

#endif

namespace prova {

void SimulaSenzaFileSenzaNome(bool soloNomeProprioSimulato) {
    soloNomeProprio.store(soloNomeProprioSimulato);
}

void OsservaNomeProvvisorio(std::function<void()> osserva) {
    OsservaProvvisorio() = std::move(osserva);
}

} // namespace prova

} // namespace gravo
