// The turn of the replacements of one file: a lock on an empty file beside it.
#include "platform/file/turno_file.h"

#include "platform/errore.h"
#include "platform/file/apertura_file.h"
#include "platform/file/file_blocco.h"
#include "platform/file/posa_file.h"
#include "platform/file/proprietario_file.h"
#include "platform/file/scrittura_file.h"
#include "platform/file/temporanei_file.h"
#include "platform/testo/file_testo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <memory>
#include <optional>
#include <utility>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace gravo {

namespace {

constexpr long ErroreAccessoFile = 75;
constexpr long ErrorePercorsoNonTrovato = 76;
// A replacement holds the turn for a few renames and, where the file system gives no second
// name, for the copy of the old file: a few seconds cover a large drawing on a slow disk.
constexpr std::chrono::milliseconds AttesaNormale{15000};
constexpr int PausaMs = 20;
// A normal replacement ends well within this: a longer wait is shown.
constexpr std::chrono::milliseconds MostraDopo{500};
// A lock file that the last holder removed between our opening and our lock is opened again;
// the bound only keeps a file system that never shows the same file twice from looping.
constexpr int Tentativi = 200;

std::atomic<long long> AttesaProva{-1};

QString Nativo(const QString& percorso) {
    return QDir::toNativeSeparators(percorso);
}

std::function<void()>& AttesaSeguita() {
    static std::function<void()> attesa;
    return attesa;
}

std::chrono::milliseconds Attesa() {
    const long long prova = AttesaProva.load();
    return prova >= 0 ? std::chrono::milliseconds(prova) : AttesaNormale;
}

std::function<void(bool)>& TurnoSeguito() {
    static std::function<void(bool)> turno;
    return turno;
}

void AvvisaTurno(bool preso) {
    if (const std::function<void(bool)>& turno = TurnoSeguito())
        turno(preso);
}

void AvvisaAttesa() {
    if (const std::function<void()>& attesa = AttesaSeguita())
        attesa();
}

MostraVistaAttesa& MostraAttesa() {
    static MostraVistaAttesa mostra;
    return mostra;
}

// The wait of one writer for the turn, round by round: told to the tests at its first round,
// shown through the hook once it outlasts a normal replacement.
class AttesaDelTurno {
public:
    AttesaDelTurno(const QString& percorso, const QString& testoOccupato)
        : percorso_(percorso), testoOccupato_(testoOccupato), limite_(Attesa()),
          inizio_(std::chrono::steady_clock::now()) {}

    // One round of the wait, after a try that found the turn held: false, without waiting,
    // once the time is over or the user gave the wait up.
    bool Attendi() {
        const auto trascorso = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - inizio_);
        if (trascorso >= limite_)
            return false;
        if (!std::exchange(avvisato_, true))
            AvvisaAttesa();
        if (!vista_ && trascorso >= MostraDopo && MostraAttesa())
            vista_ = MostraAttesa()(QDir::toNativeSeparators(percorso_), limite_);
        if (vista_ && !vista_->Prosegui(trascorso))
            return false;
        QThread::msleep(PausaMs);
        return true;
    }

    [[noreturn]] void Rifiuta() const {
        throw Errore(ErroreAccessoFile, testoOccupato_.arg(QDir::toNativeSeparators(percorso_)));
    }

private:
    QString percorso_;
    QString testoOccupato_;
    std::chrono::milliseconds limite_;
    std::chrono::steady_clock::time_point inizio_;
    bool avvisato_ = false;
    std::unique_ptr<VistaAttesa> vista_;
};

#ifndef Q_OS_WIN

// The lock file at its path, opened as found with whatever mode this account may (flock takes
// any open file: the lock file an earlier version made 0622 in a folder 0733 is opened for
// writing only) or made there whole (`fatto`); -1 with errno when neither. Anything but a
// regular file there is refused at once (ErroreNonFileNormale): a FIFO is never waited on.
int ApriTurno(const QByteArray& nome, const QByteArray& cartella, bool& fatto) {
    const auto negato = [] { return errno == EACCES || errno == EPERM || errno == EROFS; };
    for (int tentativo = 0; tentativo < Tentativi; ++tentativo) {
        int fd = ApriFileNormale(nome, O_RDWR, Collegamento::Rifiuta);
        if (fd < 0 && negato())
            fd = ApriFileNormale(nome, O_RDONLY, Collegamento::Rifiuta);
        if (fd < 0 && negato())
            fd = ApriFileNormale(nome, O_WRONLY, Collegamento::Rifiuta);
        if (fd >= 0 || errno != ENOENT)
            return fd;
        fd = PosaFileNuovo(nome, cartella,
                           [&cartella](int f) { DaiPermessiFileBlocco(f, cartella); });
        fatto = fd >= 0;
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Who may remove the lock file that stops the replacement: this account, or only its owner or
// the folder's manager (another account's file in a sticky folder, a folder this account may
// not write).
QString RimedioTurno(const QString& blocco) {
    if (const std::optional<FileNonRimovibile> ostacolo = OstacoloRimozione(blocco))
        return QString::fromUtf8(testi_turno::RimedioAltri)
            .arg(Nativo(blocco), ostacolo->proprietario, ostacolo->motivo);
    return QString::fromUtf8(testi_turno::RimedioElimina).arg(Nativo(blocco));
}

// What keeps the lock file at `blocco` from being opened or made, or from being locked
// (`numero`, the system's error): the replacement of `percorso` is refused, since without its
// turn it could replace the file under another copy's hands. A full disk is said as one.
[[noreturn]] void RifiutaTurno(const QString& percorso, const QString& blocco, int numero,
                               bool bloccoRifiutato) {
    if (ErrnoDiscoPieno(numero))
        ErroreScrittura(blocco, MotivoSistema(numero), true);
    const QByteArray nome = QFile::encodeName(blocco);
    const QString cartella = QFileInfo(blocco).absolutePath();
    struct stat voce {};
    const bool presente = ::lstat(nome.constData(), &voce) == 0;
    if (!presente && !QFileInfo(cartella).isDir())
        throw Errore(ErrorePercorsoNonTrovato,
                     QString::fromUtf8(TestoPercorsoNonTrovato) + Nativo(percorso));
    if (!presente && (numero == EACCES || numero == EPERM) && !CartellaScrivibile(cartella))
        throw Errore(ErroreAccessoFile, TestoCartellaSenzaFile(percorso, cartella));
    QString motivo;
    QString rimedio = RimedioTurno(blocco);
    const QString tipo = TipoNonFileNormale(blocco, false);
    if (bloccoRifiutato) {
        motivo = QString::fromUtf8(testi_turno::MotivoSenzaBlocchi).arg(MotivoSistema(numero));
        rimedio = QString::fromUtf8(testi_turno::RimedioDiscoLocale);
    } else if (presente && S_ISDIR(voce.st_mode)) {
        motivo = QString::fromUtf8(testi_turno::MotivoCartella);
    } else if (!tipo.isEmpty()) {
        motivo = QString::fromUtf8(testi_turno::MotivoNonFile).arg(tipo);
    } else if (presente && S_ISLNK(voce.st_mode)) {
        motivo = QString::fromUtf8(testi_turno::MotivoCollegamento);
    } else if (presente && voce.st_uid != ::geteuid() && (numero == EACCES || numero == EPERM)) {
        motivo = QString::fromUtf8(testi_turno::MotivoAltroUtente)
                     .arg(NomeAccount(static_cast<unsigned>(voce.st_uid)));
    } else {
        motivo = QString::fromUtf8(testi_turno::MotivoSistema).arg(MotivoSistema(numero));
        if (!presente)
            rimedio.clear();
    }
    throw Errore(ErroreAccessoFile, QString::fromUtf8(testi_turno::TurnoImpossibile)
                                        .arg(Nativo(percorso), Nativo(blocco), motivo, rimedio)
                                        .trimmed());
}

#endif

} // namespace

void ImpostaAttesaTurnoVisibile(MostraVistaAttesa mostra) {
    MostraAttesa() = std::move(mostra);
}

QString TurnoFile::PercorsoTurno(const QString& percorso) {
    return percorso + QStringLiteral(".lock");
}

#ifdef Q_OS_WIN

// A file that its holder keeps open with no sharing cannot be opened by anyone else, and goes
// with its last handle.
TurnoFile::TurnoFile(const QString& percorso, const QString& testoOccupato)
    : blocco_(PercorsoTurno(percorso)) {
    AttesaDelTurno attesa(percorso, testoOccupato);
    for (;;) {
        HANDLE h = CreateFileW(reinterpret_cast<const wchar_t*>(blocco_.utf16()),
                               GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            handle_ = h;
            AvvisaTurno(true);
            return;
        }
        const DWORD codice = GetLastError();
        if (codice == ERROR_DISK_FULL || codice == ERROR_HANDLE_DISK_FULL)
            ErroreScrittura(blocco_, QString(), true);
        // Without its turn the replacement could replace the file under another copy's hands.
        if (codice != ERROR_SHARING_VIOLATION && codice != ERROR_ACCESS_DENIED)
            ErroreScrittura(blocco_, QStringLiteral("errore di sistema %1").arg(codice), false);
        if (!attesa.Attendi())
            attesa.Rifiuta();
    }
}

TurnoFile::~TurnoFile() {
    if (!handle_)
        return;
    AvvisaTurno(false);
    CloseHandle(handle_);
}

#else

TurnoFile::TurnoFile(const QString& percorso, const QString& testoOccupato)
    : blocco_(PercorsoTurno(percorso)) {
    const QByteArray nome = QFile::encodeName(blocco_);
    const QByteArray cartella = QFile::encodeName(QFileInfo(blocco_).absolutePath());
    AttesaDelTurno attesa(percorso, testoOccupato);
    for (int tentativo = 0; tentativo < Tentativi; ++tentativo) {
        bool fatto = false;
        const int fd = ApriTurno(nome, cartella, fatto);
        if (fd < 0)
            RifiutaTurno(percorso, blocco_, errno, false);
        while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int numero = errno;
            if (numero != EWOULDBLOCK && numero != EINTR) {
                // A lock refused for any reason but another holder gives no turn to wait for;
                // the lock file made for it goes again.
                if (fatto && NomeDelDescrittore(fd, nome))
                    ::unlink(nome.constData());
                ::close(fd);
                RifiutaTurno(percorso, blocco_, numero, true);
            }
            if (!attesa.Attendi()) {
                ::close(fd);
                attesa.Rifiuta();
            }
        }
        if (NomeDelDescrittore(fd, nome)) {
            fd_ = fd;
            // A maker of this lock file killed between its provisional name and its link (where
            // the system makes no nameless file) left that name: gone now, unless its maker lives.
            RimuoviProvvisoriAbbandonati(blocco_);
            AvvisaTurno(true);
            return;
        }
        ::close(fd);
    }
    RifiutaTurno(percorso, blocco_, EAGAIN, false);
}

// Removed while held, so that whoever opened it meanwhile finds, once it holds it, that it is
// no longer at its path and opens the next one. Only an empty file: a file of that name that
// the user made is never taken for ours.
TurnoFile::~TurnoFile() {
    if (fd_ < 0)
        return;
    AvvisaTurno(false);
    const QByteArray nome = QFile::encodeName(blocco_);
    struct stat aperto {};
    if (::fstat(fd_, &aperto) == 0 && aperto.st_size == 0 && NomeDelDescrittore(fd_, nome))
        ::unlink(nome.constData());
    ::close(fd_);
}

#endif

namespace prova {

void AttesaTurno(std::chrono::milliseconds attesa) {
    AttesaProva.store(attesa.count());
}

void SeguiAttesaTurno(std::function<void()> attesa) {
    AttesaSeguita() = std::move(attesa);
}

void SeguiTurno(std::function<void(bool preso)> turno) {
    TurnoSeguito() = std::move(turno);
}

} // namespace prova

} // namespace gravo
