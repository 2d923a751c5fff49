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

// mkostemp's part of a provisional name: ".XXXXXX" after the file's name.
constexpr char SuffissoProvvisorio[] = ".XXXXXX";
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

// Whether the name leads to the file open at `fd`.
bool NomeDi(int fd, const QByteArray& nome) {
    struct stat aperto {};
    struct stat sulDisco {};
    return ::fstat(fd, &aperto) == 0 && ::lstat(nome.constData(), &sulDisco) == 0 &&
           aperto.st_dev == sulDisco.st_dev && aperto.st_ino == sulDisco.st_ino;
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
    provvisorio = nome + SuffissoProvvisorio;
    return ::mkostemp(provvisorio.data(), O_CLOEXEC);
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
        if (preso || !NomeDi(fd, provvisorio)) {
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

// Whether `nome` is one of the provisional names that mkostemp gives the file named `base`.
bool NomeProvvisorio(const char* nome, const QByteArray& base) {
    const std::size_t lunghezza = std::strlen(nome);
    if (lunghezza != static_cast<std::size_t>(base.size()) + 1 + CifreProvvisorio ||
        std::strncmp(nome, base.constData(), static_cast<std::size_t>(base.size())) != 0 ||
        nome[base.size()] != '.')
        return false;
    for (std::size_t i = lunghezza - CifreProvvisorio; i < lunghezza; ++i) {
        const char c = nome[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            return false;
    }
    return true;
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

// The folder is read to its end before anything is removed; one that this account may not
// read is searched by the derived names alone. A provisional file goes only while held here,
// and only when its name still leads to the file held: a living maker's is never taken,
// whatever name it has meanwhile.
void RimuoviProvvisoriAbbandonati(const QString& percorso) {
    const QFileInfo file(percorso);
    const QByteArray base = QFile::encodeName(file.fileName());
    QStringList abbandonati;
    if (DIR* cartella = ::opendir(QFile::encodeName(file.absolutePath()).constData())) {
        while (const dirent* voce = ::readdir(cartella))
            if (NomeProvvisorio(voce->d_name, base))
                abbandonati.append(file.absoluteDir().filePath(QFile::decodeName(voce->d_name)));
        ::closedir(cartella);
    } else {
        for (const QString& derivato : NomiDerivati(file.absoluteFilePath())) {
            struct stat voce {};
            if (::lstat(QFile::encodeName(derivato).constData(), &voce) == 0)
                abbandonati.append(derivato);
        }
    }
    for (const QString& provvisorio : std::as_const(abbandonati)) {
        FileTrattenuto trattenuto;
        if (trattenuto.trattieni(provvisorio) && trattenuto.eAncora(provvisorio))
            ::unlink(QFile::encodeName(provvisorio).constData());
    }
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
