#include "platform/file/apertura_file.h"

#include "platform/file/file_blocco.h"
#include "platform/file/proprietario_file.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <optional>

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

// What the last opening of this thread refused, in words that follow "c'è", made from what
// its descriptor of the entry saw: the words of a refusal describe the very entry refused,
// never one that stands at the name by the time they are written.
struct Rifiuto {
    QByteArray nome;
    Collegamento collegamento = Collegamento::Rifiuta;
    QString descrizione;
};
thread_local std::optional<Rifiuto> UltimoRifiuto;

// The entry seen as `visto` through the descriptor `voce` (O_PATH, of the entry itself) at
// `corrente`, in words: a link with whose it is and where it leads, or the kind of a special
// entry and its owner.
QString DescriviVisto(int voce, const struct stat& visto, const QByteArray& corrente) {
    if (!S_ISLNK(visto.st_mode))
        return QString::fromUtf8(testi_apertura::VoceDi)
            .arg(TipoVoce(visto.st_mode), NomeAccount(visto.st_uid));
    const QByteArray letta = DestinazioneCollegamento(voce, corrente);
    const QString destinazione = QDir::toNativeSeparators(
        letta.isEmpty() ? QString()
                        : QDir::cleanPath(QFileInfo(QFile::decodeName(letta)).absoluteFilePath()));
    if (visto.st_uid == ::geteuid())
        return QString::fromUtf8(testi_apertura::CollegamentoProprio).arg(destinazione);
    return QString::fromUtf8(testi_apertura::CollegamentoAltrui)
        .arg(NomeAccount(visto.st_uid), destinazione);
}

// Closes `voce` and gives -1 with `numero` as errno, noting the refusal of `nome` in words.
int RifiutaVisto(const QByteArray& nome, Collegamento collegamento, int voce,
                 const struct stat& visto, const QByteArray& corrente, int numero) {
    UltimoRifiuto = Rifiuto{nome, collegamento, DescriviVisto(voce, visto, corrente)};
    return Rifiuta(voce, numero);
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

namespace {

// The walk of ApriFileNormale, down to the regular file at the end: opened with `modo` where
// `apri`, and only looked at otherwise (0 once it is reached: nothing is opened, so no lock
// of this process on it is dropped by a closing). Each step looks at the entry through a
// descriptor of the entry itself (O_PATH, which opens nothing: a FIFO is not waited on, a
// device not touched): a link is read through it, so what was judged is what is followed.
int Percorri(const QByteArray& nome, int modo, Collegamento collegamento, bool apri) {
    UltimoRifiuto.reset();
    QByteArray corrente = nome;
    for (int salto = 0; salto <= SaltiMassimi; ++salto) {
        const int voce = ::open(corrente.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        if (voce < 0)
            return -1;
        struct stat visto {};
        if (::fstat(voce, &visto) != 0)
            return Rifiuta(voce, errno);
        if (S_ISLNK(visto.st_mode)) {
            // The last link of a chain too long is described as a link refused.
            if (!CollegamentoAmmesso(visto, collegamento) || salto == SaltiMassimi)
                return RifiutaVisto(nome, collegamento, voce, visto, corrente, ELOOP);
            const QByteArray destinazione = DestinazioneCollegamento(voce, corrente);
            if (destinazione.isEmpty())
                return RifiutaVisto(nome, collegamento, voce, visto, corrente, ELOOP);
            ::close(voce);
            corrente = destinazione;
            continue;
        }
        if (!S_ISREG(visto.st_mode))
            return RifiutaVisto(nome, collegamento, voce, visto, corrente, ErroreNonFileNormale);
        if (!apri) {
            ::close(voce);
            return 0;
        }
        const int fd = ApriVisto(corrente, visto, modo);
        const int numero = errno;
        ::close(voce);
        errno = numero;
        return fd;
    }
    return Rifiuta(-1, ELOOP);
}

} // namespace

int ApriFileNormale(const QByteArray& nome, int modo, Collegamento collegamento) {
    return Percorri(nome, modo, collegamento, true);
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

// What stands at `percorso`, in words that follow "c'è", as an opening with `collegamento`
// saw it and refused it; empty for a regular file it may open, a link that leads nowhere, or
// nothing. The words of a refusal just made at that name are those of its own descriptor.
QString DescrizioneVoce(const QString& percorso, Collegamento collegamento) {
    const QByteArray nome = QFile::encodeName(percorso);
    const auto rifiutato = [&] {
        return UltimoRifiuto && UltimoRifiuto->nome == nome &&
               UltimoRifiuto->collegamento == collegamento;
    };
    // Looked at as an opening would, through descriptors of the entries alone: anything but a
    // regular file is refused and described from its descriptor.
    if (!rifiutato())
        Percorri(nome, O_RDONLY, collegamento, false);
    QString descrizione = rifiutato() ? UltimoRifiuto->descrizione : QString();
    UltimoRifiuto.reset();
    return descrizione;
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

VoceAlNome VoceAl(const QString& percorso) {
#ifdef Q_OS_WIN
    const QFileInfo voce(percorso);
    return !voce.exists() && !voce.isSymLink()  ? VoceAlNome::Assente
           : voce.isFile() && !voce.isSymLink() ? VoceAlNome::File
                                                : VoceAlNome::Altro;
#else
    struct stat voce {};
    if (::lstat(QFile::encodeName(percorso).constData(), &voce) != 0)
        return VoceAlNome::Assente;
    return S_ISREG(voce.st_mode) ? VoceAlNome::File : VoceAlNome::Altro;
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
