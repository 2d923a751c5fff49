#include "platform/file/apertura_file.h"

#include "platform/file/file_blocco.h"
#include "platform/file/proprietario_file.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

#ifndef Q_OS_WIN
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace gravo {

namespace {

#ifndef Q_OS_WIN

// A chain of links longer than this is refused, as the system refuses one (its own bound is 40).
constexpr int SaltiMassimi = 16;

// Closes `fd` and gives -1 with `numero` as errno.
int Rifiuta(int fd, int numero) {
    if (fd >= 0)
        ::close(fd);
    errno = numero;
    return -1;
}

// Where the link open at `voce` (an O_PATH descriptor of the link itself) leads, from the
// folder of `nome`; empty when it cannot be read.
QByteArray DestinazioneCollegamento(int voce, const QByteArray& nome) {
    char destinazione[PATH_MAX];
    const ssize_t letti = ::readlinkat(voce, "", destinazione, sizeof destinazione);
    if (letti <= 0 || static_cast<std::size_t>(letti) >= sizeof destinazione)
        return {};
    QByteArray percorso(destinazione, static_cast<qsizetype>(letti));
    if (percorso.startsWith('/'))
        return percorso;
    const qsizetype barra = nome.lastIndexOf('/');
    return barra < 0 ? percorso : nome.left(barra + 1) + percorso;
}

// Whether the link seen through `visto` may be gone through with `collegamento`.
bool CollegamentoAmmesso(const struct stat& visto, Collegamento collegamento) {
    return collegamento == Collegamento::Segui ||
           (collegamento == Collegamento::SoloProprio && visto.st_uid == ::geteuid());
}

// The opening of the regular file at `nome`, seen as `visto` through a descriptor of the entry
// itself: the name must still lead to that same file once it is open.
int ApriVisto(const QByteArray& nome, const struct stat& visto, int modo) {
    const int fd = ::open(nome.constData(),
                          (modo & ~(O_TRUNC | O_CREAT)) | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ELOOP ? Rifiuta(-1, ErroreNonFileNormale) : -1;
    struct stat aperto {};
    if (::fstat(fd, &aperto) != 0 || !S_ISREG(aperto.st_mode) || aperto.st_dev != visto.st_dev ||
        aperto.st_ino != visto.st_ino)
        return Rifiuta(fd, ErroreNonFileNormale);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if ((modo & O_TRUNC) != 0 && ::ftruncate(fd, 0) != 0)
        return Rifiuta(fd, errno);
    return fd;
}

#endif

} // namespace

#ifndef Q_OS_WIN

// Each step looks at the entry through a descriptor of the entry itself (O_PATH, which opens
// nothing: a FIFO is not waited on, a device not touched): a link is read through it, so what
// was judged is what is followed.
int ApriFileNormale(const QByteArray& nome, int modo, Collegamento collegamento) {
    QByteArray corrente = nome;
    for (int salto = 0; salto <= SaltiMassimi; ++salto) {
        const int voce = ::open(corrente.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        if (voce < 0)
            return -1;
        struct stat visto {};
        if (::fstat(voce, &visto) != 0)
            return Rifiuta(voce, errno);
        if (S_ISLNK(visto.st_mode)) {
            if (!CollegamentoAmmesso(visto, collegamento))
                return Rifiuta(voce, ELOOP);
            corrente = DestinazioneCollegamento(voce, corrente);
            ::close(voce);
            if (corrente.isEmpty())
                return Rifiuta(-1, ELOOP);
            continue;
        }
        if (!S_ISREG(visto.st_mode))
            return Rifiuta(voce, ErroreNonFileNormale);
        const int fd = ApriVisto(corrente, visto, modo);
        const int numero = errno;
        ::close(voce);
        errno = numero;
        return fd;
    }
    return Rifiuta(-1, ELOOP);
}

#endif

bool ApriFileNormale(QFile& file, QIODevice::OpenMode modo, Collegamento collegamento) {
#ifdef Q_OS_WIN
    Q_UNUSED(collegamento);
    return file.open(modo);
#else
    const bool legge = modo.testFlag(QIODevice::ReadOnly);
    const bool scrive = modo.testFlag(QIODevice::WriteOnly) || modo.testFlag(QIODevice::Append);
    int flags = legge && scrive ? O_RDWR : scrive ? O_WRONLY : O_RDONLY;
    if (modo.testFlag(QIODevice::Append))
        flags |= O_APPEND;
    // QFile empties a file opened for writing alone, as it does here.
    if (modo.testFlag(QIODevice::Truncate) ||
        (scrive && !legge && !modo.testFlag(QIODevice::Append)))
        flags |= O_TRUNC;
    const int fd = ApriFileNormale(QFile::encodeName(file.fileName()), flags, collegamento);
    if (fd < 0)
        return false;
    if (!file.open(fd, modo & ~QIODevice::Truncate, QFileDevice::AutoCloseHandle)) {
        const int numero = errno;
        ::close(fd);
        errno = numero;
        return false;
    }
    return true;
#endif
}

bool ApriFileNormale(QFile& file, const QString& percorso, QIODevice::OpenMode modo,
                     Collegamento collegamento) {
    file.setFileName(percorso);
    return ApriFileNormale(file, modo, collegamento);
}

QString ChiPuoEliminare(const QString& percorso, const char* eliminabile,
                        const char* nonEliminabile) {
    if (const std::optional<FileNonRimovibile> ostacolo = OstacoloRimozione(percorso))
        return QString::fromUtf8(nonEliminabile).arg(ostacolo->proprietario, ostacolo->motivo);
    return QString::fromUtf8(eliminabile);
}

namespace {

#ifndef Q_OS_WIN

// What stands at `percorso` (not followed), in words that follow "c'è"; empty for a regular
// file, a link `collegamento` lets through, or nothing. `salti`: the links gone through so far.
QString DescrizioneVoce(const QString& percorso, Collegamento collegamento, int salti = 0) {
    const QByteArray nome = QFile::encodeName(percorso);
    struct stat voce {};
    if (::lstat(nome.constData(), &voce) != 0 || S_ISREG(voce.st_mode))
        return {};
    const QString proprietario = NomeAccount(voce.st_uid);
    if (!S_ISLNK(voce.st_mode))
        return QString::fromUtf8(testi_apertura::VoceDi)
            .arg(TipoNonFileNormale(percorso, false), proprietario);
    const QString destinazione = QFile::symLinkTarget(percorso);
    if (CollegamentoAmmesso(voce, collegamento) && salti < SaltiMassimi) {
        // What the link leads to is judged as if it stood there.
        const QString oltre = DescrizioneVoce(destinazione, collegamento, salti + 1);
        if (oltre.isEmpty() && !QFileInfo::exists(destinazione))
            return {};
        return oltre;
    }
    if (voce.st_uid == ::geteuid())
        return QString::fromUtf8(testi_apertura::CollegamentoProprio)
            .arg(QDir::toNativeSeparators(destinazione));
    return QString::fromUtf8(testi_apertura::CollegamentoAltrui)
        .arg(proprietario, QDir::toNativeSeparators(destinazione));
}

#endif

} // namespace

QString VoceNonApribile(const QString& percorso, Collegamento collegamento) {
#ifdef Q_OS_WIN
    Q_UNUSED(collegamento);
    const QFileInfo voce(percorso);
    if (!voce.exists() || voce.isFile())
        return {};
    return QString::fromUtf8(testi_apertura::NonFileNormale)
               .arg(QDir::toNativeSeparators(percorso), TipoNonFileNormale(percorso, false)) +
           QLatin1Char(' ') + ChiPuoEliminare(percorso);
#else
    const QString descrizione = DescrizioneVoce(percorso, collegamento);
    if (descrizione.isEmpty())
        return {};
    return QString::fromUtf8(testi_apertura::NonFileNormale)
               .arg(QDir::toNativeSeparators(percorso), descrizione) +
           QLatin1Char(' ') + ChiPuoEliminare(percorso);
#endif
}

std::optional<QByteArray> LeggiTuttoEntro(QIODevice& file, qint64 limite) {
    QByteArray contenuto;
    // One byte beyond the bound tells a file of exactly `limite` bytes from a longer one.
    const qint64 letti = [&] {
        contenuto.resize(static_cast<qsizetype>(std::min<qint64>(limite + 1, 1 << 16)));
        qint64 totale = 0;
        while (totale <= limite) {
            if (totale == contenuto.size())
                contenuto.resize(static_cast<qsizetype>(
                    std::min<qint64>(limite + 1, static_cast<qint64>(contenuto.size()) * 2)));
            const qint64 n = file.read(contenuto.data() + totale, contenuto.size() - totale);
            if (n < 0)
                return qint64{-1};
            if (n == 0)
                break;
            totale += n;
        }
        return totale;
    }();
    if (letti < 0 || letti > limite)
        return std::nullopt;
    contenuto.resize(static_cast<qsizetype>(letti));
    return contenuto;
}

bool NomeSemplice(const QString& nome) {
    return !nome.isEmpty() && nome != QLatin1String(".") && nome != QLatin1String("..") &&
           !nome.contains(QLatin1Char('/')) && !nome.contains(QLatin1Char('\\')) &&
           !nome.contains(QChar(0));
}

} // namespace gravo
