#include "platform/file/posa_file.h"

#include <QtGlobal>

#ifndef Q_OS_WIN
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#include <utility>
#endif

namespace gravo {

#ifndef Q_OS_WIN

namespace {

constexpr int Nessuno = -1;

// How a file made whole went into place.
enum class Posa { Fatta, NomePreso, NonSupportata, Fallita };

// Made without a name, where the file system can: nothing is left behind by a process killed
// before the link.
Posa PosaSenzaNome(const QByteArray& nome, const QByteArray& cartella,
                   const std::function<void(int)>& daiPermessi, int& fd) {
#ifdef O_TMPFILE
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

// Made under a name of its own that nobody else opens, then linked to the file's name.
Posa PosaConNomeProprio(const QByteArray& nome, const std::function<void(int)>& daiPermessi,
                        int& fd) {
    QByteArray provvisorio = nome + ".XXXXXX";
    fd = ::mkostemp(provvisorio.data(), O_CLOEXEC);
    if (fd == Nessuno)
        return Posa::Fallita;
    daiPermessi(fd);
    const bool collegato = ::link(provvisorio.constData(), nome.constData()) == 0;
    const int codice = errno;
    ::unlink(provvisorio.constData());
    if (collegato)
        return Posa::Fatta;
    ::close(std::exchange(fd, Nessuno));
    errno = codice;
    return codice == EEXIST ? Posa::NomePreso : Posa::NonSupportata;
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

#endif

} // namespace gravo
