#include "platform/file/blocco_file.h"

#include "platform/file/apertura_file.h"
#include "platform/file/file_blocco.h"
#include "platform/file/posa_file.h"
#include "platform/file/temporanei_file.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <utility>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

// Byte 0 of the lock file is the guard. Byte 1 is its door: whoever takes the guard (a copy
// opening the job, a command that needs it alone) holds the door shared from before its lock to
// after it has checked that its lock file is the one at the path. A step that must see no one
// arrive holds the door alone for a moment: the last holder removing the file, and, where a lock
// cannot change kind in one step (Windows), a holder changing its kind, which there is no other
// way to ask about the others. Nobody ever holds the door for long; who meets it held tries again.
//
// Where only whole-file locks exist (flock, systems without open-file-description locks) there is
// no door: a holder that asks about the others or lets go takes the file alone for a moment when
// no one else holds it, and an opening that meets that moment waits it out.
//
// A lock file appears at its path only whole and with its final rights, those of its folder:
// it is made without a name (or under one of its own), given its rights, then linked into
// place, and a maker that finds the path taken meanwhile opens the file that took it. Every
// account that may write the job's folder, the accounts that may delete or replace the job,
// may therefore write every lock file a copy of this version makes there.
//
// A lock file made under a provisional name of its own (where the system makes no nameless
// file) is held by its maker from its making to the removal of that name, as the writers hold
// their temporary files; every guard taken removes the provisional files nobody holds, which
// makers killed in between left. Where only whole-file locks exist, a newcomer that meets the
// new lock file in the instant between its link and the removal of its provisional name finds
// it held, as it would a moment later by its maker's guard, and waits as for that.
//
// A lock file that cannot be made keeps the system's reason with the outcome: a disk, a quota
// or a table of files full is said as a full disk, not as rights that are missing.
//
// A lock file that this account may still only read is another's file that it is not meant to
// write (a folder this account may not write, whose job it may not delete either) or one left
// by an earlier version under the mask of its maker. It holds the guard shared and asks about
// the others through a reading opening, which needs no more, and is never removed by such a
// holder. It is never held alone: a lock on a file opened for reading cannot exclude anyone,
// and no exchange of files can put it aside without a moment in which two files stand for one
// guard. The command that needs it alone is refused (NonDisponibile), naming the file; its
// owner's next release removes it, when nobody else holds it.

namespace gravo {

namespace {

// A holder may find the lock file removed by the last holder between opening and locking it:
// it opens the new one. Each round lost means another holder let go meanwhile, which copies
// opening and closing the job at a brisk pace may do a few times in a row; the bound only keeps
// a file system that never shows the same file twice from holding the opening for ever.
constexpr int Tentativi = 200;
// The door is held for a few system calls: it is tried again this many times, a millisecond
// apart, before the attempt counts as meeting another holder.
constexpr int TentativiPorta = 200;
// How often a guard held elsewhere is looked at again while an opening waits for it.
constexpr int PausaAttesaMs = 50;

constexpr int ByteGuardia = 0;
constexpr int BytePorta = 1;

// The answer to one lock call: done, refused because someone else holds the byte, refused
// because the file system takes no locks at all, or failed for any other reason (a lock service
// that fails for a moment, a failing disk), which says nothing of the others and leaves
// nothing guarded. A failed call leaves its error number in errno.
enum class Risposta { Fatto, Conflitto, NonSupportato, Guasto };

int guastoSimulato = 0;

#ifdef Q_OS_WIN

using Maniglia = HANDLE;
const Maniglia Nessuna = INVALID_HANDLE_VALUE;

Risposta Classifica(DWORD codice) {
    SetLastError(codice);
    if (codice == ERROR_NOT_SUPPORTED || codice == ERROR_INVALID_FUNCTION)
        return Risposta::NonSupportato;
    return codice == ERROR_LOCK_VIOLATION || codice == ERROR_SHARING_VIOLATION ||
                   codice == ERROR_IO_PENDING
               ? Risposta::Conflitto
               : Risposta::Guasto;
}

// Others may open the file while it is held, but nobody may remove it: the last holder's
// removal fails while anyone else has it open, which keeps the file that every later holder
// opens.
Maniglia ApriBlocco(const QString& percorso, bool& creato, bool& solaLettura, bool& soloScrittura) {
    solaLettura = false;
    soloScrittura = false;
    const Maniglia h = CreateFileW(reinterpret_cast<const wchar_t*>(percorso.utf16()),
                                   GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    creato = h != Nessuna && GetLastError() != ERROR_ALREADY_EXISTS;
    return h;
}

void ChiudiBlocco(Maniglia h) {
    CloseHandle(h);
}

int UltimoErrore() {
    return static_cast<int>(GetLastError());
}

bool ErroreDiscoPieno(int codice) {
    return codice == ERROR_DISK_FULL || codice == ERROR_HANDLE_DISK_FULL ||
           codice == ERROR_DISK_QUOTA_EXCEEDED;
}

void RimuoviFile(const QString& percorso) {
    DeleteFileW(reinterpret_cast<const wchar_t*>(percorso.utf16()));
}

Risposta Prendi(Maniglia h, int byte, bool esclusivo) {
    if (guastoSimulato != 0)
        return Classifica(static_cast<DWORD>(guastoSimulato));
    OVERLAPPED posizione{};
    posizione.Offset = static_cast<DWORD>(byte);
    const DWORD modo = LOCKFILE_FAIL_IMMEDIATELY | (esclusivo ? LOCKFILE_EXCLUSIVE_LOCK : 0);
    return LockFileEx(h, modo, 0, 1, 0, &posizione) ? Risposta::Fatto : Classifica(GetLastError());
}

void Lascia(Maniglia h, int byte) {
    OVERLAPPED posizione{};
    posizione.Offset = static_cast<DWORD>(byte);
    UnlockFileEx(h, 0, 1, 0, &posizione);
}

bool AncoraAlNome(Maniglia, const QString&) {
    return true; // a held lock file cannot be removed (see ApriBlocco)
}

#else

using Maniglia = int;
constexpr Maniglia Nessuna = -1;

Risposta Classifica(int codice) {
    errno = codice;
    // EWOULDBLOCK is EAGAIN on most systems, not on all; so are ENOTSUP and EOPNOTSUPP.
    static constexpr int conflitti[] = {EAGAIN, EWOULDBLOCK, EACCES};
    static constexpr int nonSupportati[] = {ENOSYS, EOPNOTSUPP, ENOTSUP};
    if (std::find(std::begin(conflitti), std::end(conflitti), codice) != std::end(conflitti))
        return Risposta::Conflitto;
    if (std::find(std::begin(nonSupportati), std::end(nonSupportati), codice) !=
        std::end(nonSupportati))
        return Risposta::NonSupportato;
    return Risposta::Guasto;
}

// A new lock file at the path, whole and with its final rights; Nessuna with errno EEXIST when
// another maker's file took the path first.
Maniglia CreaBlocco(const QByteArray& nome, const QByteArray& cartella) {
    return PosaFileNuovo(nome, cartella,
                         [&cartella](Maniglia fd) { DaiPermessiFileBlocco(fd, cartella); });
}

// Opened as another holder made it, or made here. Where this account may not open it for
// reading and writing it is opened for reading (`solaLettura`: held shared, never alone) or,
// failing that, for writing (`soloScrittura`: held alone, never shared; the lock file an earlier
// version made 0622 in a folder 0733). Anything but a regular file at the path is refused at
// once (ErroreNonFileNormale), never waited on; a symbolic link there is neither gone through nor
// removed (ELOOP), whoever made it and wherever it leads: the file it leads to is nobody's guard.
// The last holder may remove the file between the opening and the making: it is then looked for
// again.
Maniglia ApriBlocco(const QString& percorso, bool& creato, bool& solaLettura, bool& soloScrittura) {
    const QByteArray nome = QFile::encodeName(percorso);
    const QByteArray cartella = QFile::encodeName(QFileInfo(percorso).absolutePath());
    const auto negato = [] { return errno == EACCES || errno == EPERM || errno == EROFS; };
    for (int tentativo = 0; tentativo < Tentativi; ++tentativo) {
        creato = false;
        solaLettura = false;
        soloScrittura = false;
        Maniglia fd = ApriFileNormale(nome, O_RDWR, Collegamento::Rifiuta);
        if (fd == Nessuna && negato()) {
            fd = ApriFileNormale(nome, O_RDONLY, Collegamento::Rifiuta);
            solaLettura = fd != Nessuna;
        }
        if (fd == Nessuna && negato()) {
            fd = ApriFileNormale(nome, O_WRONLY, Collegamento::Rifiuta);
            soloScrittura = fd != Nessuna;
        }
        if (fd != Nessuna || errno != ENOENT)
            return fd;
        fd = CreaBlocco(nome, cartella);
        creato = fd != Nessuna;
        if (creato || errno != EEXIST)
            return fd;
    }
    return Nessuna;
}

void ChiudiBlocco(Maniglia fd) {
    ::close(fd);
}

int UltimoErrore() {
    return errno;
}

// A disk, a quota or a table of files (the inodes) full: the system says ENOSPC for the disk
// and for the table alike.
bool ErroreDiscoPieno(int codice) {
#ifdef EDQUOT
    if (codice == EDQUOT)
        return true;
#endif
    return codice == ENOSPC;
}

void RimuoviFile(const QString& percorso) {
    ::unlink(QFile::encodeName(percorso).constData());
}

// Whether the file held is still the one at the path, not one that the last holder removed
// between our opening and our lock, nor a link put there since.
bool AncoraAlNome(Maniglia fd, const QString& percorso) {
    return NomeDelDescrittore(fd, QFile::encodeName(percorso));
}

#ifdef F_OFD_SETLK
// Locks of the open file, not of the process: a second opening in this process is another
// holder. A lock changes kind in one step, and a refused change keeps the lock as it was.
Risposta Prendi(Maniglia fd, int byte, bool esclusivo) {
    if (guastoSimulato != 0)
        return Classifica(guastoSimulato);
    struct flock blocco {};
    blocco.l_type = esclusivo ? F_WRLCK : F_RDLCK;
    blocco.l_whence = SEEK_SET;
    blocco.l_start = byte;
    blocco.l_len = 1;
    int esito = 0;
    do
        esito = ::fcntl(fd, F_OFD_SETLK, &blocco);
    while (esito != 0 && errno == EINTR);
    return esito == 0 ? Risposta::Fatto : Classifica(errno);
}

void Lascia(Maniglia fd, int byte) {
    struct flock blocco {};
    blocco.l_type = F_UNLCK;
    blocco.l_whence = SEEK_SET;
    blocco.l_start = byte;
    blocco.l_len = 1;
    ::fcntl(fd, F_OFD_SETLK, &blocco);
}
#else
// Whole-file locks: the door is not there.
Risposta Prendi(Maniglia fd, int byte, bool esclusivo) {
    if (byte != ByteGuardia)
        return Risposta::Fatto;
    if (guastoSimulato != 0)
        return Classifica(guastoSimulato);
    int esito = 0;
    do
        esito = ::flock(fd, (esclusivo ? LOCK_EX : LOCK_SH) | LOCK_NB);
    while (esito != 0 && errno == EINTR);
    return esito == 0 ? Risposta::Fatto : Classifica(errno);
}

void Lascia(Maniglia fd, int byte) {
    if (byte == ByteGuardia)
        ::flock(fd, LOCK_UN);
}
#endif

#endif

// The door, shared or alone, tried again while someone else holds it for its moment.
Risposta Entra(Maniglia h, bool esclusivo) {
    Risposta risposta = Prendi(h, BytePorta, esclusivo);
    for (int tentativo = 1; risposta == Risposta::Conflitto && tentativo < TentativiPorta;
         ++tentativo) {
        QThread::msleep(1);
        risposta = Prendi(h, BytePorta, esclusivo);
    }
    return risposta;
}

#if defined(Q_OS_WIN)

// The guard of kind `esclusivo` in place of the one held. Windows cannot change a lock's kind
// in one step: the door, held alone, keeps anyone from taking the guard in between.
bool Converti(Maniglia h, bool esclusivo) {
    if (Entra(h, true) != Risposta::Fatto)
        return false;
    Lascia(h, ByteGuardia);
    const bool fatto = Prendi(h, ByteGuardia, esclusivo) == Risposta::Fatto;
    if (!fatto)
        Prendi(h, ByteGuardia, !esclusivo); // nobody can have taken it alone meanwhile
    Lascia(h, BytePorta);
    return fatto;
}

// There is no call that only asks: the guard is tried alone behind the closed door and given
// back shared at once. Who comes meanwhile meets the door and tries again.
bool AltriSullaGuardia(Maniglia h) {
    if (!Converti(h, true))
        return true;
    Converti(h, false);
    return false;
}

// The file goes only when no one else has it open (see ApriBlocco): no lock is needed.
void Abbandona(Maniglia h, const QString& percorso) {
    Lascia(h, ByteGuardia);
    ChiudiBlocco(h);
    RimuoviFile(percorso);
}

#elif defined(F_OFD_SETLK)

bool Converti(Maniglia fd, bool esclusivo) {
    return Prendi(fd, ByteGuardia, esclusivo) == Risposta::Fatto;
}

// The system says whether a lock on a byte would be refused, taking nothing; our own lock does
// not count. A reading opening may ask.
// A call that fails says nothing of the others: the guard counts as held, and errno says why.
bool AltriSulByte(Maniglia fd, int byte) {
    struct flock blocco {};
    blocco.l_type = F_WRLCK;
    blocco.l_whence = SEEK_SET;
    blocco.l_start = byte;
    blocco.l_len = 1;
    if (::fcntl(fd, F_OFD_GETLK, &blocco) != 0)
        return true;
    errno = 0;
    return blocco.l_type != F_UNLCK;
}

bool AltriSullaGuardia(Maniglia fd) {
    return AltriSulByte(fd, ByteGuardia);
}

// Whether anyone holds the guard of the lock file at the path, taking nothing; `errore` is the
// error number of a question that failed, which counts as held.
bool GuardiaTenuta(const QString& percorso, int& errore) {
    errore = 0;
    const QByteArray nome = QFile::encodeName(percorso);
    Maniglia fd = ApriFileNormale(nome, O_RDONLY, Collegamento::Rifiuta);
    if (fd == Nessuna && errno == EACCES)
        fd = ApriFileNormale(nome, O_WRONLY, Collegamento::Rifiuta); // the question takes no lock
    // No lock file: nobody holds it. One this account cannot open, or anything but a file
    // there (a link too), is not known: the command that needs the guard alone is refused by it.
    if (fd == Nessuna)
        return false;
    bool tenuto = false;
    if (guastoSimulato != 0) {
        const Risposta risposta = Classifica(guastoSimulato);
        tenuto = risposta != Risposta::NonSupportato;
        if (risposta == Risposta::Guasto)
            errore = guastoSimulato;
    } else {
        tenuto = AltriSullaGuardia(fd);
        errore = errno;
    }
    ChiudiBlocco(fd);
    return tenuto;
}

// Behind the closed door nobody can lock the file between our look and its removal, and a
// newcomer that opened it before finds it gone once through the door. Our own guard goes first,
// so that two holders letting go at one instant do not each leave the file to the other. When
// the door stays busy, or someone holds the guard, the file stays: it is theirs.
void Abbandona(Maniglia fd, const QString& percorso) {
    Lascia(fd, ByteGuardia);
    if (Entra(fd, true) == Risposta::Fatto && !AltriSullaGuardia(fd) && AncoraAlNome(fd, percorso))
        RimuoviFile(percorso);
    ChiudiBlocco(fd);
}

#else

// flock may drop the old lock before it refuses the new one: it is taken again.
bool Converti(Maniglia fd, bool esclusivo) {
    if (Prendi(fd, ByteGuardia, esclusivo) == Risposta::Fatto)
        return true;
    Prendi(fd, ByteGuardia, !esclusivo);
    return false;
}

bool AltriSullaGuardia(Maniglia fd) {
    if (!Converti(fd, true))
        return true;
    Converti(fd, false);
    return false;
}

// Removed while still held alone, so that no newcomer's lock can be on it.
void Abbandona(Maniglia fd, const QString& percorso) {
    if (Prendi(fd, ByteGuardia, true) == Risposta::Fatto && AncoraAlNome(fd, percorso))
        RimuoviFile(percorso);
    ChiudiBlocco(fd);
}

#endif

// Whether others hold the guard, as AltriSullaGuardia asks. A question that the system failed
// (an error number other than a conflict's) tells nothing of the others: it is said in
// `errore`, and the guard is not taken for held.
bool AltriOGuasto(Maniglia h, int& errore) {
    errno = 0;
    const bool altri = AltriSullaGuardia(h);
    const int codice = errno;
    errore = altri && codice != 0 && codice != EAGAIN && codice != EWOULDBLOCK && codice != EACCES
                 ? codice
                 : 0;
    return altri && errore == 0;
}

// A lock file this account may only read is never held alone (see the head of this file): held
// by others, the job is theirs; otherwise the command is refused for want of a lock file that
// this account may write, or for the lock call that failed (`guasto`).
BloccoFile::Esito RifiutaDaSolo(Maniglia h, int& errore, bool& guasto) {
    int fallita = 0;
    const bool altri = AltriOGuasto(h, fallita);
    ChiudiBlocco(h);
    if (altri)
        return BloccoFile::Esito::Occupato;
    guasto = fallita != 0;
    errore = guasto ? fallita : EACCES;
    return BloccoFile::Esito::NonDisponibile;
}

} // namespace

bool BloccoFile::Tenuto(const QString& percorsoDatabase) {
#if !defined(Q_OS_WIN) && defined(F_OFD_SETLK)
    int errore = 0;
    return GuardiaTenuta(PercorsoBlocco(percorsoDatabase), errore);
#else
    // No call only asks: the guard is tried alone, and given back at once.
    return BloccoFile(percorsoDatabase, Modo::Esclusivo).esito() == Esito::Occupato;
#endif
}

int BloccoFile::ErroreInterrogazione(const QString& percorsoDatabase) {
#if !defined(Q_OS_WIN) && defined(F_OFD_SETLK)
    int errore = 0;
    GuardiaTenuta(PercorsoBlocco(percorsoDatabase), errore);
    return errore;
#else
    const BloccoFile guardia(percorsoDatabase, Modo::Esclusivo);
    return guardia.erroreBlocco();
#endif
}

bool BloccoFile::GuardiaIlleggibile(const QString& percorsoDatabase) {
#ifdef Q_OS_WIN
    Q_UNUSED(percorsoDatabase);
    return false;
#else
    const QByteArray nome = QFile::encodeName(PercorsoBlocco(percorsoDatabase));
    Maniglia fd = ApriFileNormale(nome, O_RDONLY, Collegamento::Rifiuta);
    if (fd == Nessuna && errno == EACCES)
        fd = ApriFileNormale(nome, O_WRONLY, Collegamento::Rifiuta); // enough to ask who holds it
    if (fd != Nessuna)
        ChiudiBlocco(fd);
    return fd == Nessuna && errno != ENOENT;
#endif
}

bool BloccoFile::NonEscludibile(const QString& percorsoDatabase) {
#ifdef Q_OS_WIN
    Q_UNUSED(percorsoDatabase);
    return false;
#else
    const QString percorsoBlocco = PercorsoBlocco(percorsoDatabase);
    const QByteArray blocco = QFile::encodeName(percorsoBlocco);
    struct stat voce {};
    if (::lstat(blocco.constData(), &voce) == 0 && !S_ISREG(voce.st_mode))
        return true; // a link or anything but a file: never held
    if (::access(blocco.constData(), F_OK) == 0)
        return ::access(blocco.constData(), W_OK) != 0;
    const QByteArray cartella = QFile::encodeName(QFileInfo(percorsoDatabase).absolutePath());
    return errno == ENOENT && ::access(cartella.constData(), W_OK | X_OK) != 0;
#endif
}

BloccoFile::GuastoSimulato::GuastoSimulato(int codice) {
    guastoSimulato = codice;
}

BloccoFile::GuastoSimulato::~GuastoSimulato() {
    guastoSimulato = 0;
}

QString BloccoFile::PercorsoBlocco(const QString& percorsoDatabase) {
    // A path spelled another way (relative, through a link) names the same guard, also for a
    // job that is not made yet.
    const QFileInfo file(percorsoDatabase);
    QString canonico = file.canonicalFilePath();
    if (canonico.isEmpty()) {
        const QString cartella = QFileInfo(file.absolutePath()).canonicalFilePath();
        canonico =
            cartella.isEmpty() ? file.absoluteFilePath() : QDir(cartella).filePath(file.fileName());
    }
    return canonico + QStringLiteral(".lock");
}

BloccoFile::BloccoFile(const QString& percorso, Modo modo, std::chrono::milliseconds attesa)
    : blocco_(PercorsoBlocco(percorso)), esclusivo_(modo == Modo::Esclusivo) {
    RimuoviProvvisoriAbbandonati(blocco_);
    const QDeadlineTimer scadenza(attesa);
    esito_ = Prova();
    while (esito_ == Esito::Occupato && !scadenza.hasExpired()) {
        QThread::msleep(static_cast<unsigned long>(
            std::min<qint64>(PausaAttesaMs, std::max<qint64>(scadenza.remainingTime(), 1))));
        esito_ = Prova();
    }
}

BloccoFile::Esito BloccoFile::Prova() {
    guasto_ = false;
    for (int tentativo = 0; tentativo < Tentativi; ++tentativo) {
        bool creato = false;
        bool solaLettura = false;
        bool soloScrittura = false;
        const Maniglia h = ApriBlocco(blocco_, creato, solaLettura, soloScrittura);
        if (h == Nessuna) {
            errore_ = UltimoErrore();
            return Esito::NonDisponibile;
        }
        errore_ = 0;
        if (solaLettura && esclusivo_)
            return RifiutaDaSolo(h, errore_, guasto_);
        // A shared lock takes a descriptor open for reading: this account cannot hold the
        // guard beside the others through a file it may only write.
        if (soloScrittura && !esclusivo_) {
            ChiudiBlocco(h);
            errore_ = EACCES;
            return Esito::NonDisponibile;
        }
        // A holder alone through a file it may only write takes the door alone too, for the
        // same moment: a shared lock on it cannot be had.
        Risposta risposta = Entra(h, soloScrittura);
        if (risposta == Risposta::Fatto)
            risposta = Prendi(h, ByteGuardia, esclusivo_);
        if (risposta != Risposta::Fatto) {
            const int codice = UltimoErrore();
            // Nobody here can lock the file we made: it guards nothing, and goes while its name
            // still leads to it.
            const bool daRimuovere =
                creato && risposta != Risposta::Conflitto && AncoraAlNome(h, blocco_);
            ChiudiBlocco(h);
            if (risposta == Risposta::Conflitto)
                return Esito::Occupato;
            if (daRimuovere)
                RimuoviFile(blocco_);
            if (risposta == Risposta::NonSupportato)
                return Esito::SenzaBlocchi;
            // A lock call that failed says nothing of the others: nothing is known, nothing
            // is held.
            errore_ = codice;
            guasto_ = true;
            return Esito::NonDisponibile;
        }
        if (AncoraAlNome(h, blocco_)) {
            Lascia(h, BytePorta);
            solaLettura_ = solaLettura;
            soloScrittura_ = soloScrittura;
#ifdef Q_OS_WIN
            handle_ = h;
#else
            fd_ = h;
#endif
            return Esito::Preso;
        }
        ChiudiBlocco(h);
    }
    return Esito::Occupato;
}

BloccoFile::~BloccoFile() {
    Rilascia();
}

BloccoFile::BloccoFile(BloccoFile&& altro) noexcept
    : blocco_(std::move(altro.blocco_)), esito_(altro.esito_),
      errore_(std::exchange(altro.errore_, 0)), guasto_(altro.guasto_),
      esclusivo_(altro.esclusivo_), solaLettura_(altro.solaLettura_),
      soloScrittura_(altro.soloScrittura_), erroreDomanda_(altro.erroreDomanda_) {
#ifdef Q_OS_WIN
    handle_ = std::exchange(altro.handle_, nullptr);
#else
    fd_ = std::exchange(altro.fd_, -1);
#endif
    altro.esito_ = Esito::NonDisponibile;
}

BloccoFile& BloccoFile::operator=(BloccoFile&& altro) noexcept {
    if (this != &altro) {
        Rilascia();
        blocco_ = std::move(altro.blocco_);
        esito_ = std::exchange(altro.esito_, Esito::NonDisponibile);
        errore_ = std::exchange(altro.errore_, 0);
        guasto_ = altro.guasto_;
        esclusivo_ = altro.esclusivo_;
        solaLettura_ = altro.solaLettura_;
        soloScrittura_ = altro.soloScrittura_;
        erroreDomanda_ = altro.erroreDomanda_;
#ifdef Q_OS_WIN
        handle_ = std::exchange(altro.handle_, nullptr);
#else
        fd_ = std::exchange(altro.fd_, -1);
#endif
    }
    return *this;
}

namespace {
#ifdef Q_OS_WIN
Maniglia ManigliaDi(void* handle) {
    return static_cast<Maniglia>(handle);
}
#else
Maniglia ManigliaDi(int fd) {
    return fd;
}
#endif
} // namespace

bool BloccoFile::DiscoPieno() const {
    return esito_ == Esito::NonDisponibile && ErroreDiscoPieno(errore_);
}

bool BloccoFile::AltriUtenti() {
    erroreDomanda_ = 0;
    if (!Preso() || esclusivo_)
        return false;
#ifdef Q_OS_WIN
    return AltriOGuasto(ManigliaDi(handle_), erroreDomanda_);
#else
    return AltriOGuasto(ManigliaDi(fd_), erroreDomanda_);
#endif
}

BloccoFile::Esito BloccoFile::Escludi() {
    if (!Preso() || esclusivo_)
        return esito_;
#ifdef Q_OS_WIN
    esclusivo_ = Converti(ManigliaDi(handle_), true);
#else
    if (solaLettura_) {
        int fallita = 0;
        if (AltriOGuasto(fd_, fallita))
            return Esito::Occupato;
        if (fallita != 0) {
            errore_ = fallita;
            guasto_ = true;
        }
        return Esito::NonDisponibile;
    }
    errno = 0;
    esclusivo_ = Converti(ManigliaDi(fd_), true);
    // A lock call that failed says nothing of the others: the guard stays shared, and the
    // command that wanted it alone is refused with the error.
    if (const int codice = errno; !esclusivo_ && codice != 0 && codice != EAGAIN &&
                                  codice != EWOULDBLOCK && codice != EACCES) {
        errore_ = codice;
        guasto_ = true;
        return Esito::NonDisponibile;
    }
#endif
    return esclusivo_ ? Esito::Preso : Esito::Occupato;
}

void BloccoFile::Condividi() {
    if (!Preso() || !esclusivo_)
        return;
    if (soloScrittura_) {
        RiprendiCondiviso();
        return;
    }
#ifdef Q_OS_WIN
    Converti(ManigliaDi(handle_), false);
#else
    Converti(ManigliaDi(fd_), false);
#endif
    esclusivo_ = false;
}

// A lock file this account may only write cannot hold the guard shared: held alone nobody else
// has it, so it goes with the release, and the guard is taken again shared on the lock file
// made anew with the folder's rights, which every account may hold.
void BloccoFile::RiprendiCondiviso() {
    const QString database = blocco_.chopped(QStringLiteral(".lock").size());
    Rilascia();
    *this = BloccoFile(database, Modo::Condiviso);
}

void BloccoFile::Rilascia() {
    if (!Preso())
        return;
#ifdef Q_OS_WIN
    const Maniglia h = ManigliaDi(std::exchange(handle_, nullptr));
#else
    const Maniglia h = std::exchange(fd_, -1);
#endif
    esito_ = Esito::NonDisponibile;
#ifndef Q_OS_WIN
    soloScrittura_ = false;
    // A reading holder cannot tell that it is the last one: the file stays, as a crashed
    // holder's would, and holds nothing.
    if (std::exchange(solaLettura_, false)) {
        ChiudiBlocco(h);
        return;
    }
#endif
    Abbandona(h, blocco_);
}

} // namespace gravo
