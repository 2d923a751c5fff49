// Writing a file whole or not at all.
#include "platform/file/scrittura_file.h"

#include "platform/errore.h"
#include "platform/file/apertura_file.h"
#include "platform/file/diritti_file.h"
#include "platform/file/file_blocco.h"
#include "platform/file/proprietario_file.h"
#include "platform/file/temporanei_file.h"
#include "platform/testo/file_testo.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <system_error>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <climits>
#include <cstdio>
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

// Everything that changes a name in the folder passes here first: the tests stop the program
// between two such steps.
std::function<void()>& PassoSeguito() {
    static std::function<void()> passo;
    return passo;
}

void Passo() {
    if (const std::function<void()>& passo = PassoSeguito())
        passo();
}

[[noreturn]] void ErroreSistema(const QString& percorso, int numero) {
    ErroreScrittura(percorso, MotivoSistema(numero), ErrnoDiscoPieno(numero));
}

// Whether `nome` leads to the file open at `fd`.
bool NomeDelDescrittore(int fd, const QString& nome) {
#ifdef Q_OS_WIN
    Q_UNUSED(fd);
    Q_UNUSED(nome);
    return true;
#else
    struct stat aperto {};
    struct stat voce {};
    return ::fstat(fd, &aperto) == 0 && ::lstat(QFile::encodeName(nome).constData(), &voce) == 0 &&
           aperto.st_dev == voce.st_dev && aperto.st_ino == voce.st_ino;
#endif
}

// A new file of a free name beside the target, made by us (never one found there) and held
// until the writer is done with it.
QString CreaTemporaneo(const QString& percorso, QFile& file, FileTrattenuto& trattenuto) {
    int numero = 0;
    for (int tentativo = 0; tentativo < 100; ++tentativo) {
        const QString nome = NomeTemporaneo(percorso);
        file.setFileName(nome);
        errno = 0;
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
            // Held through the descriptor that writes it: another write of this file, cleaning
            // up, may have taken it before it was held, and a third made a new file at its name.
            if (trattenuto.trattieniAperto(file.handle(), nome)) {
                Passo();
                return nome;
            }
            numero = errno;
            // Taken by a cleaning writer, which removes it: another name is tried. A lock the
            // system refuses is refused for every name: the file made goes, and the reason
            // with it.
            if (numero == EWOULDBLOCK || numero == ENOENT) {
                file.close();
                continue;
            }
            const bool proprio = NomeDelDescrittore(file.handle(), nome);
            file.close();
            if (proprio)
                QFile::remove(nome);
            break;
        }
        numero = errno;
        if (!QFileInfo::exists(nome))
            break;
    }
    if (!QFileInfo(percorso).absoluteDir().exists())
        throw Errore(ErrorePercorsoNonTrovato,
                     QString::fromUtf8(TestoPercorsoNonTrovato) + Nativo(percorso));
    if (numero == 0)
        ErroreScrittura(percorso, QString(), false);
    if ((numero == EACCES || numero == EPERM) &&
        !CartellaScrivibile(QFileInfo(percorso).absolutePath()))
        throw Errore(ErroreAccessoFile,
                     TestoCartellaSenzaFile(percorso, QFileInfo(percorso).absolutePath()));
    ErroreSistema(percorso, numero);
}

std::filesystem::path Percorso(const QString& percorso) {
    return std::filesystem::path(percorso.toStdU16String());
}

// A refused rename says why when the file in the way is another account's that only its owner
// may replace (a file that changed hands since its writer was made). A folder with no room
// left for the new entry is a full disk.
void Rinomina(const QString& da, const QString& a) {
    Passo();
    std::error_code errore;
    std::filesystem::rename(Percorso(da), Percorso(a), errore);
    if (errore) {
        if (errore == std::errc::operation_not_permitted || errore == std::errc::permission_denied)
            VerificaSostituibile(a);
        ErroreSistema(a, errore.value());
    }
    ForzaCartella(a);
}

void Rimuovi(const QString& percorso) {
    Passo();
    QFile::remove(percorso);
}

// How a name made beside a file is given: a temporary, which the next write removes unless
// its writer holds it, or a file set aside whole, which the next write looks at first
// (RiprendiRiserva).
enum class Nome { Temporaneo, Accantonato };

QString NomeNuovo(const QString& vicino, Nome tipo) {
    return tipo == Nome::Temporaneo ? NomeTemporaneo(vicino) : NomeAccantonato(vicino);
}

// A second name for the bytes of `origine`, at a free name beside `vicino`; empty where the
// file system gives none (another volume, a file system without hard links) or the system
// refuses one to this account (a file of another account that it may not write).
QString CollegamentoTemporaneo(const QString& origine, const QString& vicino,
                               Nome tipo = Nome::Temporaneo) {
    if (RiservaSoloPerCopia.load())
        return {};
    const std::filesystem::path sorgente = Percorso(origine);
    for (int tentativo = 0; tentativo < 100; ++tentativo) {
        const QString nome = NomeNuovo(vicino, tipo);
        Passo();
        std::error_code errore;
        std::filesystem::create_hard_link(sorgente, Percorso(nome), errore);
        if (!errore) {
            ForzaCartella(nome);
            return nome;
        }
        if (errore != std::errc::file_exists)
            break;
    }
    return {};
}

// The old file made its own backup without copying a byte: its data forced to disk and a
// second name made for it beside the backup, returned. Empty when the file system does not
// allow it, with nothing made: the caller copies. Nor is it made for another account's file
// in a folder where only a file's owner may remove it: the second name would be that
// account's, and a failure could not take it away again. The file is held first, so that its
// second name is never taken for a dead write's.
QString RiservaCollegata(const QString& origine, const QString& riserva,
                         FileTrattenuto& trattenuto) {
    if (RiservaSoloPerCopia.load() ||
        SecondoNomeTrattenuto(origine, QFileInfo(riserva).absolutePath()))
        return {};
    {
        QFile vecchio(origine);
        if (!ApriFileNormale(vecchio, QIODevice::ReadOnly, Collegamento::SoloProprio) ||
            !ForzaSuDisco(vecchio))
            return {};
    }
    // Unheld, its second name could be taken for a dead write's: the caller copies instead.
    if (!trattenuto.trattieni(origine) || !trattenuto.eAncora(origine))
        return {};
    return CollegamentoTemporaneo(origine, riserva, Nome::Accantonato);
}

// The file at `origine`, opened to be copied: a regular file only, never waited on, through a
// link only as `collegamento` lets it. Errore 53 when nothing is there, 75 when it cannot be read
// or is no file of this kind (the words name what stands there and who can remove it).
void ApriOrigine(QFile& sorgente, Collegamento collegamento = Collegamento::SoloProprio) {
    if (ApriFileNormale(sorgente, QIODevice::ReadOnly, collegamento))
        return;
    const int numero = errno;
    const QString nome = sorgente.fileName();
    if (const QString voce = VoceNonApribile(nome, collegamento); !voce.isEmpty())
        throw Errore(ErroreAccessoFile, voce);
    if (!QFileInfo::exists(nome))
        throw Errore(ErroreFileNonTrovato, QString::fromUtf8(TestoFileNonTrovato) + Nativo(nome));
    throw Errore(ErroreAccessoFile, QString::fromUtf8(TestoAccessoFile) + Nativo(nome) +
                                        QStringLiteral(" (%1)").arg(MotivoSistema(numero)));
}

// The bytes of `sorgente` (the file at `origine`) through `copia`, as many as it held when it
// was opened and no more than `limite`.
void Copia(QFile& sorgente, const QString& origine, ScritturaFile& copia,
           qint64 limite = SenzaLimite) {
    CopiaDalDescrittore(sorgente, origine, limite,
                        [&copia](QByteArrayView blocco) { copia.scrivi(blocco); });
}

// The earlier file at `origine` copied into a new writer of `destinazione`, made in `copia`, to
// be kept aside, of no more than `limite` bytes. A file of this account's own beyond it is
// refused before the copy is made, in words that name it. Another account's file is copied only
// where a bound is given and it fits in it, and where this account may read it; otherwise it is
// its owner's to keep: false, nothing made, and the write replaces it with no copy of it. A copy
// never takes another account's rights (DaiDiritti). The copy is completed, not yet put
// anywhere.
bool CopiaPropria(const QString& origine, const QString& destinazione,
                  std::optional<ScritturaFile>& copia, qint64 limite) {
    // Looked at before it is opened; then judged again through the descriptor that is read.
    const std::optional<DirittiFile> voce = DirittiDi(origine);
    const bool altrui = voce && !voce->propri;
    if (altrui && limite == SenzaLimite)
        return false;
    QFile sorgente(origine);
    if (altrui) {
        if (!ApriFileNormale(sorgente, origine, QIODevice::ReadOnly, Collegamento::Rifiuta))
            return false;
    } else {
        ApriOrigine(sorgente);
    }
    const std::optional<DirittiFile> diritti = DirittiAperto(sorgente);
    if (!diritti)
        return false;
    if (!diritti->propri && (limite == SenzaLimite || sorgente.size() > limite))
        return false;
    VerificaLimiteCopia(origine, sorgente.size(), limite);
    copia.emplace(destinazione);
    Copia(sorgente, origine, *copia, limite);
    copia->completa();
    return true;
}

// A file without an earlier one put in place; `dopo` failing takes it away again.
void ConfermaSenzaRiserva(ScritturaFile& nuovo, const std::function<void()>& dopo) {
    nuovo.conferma();
    if (!dopo)
        return;
    try {
        dopo();
    } catch (const Errore&) {
        Rimuovi(nuovo.percorso());
        throw;
    }
}

// The replacement of a file whose earlier version becomes its backup, in steps that each keep
// every name in place: the backup's name is taken over in one step (the two files exchanged
// where the system can), never left empty, and the earlier backup is kept under a name of its
// own, held, until the new file and its companions are all in place, so that any failure puts
// everything back by renames alone, with no byte to copy on a full disk. The new backup and
// the earlier one are set aside under NomeAccantonato's names, always whole: what a kill
// leaves there is the only copy of a backup at some instants, and the next write decides by
// it (RiprendiRiserva) rather than removing it as a dead write's temporary.
class SostituzioneConRiserva {
public:
    SostituzioneConRiserva(ScritturaFile& nuovo, const QString& riserva, qint64 limite)
        : vecchio_(nuovo.percorso()), riserva_(riserva), limite_(limite) {}
    ~SostituzioneConRiserva() {
        if (!collegamento_.isEmpty())
            Rimuovi(collegamento_);
        if (!precedente_.isEmpty())
            Rimuovi(precedente_);
    }
    SostituzioneConRiserva(const SostituzioneConRiserva&) = delete;
    SostituzioneConRiserva& operator=(const SostituzioneConRiserva&) = delete;

    // What a killed replacement left put right first; then the new backup made whole under a
    // name of its own: a second name of the old file, or a copy of it. False, with no backup
    // made, where the old file is another account's that gets no second name from this one and
    // passes the bound of its kind, or that this account may not read: it is its owner's to
    // keep, and is not copied (CopiaPropria).
    bool preparaRiserva() {
        RiprendiRiserva(vecchio_, riserva_);
        RimuoviAbbandonati(riserva_);
        esisteva_ = VoceEsiste(riserva_);
        if (esisteva_)
            precedenteTenuto_.trattieni(riserva_);
        collegamento_ = RiservaCollegata(vecchio_, riserva_, vecchioTenuto_);
        if (!collegamento_.isEmpty())
            return true;
        if (!CopiaPropria(vecchio_, riserva_, copia_, limite_))
            return false;
        collegamento_ = copia_->consegna([this] { return NomeAccantonato(riserva_); });
        return true;
    }

    // The new backup takes the backup's name in one step; the earlier one keeps a name of its
    // own.
    void mettiRiserva() {
        if (esisteva_) {
            Passo();
            const int numero = ScambiaNomi(collegamento_, riserva_);
            if (numero == 0) {
                ForzaCartella(riserva_);
                precedente_ = std::exchange(collegamento_, QString());
                return;
            }
            if (numero != ENOTSUP)
                ErroreSistema(riserva_, numero);
            TieniPrecedente();
        }
        Rinomina(collegamento_, riserva_);
        collegamento_.clear();
    }

    // Undoes mettiRiserva: the earlier backup back at its name, or no backup where there was
    // none. Best effort: the failure that got here is the one the user hears of; an earlier
    // backup that could not be put back stays set aside, for the next write to put back.
    void annullaRiserva() {
        try {
            if (!precedente_.isEmpty())
                Rinomina(std::exchange(precedente_, QString()), riserva_);
            else if (!esisteva_)
                Rimuovi(riserva_);
        } catch (const Errore&) {
        }
    }

    // Once the new file is in place: the old one back at its name, then the backup as it was.
    // The old file goes back from the backup under a second name of its own (or a copy), so the
    // backup keeps it meanwhile: were the two exchanged, the backup would hold the failed file
    // for an instant. False when the old file could not be put back; it stays in the backup.
    bool rimettiVecchio() {
        if (!RimettiDaRiserva())
            return false;
        annullaRiserva();
        return true;
    }

    // Everything in place: the earlier backup goes.
    void concludi() {
        if (!precedente_.isEmpty())
            Rimuovi(std::exchange(precedente_, QString()));
    }

private:
    // Where two names cannot be exchanged: a second name of the earlier backup, or a copy. An
    // earlier backup of another account's that gets no second name is not kept: the new one
    // takes its name.
    void TieniPrecedente() {
        precedente_ = CollegamentoTemporaneo(riserva_, riserva_, Nome::Accantonato);
        if (!precedente_.isEmpty())
            return;
        if (CopiaPropria(riserva_, riserva_, copiaPrecedente_, limite_))
            precedente_ = copiaPrecedente_->consegna([this] { return NomeAccantonato(riserva_); });
    }

    // The old file back at its name from the backup: by a second name, or a copy.
    bool RimettiDaRiserva() {
        const QString secondo = CollegamentoTemporaneo(riserva_, vecchio_);
        try {
            if (secondo.isEmpty())
                CopiaFileControllata(riserva_, vecchio_);
            else
                Rinomina(secondo, vecchio_);
            return true;
        } catch (const Errore&) {
            if (!secondo.isEmpty())
                Rimuovi(secondo);
            return false;
        }
    }

    QString vecchio_;
    QString riserva_;
    qint64 limite_; // the most a copy of the old file or of the earlier backup may hold
    bool esisteva_ = false;
    FileTrattenuto vecchioTenuto_;    // the old file, while a second name of it is made
    FileTrattenuto precedenteTenuto_; // the earlier backup, under whatever name it has
    QString collegamento_;            // the new backup, while it has a name of its own
    std::optional<ScritturaFile> copia_;
    QString precedente_; // the earlier backup, once the new one has its name
    std::optional<ScritturaFile> copiaPrecedente_;
};

} // namespace

// Where the file system has no rename that never replaces, a second name (which never replaces
// either) and the first one dropped.
int RinominaSenzaSostituire(const QString& da, const QString& a) {
    Passo();
    const QByteArray origine = QFile::encodeName(da);
    const QByteArray destinazione = QFile::encodeName(a);
#ifdef Q_OS_LINUX
    if (::renameat2(AT_FDCWD, origine.constData(), AT_FDCWD, destinazione.constData(),
                    RENAME_NOREPLACE) == 0) {
        ForzaCartella(a);
        return 0;
    }
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return errno;
#endif
#ifdef Q_OS_WIN
    if (QFile::rename(da, a)) // the system's own rename never replaces here
        return 0;
    return QFileInfo::exists(a) ? EEXIST : EACCES;
#else
    if (::link(origine.constData(), destinazione.constData()) != 0)
        return errno;
    ::unlink(origine.constData());
    ForzaCartella(a);
    return 0;
#endif
}

QString TestoCartellaSenzaFile(const QString& percorso, const QString& cartella) {
    return QStringLiteral("Impossibile scrivere il file %1: ogni file viene scritto prima in un "
                          "file nuovo accanto ad esso, e la cartella \"%2\" non consente a "
                          "questo utente di creare file. Chiedere a chi gestisce la cartella di "
                          "concedere la scrittura, oppure copiare il lavoro in una cartella "
                          "propria con File > Salva come ... (Duplica Lavoro).")
        .arg(Nativo(percorso), Nativo(cartella));
}

bool ErrnoDiscoPieno(int numero) {
#ifdef EDQUOT
    if (numero == EDQUOT)
        return true;
#endif
    return numero == ENOSPC;
}

// A link that this account made is the user's arrangement: the file is written where it leads,
// and the link stays. One of another account is never followed (in a folder that others may
// write it could lead this account's writes into any file of its own): it is replaced, as a
// file is. A chain of links is followed to its end, up to the system's own limit.
QString DestinazioneScrittura(const QString& percorso) {
    constexpr int MassimoCollegamenti = 40;
    QString destinazione = percorso;
    for (int passo = 0; passo < MassimoCollegamenti; ++passo) {
#if defined(Q_OS_WIN) || !defined(O_PATH)
        const QFileInfo voce(destinazione);
        if (!voce.isSymLink() || !AltroProprietario(destinazione).isEmpty())
            return destinazione;
        std::error_code errore;
        const std::filesystem::path meta =
            std::filesystem::read_symlink(Percorso(destinazione), errore);
        if (errore)
            return destinazione;
#else
        // The owner judged and the link read through one descriptor of the link itself: a link
        // of another account's swapped in after the look is never followed.
        const int voce =
            ::open(QFile::encodeName(destinazione).constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        if (voce < 0)
            return destinazione;
        struct stat visto {};
        char letta[PATH_MAX];
        const bool proprio =
            ::fstat(voce, &visto) == 0 && S_ISLNK(visto.st_mode) && visto.st_uid == ::geteuid();
        const ssize_t lunghezza = proprio ? ::readlinkat(voce, "", letta, sizeof letta) : -1;
        ::close(voce);
        if (lunghezza <= 0 || static_cast<std::size_t>(lunghezza) >= sizeof letta)
            return destinazione;
        const std::filesystem::path meta =
            Percorso(QFile::decodeName(QByteArray(letta, static_cast<qsizetype>(lunghezza))));
#endif
        const std::filesystem::path completa =
            meta.is_absolute() ? meta : Percorso(QFileInfo(destinazione).absolutePath()) / meta;
        destinazione = QString::fromStdU16String(completa.lexically_normal().u16string());
    }
    return destinazione;
}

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
    : percorso_(DestinazioneScrittura(percorso)), buffer_(Blocco, Qt::Uninitialized) {
    // A folder in the file's place is no earlier file to replace.
    if (QFileInfo(percorso_).isDir())
        ErroreSistema(percorso_, EISDIR);
    // A file that this account could not put in place is refused before a byte is made.
    VerificaSostituibile(percorso_);
    // What a dead write left goes, never a file this process holds open under another name
    // (a job under the engine's lock: opening and closing a second descriptor of it would
    // drop the lock).
    RimuoviAbbandonati(percorso_, std::vector<IdentitaFile>{});
    temporaneo_ = CreaTemporaneo(percorso_, file_, trattenuto_);
    // The new file takes the place and the access rights of the one it replaces (of the file
    // itself: a link leaves the new file the rights this account gives).
    CopiaPermessi(percorso_, temporaneo_);
}

ScritturaFile::ScritturaFile() : buffer_(Blocco, Qt::Uninitialized), inMemoria_(true) {}

ScritturaFile::~ScritturaFile() {
    if (confermato_ || inMemoria_)
        return;
    file_.close();
    // Only while the name still leads to this write's file: one taken away meanwhile may have
    // left its name to another writer's temporary.
    if (trattenuto_.eAncora(temporaneo_))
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

void ScritturaFile::leggibileDaTutti() {
    Q_ASSERT(!completato_ && !inMemoria_);
    std::optional<DirittiFile> diritti = DirittiAperto(file_);
    if (!diritti)
        return;
    diritti->modo |= 0444;
    diritti->propri = true; // the writer's own new file
    DaiDiritti(file_.handle(), diritti);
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
    const QString motivo = numero != 0 ? MotivoSistema(numero) : file_.errorString();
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
    // A command may keep many completed files at once before it puts them in place together.
    buffer_ = QByteArray();
}

void ScritturaFile::conferma() {
    Q_ASSERT(!confermato_);
    completa();
    verificaPosto();
    Rinomina(temporaneo_, percorso_);
    confermato_ = true;
}

// What stands at the target's name is looked at without following it: only a regular file is
// replaced (a link of this account's was followed at the start, so one here is another's).
void ScritturaFile::verificaPosto() const {
    if (inMemoria_)
        return;
#ifndef Q_OS_WIN
    struct stat voce {};
    if (::lstat(QFile::encodeName(percorso_).constData(), &voce) != 0 || S_ISREG(voce.st_mode))
        return;
    if (S_ISDIR(voce.st_mode))
        ErroreSistema(percorso_, EISDIR);
    QString descrizione = VoceNonApribile(percorso_, Collegamento::Rifiuta);
    if (descrizione.isEmpty())
        descrizione = MotivoSistema(ErroreNonFileNormale);
    throw Errore(ErroreAccessoFile,
                 QString::fromUtf8(TestoNonScritto).arg(Nativo(percorso_), descrizione));
#endif
}

QString ScritturaFile::consegna(const std::function<QString()>& nomeLibero) {
    Q_ASSERT(!confermato_);
    completa();
    // A name found free may be taken before the rename: the next one is tried, never another's
    // file replaced.
    constexpr int Tentativi = 100;
    int numero = EEXIST;
    QString nome;
    for (int tentativo = 0; tentativo < Tentativi && numero == EEXIST; ++tentativo) {
        nome = nomeLibero();
        numero = RinominaSenzaSostituire(temporaneo_, nome);
    }
    if (numero != 0)
        ErroreSistema(nome, numero);
    temporaneo_ = nome;
    confermato_ = true;
    return nome;
}

void ConfermaInsieme(const std::vector<ScritturaFile*>& file) {
    for (ScritturaFile* f : file)
        f->completa();
    // Every name looked at before any file takes its place: one refused leaves all as they were.
    for (const ScritturaFile* f : file)
        f->verificaPosto();
    for (ScritturaFile* f : file)
        f->conferma();
}

void ForzaCartella(const QString& percorso) {
#ifndef Q_OS_WIN
    const QByteArray cartella = QFile::encodeName(QFileInfo(percorso).absolutePath());
    const int fd = ::open(cartella.constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#else
    Q_UNUSED(percorso);
#endif
}

// Both names are looked at without following a link: the rights are those of the regular file
// at `modello` itself (a link's own say nothing of the file it stands for, and the file it
// leads to may be anyone's, /dev/zero's 0666 among them), and they go to the regular file at
// `file` itself, never through a link swapped in at its name.
void CopiaPermessi(const QString& modello, const QString& file) {
    DaiDiritti(file, DirittiDi(modello));
}

QString CopiaAccantonata(const QString& percorso, qint64 limite,
                         std::optional<ScritturaFile>& copia) {
    if (!CopiaPropria(percorso, percorso, copia, limite))
        return {};
    return copia->consegna([&percorso] { return NomeAccantonato(percorso); });
}

void CopiaFileControllata(const QString& origine, const QString& destinazione,
                          Collegamento collegamento) {
    QFile sorgente(origine);
    ApriOrigine(sorgente, collegamento);
    ScritturaFile copia(destinazione);
    Copia(sorgente, origine, copia);
    copia.conferma();
}

namespace {

// The files set aside beside `riserva` that this account made: only such a file may be a
// backup that its own replacement set aside. Another account's file at such a name is no
// backup of this account's writes; it is left as it is, and the next name is taken past it.
QStringList AccantonatiPropri(const QString& riserva) {
    QStringList propri;
    for (const QString& nome : Accantonati(riserva)) {
#ifndef Q_OS_WIN
        struct stat voce {};
        if (::lstat(QFile::encodeName(nome).constData(), &voce) != 0 || !S_ISREG(voce.st_mode) ||
            voce.st_uid != ::geteuid())
            continue;
#endif
        propri.append(nome);
    }
    return propri;
}

} // namespace

// A replacement killed midway may leave the backup's name on the old file itself (a second
// name of it, or its copy) and the earlier backup set aside, its only copy: that one goes back
// to the backup's name. A backup that is still the file's second name with nothing set aside
// (there was no earlier backup) gets a file of its own, so that a program saving the file in
// place does not change the backup too. Anything else set aside is a backup the replacement had
// already taken over, or a second name of the old file: it goes.
void RiprendiRiserva(const QString& percorso, const QString& riserva) {
    std::vector<FileTrattenuto> tenuti;
    QStringList accantonati;
    for (const QString& nome : AccantonatiPropri(riserva)) {
        // A living writer's file is never taken.
        FileTrattenuto tenuto;
        if (tenuto.trattieniSalvo(nome) && tenuto.eAncora(nome)) {
            accantonati.append(nome);
            tenuti.push_back(std::move(tenuto));
        }
    }
    const bool esiste = VoceEsiste(riserva);
    const bool collegate = esiste && StessoFileSulDisco(riserva, percorso);
    if (!esiste || collegate || (!accantonati.isEmpty() && StessiByte(percorso, riserva))) {
        const auto precedente =
            std::find_if(accantonati.begin(), accantonati.end(),
                         [&](const QString& nome) { return !StessoFile(nome, percorso); });
        if (precedente != accantonati.end()) {
            Rinomina(*precedente, riserva);
            accantonati.erase(precedente);
        } else if (collegate) {
            CopiaFileControllata(riserva, riserva);
        }
    }
    for (const QString& nome : accantonati)
        Rimuovi(nome);
}

// The put-back's own steps, as rimettiVecchio takes them: a second name of the backup (held
// meanwhile, so that no writer takes it for a dead write's temporary) renamed over the failed
// file; from there RiprendiRiserva finds the state of a put-back killed after that rename, and
// puts the earlier backup back.
bool CompletaRipristino(const QString& percorso, const QString& riserva) {
    if (!VoceEsiste(riserva) || StessoFileSulDisco(riserva, percorso) ||
        StessiByte(percorso, riserva))
        return false;
    bool accantonato = false;
    for (const QString& nome : AccantonatiPropri(riserva)) {
        FileTrattenuto tenuto;
        accantonato = accantonato || (tenuto.trattieniSalvo(nome) && tenuto.eAncora(nome) &&
                                      !StessoFile(nome, percorso) && !StessoFile(nome, riserva));
    }
    if (!accantonato)
        return false;
    FileTrattenuto tenuto;
    tenuto.trattieniSalvo(riserva);
    const QString secondo = CollegamentoTemporaneo(riserva, percorso);
    if (secondo.isEmpty())
        CopiaFileControllata(riserva, percorso);
    else
        Rinomina(secondo, percorso);
    RiprendiRiserva(percorso, riserva);
    return true;
}

void RimettiRiserva(const QString& percorso, const QString& riserva) {
    if (QFileInfo(percorso).absolutePath() == QFileInfo(riserva).absolutePath())
        return Rinomina(riserva, percorso);
    CopiaFileControllata(riserva, percorso);
    Rimuovi(riserva);
}

void ConfermaConRiserva(ScritturaFile& nuovo, const QString& riserva, const QString& testoRiserva,
                        const std::function<void()>& dopo, const QString& testoRipristino,
                        qint64 limite) {
    nuovo.completa();
    if (riserva.isEmpty() || !QFileInfo::exists(nuovo.percorso()))
        return ConfermaSenzaRiserva(nuovo, dopo);
    SostituzioneConRiserva sostituzione(nuovo, riserva, limite);
    bool conRiserva = false;
    try {
        conRiserva = sostituzione.preparaRiserva();
        if (conRiserva)
            sostituzione.mettiRiserva();
    } catch (const Errore& e) {
        throw Errore(e.numero(), testoRiserva + QStringLiteral("\n") + e.descrizione());
    }
    // Another account's old file that was not kept is replaced with no backup of it: the
    // earlier backup stays.
    if (!conRiserva)
        return ConfermaSenzaRiserva(nuovo, dopo);
    try {
        nuovo.conferma();
    } catch (const Errore&) {
        sostituzione.annullaRiserva();
        throw;
    }
    if (dopo) {
        try {
            dopo();
        } catch (const Errore& e) {
            if (!sostituzione.rimettiVecchio())
                throw Errore(e.numero(),
                             e.descrizione() + QStringLiteral("\r\n") + testoRipristino);
            throw;
        }
    }
    sostituzione.concludi();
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

void SeguiPassi(std::function<void()> passo) {
    PassoSeguito() = std::move(passo);
}

} // namespace prova

} // namespace gravo
