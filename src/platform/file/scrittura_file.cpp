// Writing a file whole or not at all.
#include "platform/file/scrittura_file.h"

#include "platform/errore.h"
#include "platform/file/proprietario_file.h"
#include "platform/testo/file_testo.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStorageInfo>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace gravo {

namespace {

constexpr long ErroreFileNonTrovato = 53;
constexpr long ErroreAccessoFile = 75;
constexpr long ErrorePercorsoNonTrovato = 76;

std::atomic<qint64> ByteFinoAlGuasto{-1};
std::atomic<bool> RiservaSoloPerCopia{false};

QString Nativo(const QString& percorso) {
    return QDir::toNativeSeparators(percorso);
}

bool ErrnoDiscoPieno(int numero) {
#ifdef EDQUOT
    if (numero == EDQUOT)
        return true;
#endif
    return numero == ENOSPC;
}

// Forces the file's data to disk; false when the system reports a failure.
bool ForzaSuDisco(QFile& file) {
#ifdef Q_OS_WIN
    return _commit(file.handle()) == 0;
#else
    return ::fsync(file.handle()) == 0;
#endif
}

// The bytes written start on their way to the disk, a megabyte at a time, while the next are
// made, so that forcing the file to disk at the end waits for little. Only a start: the final
// forcing still waits for every byte and reports any failure. Where the system has no such
// call, the final forcing does it all.
constexpr qint64 BloccoAvvio = qint64{1} << 20;

void AvviaScrittura(QFile& file, qint64 inizio, qint64 byte) {
#ifdef Q_OS_LINUX
    ::sync_file_range(file.handle(), inizio, byte, SYNC_FILE_RANGE_WRITE);
#else
    Q_UNUSED(file);
    Q_UNUSED(inizio);
    Q_UNUSED(byte);
#endif
}

// After a rename the folder's entry must reach the disk too, where the system allows it.
void ForzaCartella(const QString& percorso) {
#ifndef Q_OS_WIN
    const QByteArray cartella = QFile::encodeName(QFileInfo(percorso).absolutePath());
    const int fd = ::open(cartella.constData(), O_RDONLY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#else
    Q_UNUSED(percorso);
#endif
}

// A name beside `percorso` that is likely free; the caller makes the file only if it is.
QString NomeTemporaneo(const QString& percorso) {
    return percorso +
           QStringLiteral(".%1.tmp").arg(QRandomGenerator::global()->generate() & 0xFFFFFF, 6, 16,
                                         QLatin1Char('0'));
}

// A new file of a free name beside the target, made by us (never one found there).
QString CreaTemporaneo(const QString& percorso, QFile& file) {
    for (int tentativo = 0; tentativo < 100; ++tentativo) {
        const QString nome = NomeTemporaneo(percorso);
        file.setFileName(nome);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
            return nome;
        if (!QFileInfo::exists(nome))
            break;
    }
    if (!QFileInfo(percorso).absoluteDir().exists())
        throw Errore(ErrorePercorsoNonTrovato,
                     QString::fromUtf8(TestoPercorsoNonTrovato) + Nativo(percorso));
    throw Errore(ErroreAccessoFile, QString::fromUtf8(TestoAccessoFile) + Nativo(percorso));
}

std::filesystem::path Percorso(const QString& percorso) {
    return std::filesystem::path(percorso.toStdU16String());
}

// Whether a name is taken, also by a link that leads nowhere.
bool VoceEsiste(const QString& percorso) {
    std::error_code errore;
    return std::filesystem::exists(std::filesystem::symlink_status(Percorso(percorso), errore));
}

// A refused rename says why when the file in the way is another account's that only its owner
// may replace (a file that changed hands since its writer was made).
void Rinomina(const QString& da, const QString& a) {
    std::error_code errore;
    std::filesystem::rename(Percorso(da), Percorso(a), errore);
    if (errore) {
        if (errore == std::errc::operation_not_permitted || errore == std::errc::permission_denied)
            VerificaSostituibile(a);
        ErroreScrittura(a, QString::fromLocal8Bit(errore.message().c_str()), false);
    }
    ForzaCartella(a);
}

// Renames `da` to `a` only while no file has that name; false when one has. Throws the
// system's refusal as Rinomina does, naming `da`, the file that would leave its name.
bool RinominaSeLibero(const QString& da, const QString& a) {
#ifdef Q_OS_LINUX
    const QByteArray origine = QFile::encodeName(da);
    const QByteArray destinazione = QFile::encodeName(a);
    if (::renameat2(AT_FDCWD, origine.constData(), AT_FDCWD, destinazione.constData(),
                    RENAME_NOREPLACE) == 0) {
        ForzaCartella(a);
        return true;
    }
    const int numero = errno;
    if (numero == EEXIST)
        return false;
    // Some file systems cannot tell: they take the check below.
    if (numero != EINVAL && numero != ENOSYS) {
        if (numero == EPERM || numero == EACCES)
            VerificaSostituibile(da);
        ErroreScrittura(da, QString::fromLocal8Bit(std::strerror(numero)), false);
    }
#endif
    if (VoceEsiste(a))
        return false;
    Rinomina(da, a);
    return true;
}

// Moves the file at `percorso` to a free name beside it, returned: the file kept whole while
// another takes its name, and put back with RimettiAlPosto.
QString MettiDaParte(const QString& percorso) {
    for (int tentativo = 0; tentativo < 100; ++tentativo) {
        const QString nome = NomeTemporaneo(percorso);
        if (RinominaSeLibero(percorso, nome))
            return nome;
    }
    throw Errore(ErroreAccessoFile, QString::fromUtf8(TestoAccessoFile) + Nativo(percorso));
}

// Undoes what this command did at `percorso`, on its failure: the file set aside at
// `daParte` goes back over it, or, where there was none, the file this command put there goes.
// Best effort: the failure that got here is the one the user hears of.
void RimettiAlPosto(const QString& daParte, const QString& percorso) {
    std::error_code errore;
    if (daParte.isEmpty())
        std::filesystem::remove(Percorso(percorso), errore);
    else
        std::filesystem::rename(Percorso(daParte), Percorso(percorso), errore);
}

// A second name for the bytes of `origine`, at a free name beside `riserva`; empty where the
// file system gives none (another volume, a file system without hard links) or the system
// refuses one to this account (a file of another account that it may not write).
QString CollegamentoTemporaneo(const QString& origine, const QString& riserva) {
    const std::filesystem::path sorgente = Percorso(origine);
    for (int tentativo = 0; tentativo < 100; ++tentativo) {
        const QString nome = NomeTemporaneo(riserva);
        std::error_code errore;
        std::filesystem::create_hard_link(sorgente, Percorso(nome), errore);
        if (!errore)
            return nome;
        if (errore != std::errc::file_exists)
            break;
    }
    return {};
}

// The old file made its own backup without copying a byte: its data forced to disk and a
// second name made for it beside the backup, returned. Empty when the file system does not
// allow it, with nothing made: the caller copies. Nor is it made for another account's file
// in a folder where only a file's owner may remove it: the second name would be that
// account's, and a failure could not take it away again.
QString RiservaCollegata(const QString& origine, const QString& riserva) {
    if (RiservaSoloPerCopia.load() ||
        SecondoNomeTrattenuto(origine, QFileInfo(riserva).absolutePath()))
        return {};
    {
        QFile vecchio(origine);
        if (!vecchio.open(QIODevice::ReadOnly) || !ForzaSuDisco(vecchio))
            return {};
    }
    return CollegamentoTemporaneo(origine, riserva);
}

// The file at `origine`, opened to be copied; Errore 53 when it does not exist, 75 when it
// cannot be read.
void ApriOrigine(QFile& sorgente) {
    if (sorgente.open(QIODevice::ReadOnly))
        return;
    if (!QFileInfo::exists(sorgente.fileName()))
        throw Errore(ErroreFileNonTrovato,
                     QString::fromUtf8(TestoFileNonTrovato) + Nativo(sorgente.fileName()));
    throw Errore(ErroreAccessoFile,
                 QString::fromUtf8(TestoAccessoFile) + Nativo(sorgente.fileName()));
}

// Every byte of `sorgente` through `copia`.
void Copia(QFile& sorgente, ScritturaFile& copia) {
    QByteArray blocco(qsizetype{1} << 16, Qt::Uninitialized);
    for (;;) {
        const qint64 letti = sorgente.read(blocco.data(), blocco.size());
        if (letti < 0)
            throw Errore(ErroreAccessoFile,
                         QString::fromUtf8(TestoAccessoFile) + Nativo(sorgente.fileName()));
        if (letti == 0)
            break;
        copia.scrivi(QByteArrayView(blocco.constData(), letti));
    }
}

} // namespace

// The system's errno is not set on every platform: the free space of the folder says it too.
bool DiscoSenzaSpazio(const QString& percorso) {
    const QStorageInfo volume(QFileInfo(percorso).absolutePath());
    return volume.isValid() && volume.bytesAvailable() <= 0;
}

void ErroreScrittura(const QString& percorso, const QString& motivo, bool discoPieno) {
    if (discoPieno)
        throw Errore(ErroreDiscoPieno, QString::fromUtf8(TestoDiscoPieno) + Nativo(percorso));
    throw Errore(ErroreAccessoFile,
                 QString::fromUtf8(TestoAccessoFile) + Nativo(percorso) +
                     (motivo.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(motivo)));
}

ScritturaFile::ScritturaFile(const QString& percorso)
    : percorso_(percorso), buffer_(Blocco, Qt::Uninitialized) {
    // A file that this account could not put in place is refused before a byte is made.
    VerificaSostituibile(percorso_);
    temporaneo_ = CreaTemporaneo(percorso_, file_);
    // The new file takes the place and the access rights of the one it replaces.
    if (QFileInfo::exists(percorso_))
        CopiaPermessi(percorso_, temporaneo_);
}

ScritturaFile::ScritturaFile() : buffer_(Blocco, Qt::Uninitialized), inMemoria_(true) {}

ScritturaFile::~ScritturaFile() {
    if (confermato_ || inMemoria_)
        return;
    file_.close();
    QFile::remove(temporaneo_);
}

void ScritturaFile::scriviOltre(QByteArrayView dati) {
    svuota();
    if (dati.size() >= Blocco)
        return scriviBlocco(dati);
    std::memcpy(buffer_.data(), dati.data(), static_cast<std::size_t>(dati.size()));
    usati_ = dati.size();
}

void ScritturaFile::accoda(const ScritturaFile& parte) {
    Q_ASSERT(parte.inMemoria_);
    svuota();
    for (const QByteArray& blocco : parte.blocchi_)
        scriviBlocco(blocco);
    scriviBlocco(QByteArrayView(parte.buffer_.constData(), parte.usati_));
}

void ScritturaFile::svuota() {
    const qsizetype usati = usati_;
    usati_ = 0;
    if (inMemoria_ && usati > 0) {
        // A text in memory keeps the filled buffer as its block and goes on in a new one,
        // rather than copying the block out of it.
        buffer_.truncate(usati);
        blocchi_.push_back(std::move(buffer_));
        buffer_ = QByteArray(Blocco, Qt::Uninitialized);
        return;
    }
    scriviBlocco(QByteArrayView(buffer_.constData(), usati));
}

void ScritturaFile::scriviBlocco(QByteArrayView dati) {
    if (dati.isEmpty())
        return;
    if (inMemoria_) {
        blocchi_.emplace_back(dati.data(), dati.size());
        return;
    }
    qint64 ammessi = dati.size();
    // Writers on several threads draw on the same simulated disk: the bytes are taken from it
    // in one step.
    qint64 restanti = ByteFinoAlGuasto.load();
    while (restanti >= 0 && !ByteFinoAlGuasto.compare_exchange_weak(
                                restanti, restanti - std::min(ammessi, restanti)))
        ;
    const bool guasto = restanti >= 0 && ammessi > restanti;
    if (restanti >= 0)
        ammessi = std::min(ammessi, restanti);
    errno = 0;
    if (ammessi > 0 && file_.write(dati.data(), ammessi) != ammessi)
        fallita();
    scritti_ += ammessi;
    if (scritti_ - avviati_ >= BloccoAvvio) {
        AvviaScrittura(file_, avviati_, scritti_ - avviati_);
        avviati_ = scritti_;
    }
    if (guasto)
        ErroreScrittura(percorso_, QString(), true);
}

void ScritturaFile::fallita() {
    const int numero = errno;
    const QString motivo = file_.errorString();
    ErroreScrittura(percorso_, motivo, ErrnoDiscoPieno(numero) || DiscoSenzaSpazio(percorso_));
}

void ScritturaFile::completa() {
    Q_ASSERT(!inMemoria_);
    if (completato_)
        return;
    svuota();
    errno = 0;
    if (!file_.flush() || !ForzaSuDisco(file_))
        fallita();
    file_.close();
    if (file_.error() != QFileDevice::NoError)
        fallita();
    completato_ = true;
}

void ScritturaFile::conferma() {
    Q_ASSERT(!confermato_);
    completa();
    Rinomina(temporaneo_, percorso_);
    confermato_ = true;
}

void ConfermaInsieme(const std::vector<ScritturaFile*>& file) {
    for (ScritturaFile* f : file)
        f->completa();
    for (ScritturaFile* f : file)
        f->conferma();
}

void CopiaPermessi(const QString& modello, const QString& file) {
#ifdef Q_OS_WIN
    QFile::setPermissions(file, QFile::permissions(modello));
#else
    const QByteArray da = QFile::encodeName(modello);
    const QByteArray a = QFile::encodeName(file);
    struct stat origine {};
    struct stat attuale {};
    if (::stat(da.constData(), &origine) != 0 || ::stat(a.constData(), &attuale) != 0)
        return;
    // The group first: changing it may clear the set-id bits that the mode then sets again.
    // Only a member of the group (or the administrator) may give it.
    if (attuale.st_gid != origine.st_gid)
        (void)::chown(a.constData(), static_cast<uid_t>(-1), origine.st_gid);
    (void)::chmod(a.constData(), origine.st_mode & 07777);
#endif
}

void CopiaFileControllata(const QString& origine, const QString& destinazione) {
    QFile sorgente(origine);
    ApriOrigine(sorgente);
    ScritturaFile copia(destinazione);
    Copia(sorgente, copia);
    copia.conferma();
}

void ConfermaConRiserva(ScritturaFile& nuovo, const QString& riserva, const QString& testoRiserva) {
    nuovo.completa();
    const QString& vecchio = nuovo.percorso();
    if (!QFileInfo::exists(vecchio))
        return nuovo.conferma();
    // The new backup is made whole under a name of its own (a second name of the old file, or
    // a copy of it); the earlier backup is set aside, not replaced, until the new file is in
    // place, so that a failure anywhere puts it back as it was and leaves nothing of this
    // command behind.
    QString collegamento;
    std::optional<ScritturaFile> copia;
    QString precedente;
    try {
        collegamento = RiservaCollegata(vecchio, riserva);
        if (collegamento.isEmpty()) {
            QFile sorgente(vecchio);
            ApriOrigine(sorgente);
            copia.emplace(riserva);
            Copia(sorgente, *copia);
            copia->completa();
        }
        if (VoceEsiste(riserva))
            precedente = MettiDaParte(riserva);
        try {
            if (copia)
                copia->conferma();
            else
                Rinomina(collegamento, riserva);
            collegamento.clear();
        } catch (const Errore&) {
            if (!precedente.isEmpty())
                RimettiAlPosto(precedente, riserva);
            throw;
        }
    } catch (const Errore& e) {
        if (!collegamento.isEmpty())
            QFile::remove(collegamento);
        throw Errore(e.numero(), testoRiserva + QStringLiteral("\n") + e.descrizione());
    }
    try {
        nuovo.conferma();
    } catch (const Errore&) {
        RimettiAlPosto(precedente, riserva);
        throw;
    }
    if (!precedente.isEmpty())
        QFile::remove(precedente);
}

namespace prova {

void SimulaDiscoPieno(qint64 byte) {
    ByteFinoAlGuasto.store(byte < 0 ? -1 : byte);
}

qint64 ByteLiberiSimulati() {
    return ByteFinoAlGuasto.load();
}

void SimulaRiservaSoloPerCopia(bool soloCopia) {
    RiservaSoloPerCopia.store(soloCopia);
}

} // namespace prova

} // namespace gravo
