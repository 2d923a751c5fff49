#include "platform/db/giornale_lavoro.h"

#include "platform/db/connessione.h"
#include "platform/db/piu_nomi.h"
#include "platform/db/ripresa_file.h"
#include "platform/file/proprietario_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtGlobal>
#include <sqlite3.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>

#ifndef Q_OS_WIN
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace gravo::db {

namespace {

QString Nativo(const QString& percorso) {
    return QDir::toNativeSeparators(percorso);
}

} // namespace

QString PercorsoDelMotore(const QString& percorso) {
    const QFileInfo file(percorso);
#ifdef Q_OS_WIN
    return file.absoluteFilePath(); // the engine's Windows layer resolves no link
#else
    const QString risolto = file.canonicalFilePath();
    if (!risolto.isEmpty())
        return risolto;
    const QString cartella = QFileInfo(file.absolutePath()).canonicalFilePath();
    return cartella.isEmpty() ? file.absoluteFilePath() : QDir(cartella).filePath(file.fileName());
#endif
}

QString FileGiornale(const QString& percorso) {
    return PercorsoDelMotore(percorso) + QStringLiteral("-journal");
}

QString FileLog(const QString& percorso) {
    return PercorsoDelMotore(percorso) + QStringLiteral("-wal");
}

bool InGiornaleWal(const QString& percorso) {
    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray testata = file.read(20); // bytes 18 and 19: the write and read versions
    return testata.size() == 20 && testata[18] == 2 && testata[19] == 2;
}

namespace {

// Why this account cannot write over the journal, to follow "questo utente".
QString PerChiNonScrive(const FileAltrui& giornale) {
    switch (giornale.ostacolo) {
    case OstacoloGiornale::NonLeggibile:
        return QStringLiteral("non può né leggerlo né scriverlo");
    case OstacoloGiornale::NonScrivibileTrattenuto:
        return QStringLiteral("non può scriverlo, e in questa cartella solo il suo proprietario "
                              "può eliminarlo o sostituirlo");
    case OstacoloGiornale::NonScrivibileCartella:
        return QStringLiteral("non può scriverlo, e la cartella non gli consente di eliminarlo "
                              "o sostituirlo");
    case OstacoloGiornale::NonScrivibile:
    case OstacoloGiornale::LavoroNonScrivibile:
        break;
    }
    return QStringLiteral("non può scriverlo");
}

} // namespace

QString TestoGiornaleBloccante(const QString& percorso, const FileAltrui& giornale) {
    if (giornale.ostacolo == OstacoloGiornale::NonLeggibile)
        return QStringLiteral("Il lavoro \"%1\" non può essere aperto: accanto ad esso c'è il "
                              "file \"%2\", dell'utente \"%3\", che il programma crea durante "
                              "ogni salvataggio, e questo utente non può né leggerlo né "
                              "scriverlo. Finché resta, non si può sapere se contiene un "
                              "salvataggio interrotto da annullare prima di leggere il lavoro. "
                              "Chiedere all'utente \"%3\" di aprire il lavoro una volta: il "
                              "file sarà messo in ordine. Il file non va eliminato a mano: il "
                              "lavoro potrebbe restare danneggiato.")
            .arg(Nativo(percorso), Nativo(giornale.file), giornale.proprietario);
    if (giornale.ostacolo == OstacoloGiornale::LavoroNonScrivibile)
        return QStringLiteral("Il lavoro \"%1\" non può essere aperto: accanto ad esso il file "
                              "\"%2\", dell'utente \"%3\", contiene un salvataggio interrotto (il "
                              "programma si è chiuso a metà della scrittura) che va annullato "
                              "prima di leggere il lavoro, e può annullarlo solo un utente che "
                              "può scrivere il lavoro: questo utente può solo leggerlo. Chiedere "
                              "all'utente \"%4\", proprietario del lavoro, di aprirlo una volta.")
            .arg(Nativo(percorso), Nativo(giornale.file), giornale.proprietario,
                 giornale.proprietarioLavoro);
    return QStringLiteral("Il lavoro \"%1\" non può essere aperto: accanto ad esso il file "
                          "\"%2\", dell'utente \"%3\", contiene un salvataggio interrotto (il "
                          "programma si è chiuso a metà della scrittura) che va annullato prima "
                          "di leggere il lavoro, e questo utente non può farlo perché %4. "
                          "Chiedere all'utente \"%3\" di aprire il lavoro una volta: il "
                          "salvataggio interrotto sarà annullato e il file eliminato. Il file "
                          "non va eliminato a mano: il lavoro resterebbe danneggiato.")
        .arg(Nativo(percorso), Nativo(giornale.file), giornale.proprietario,
             PerChiNonScrive(giornale));
}

QString TestoConversioneAltrui(const QString& percorso, const QString& proprietario) {
    return QStringLiteral("Il lavoro \"%1\" è stato salvato da una versione precedente del "
                          "programma, in un formato che va convertito alla prima apertura, e "
                          "questo utente, che può solo leggerlo, non può convertirlo. Chiedere "
                          "all'utente \"%2\" di aprire il lavoro una volta: sarà convertito e "
                          "questo utente potrà poi consultarlo.")
        .arg(Nativo(percorso), proprietario);
}

QString TestoLogAltrui(const QString& percorso, const FileAltrui& log) {
    return QStringLiteral("Il lavoro \"%1\" è stato salvato da una versione precedente del "
                          "programma e va convertito, ma accanto ad esso il file \"%2\" è "
                          "dell'utente \"%3\", e questo utente non può eliminarlo. Chiedere "
                          "all'utente \"%3\" di aprire il lavoro una volta, oppure a chi gestisce "
                          "la cartella di eliminare il file.")
        .arg(Nativo(percorso), Nativo(log.file), log.proprietario);
}

QString TestoGiornaleAltrui(const QString& percorso, const FileAltrui& giornale) {
    return QStringLiteral("Accanto al lavoro \"%1\" il file \"%2\" è dell'utente \"%3\", e "
                          "questo utente %4: finché resta, ogni importazione, modifica o "
                          "salvataggio del lavoro sarà rifiutato. Chiedere all'utente \"%3\" di "
                          "aprire il lavoro una volta: il file sarà messo in ordine. Il file non "
                          "va eliminato a mano: il lavoro potrebbe restare danneggiato.")
        .arg(Nativo(percorso), Nativo(giornale.file), giornale.proprietario,
             PerChiNonScrive(giornale));
}

QString TestoCartellaSenzaGiornale(const QString& percorso) {
    return QStringLiteral("Questo utente può scrivere il lavoro \"%1\", ma ogni salvataggio ha "
                          "bisogno di creare accanto ad esso il file \"%2\", e la cartella "
                          "\"%3\" non consente a questo utente di creare file. Il lavoro viene "
                          "aperto per la consultazione, ma importazioni, modifiche e salvataggi "
                          "saranno rifiutati. Chiedere a chi gestisce la cartella di concedere "
                          "la scrittura, oppure copiare il lavoro in una cartella propria con "
                          "File > Salva come ... (Duplica Lavoro).")
        .arg(Nativo(percorso), Nativo(FileGiornale(percorso)),
             Nativo(QFileInfo(percorso).absolutePath()));
}

QString TestoSalvataggioConGiornale(const QString& percorso) {
    const QString giornale = FileGiornale(percorso);
    if (!QFileInfo::exists(giornale))
        return QStringLiteral("Il salvataggio nel lavoro \"%1\" è stato completato: ogni dato è "
                              "stato scritto nel lavoro. Il file \"%2\", che il programma tiene "
                              "accanto al lavoro durante il salvataggio, era però già stato "
                              "eliminato da un altro programma o da un utente mentre il "
                              "salvataggio era in corso: se il programma si fosse chiuso in "
                              "quel momento, il lavoro sarebbe stato danneggiato. Controllare "
                              "chi elimina i file di quella cartella.")
            .arg(Nativo(percorso), Nativo(giornale));
    return QStringLiteral("Il salvataggio nel lavoro \"%1\" è stato completato: ogni dato è "
                          "stato scritto nel lavoro. Il file \"%2\" accanto ad esso non è stato "
                          "eliminato e resta nella cartella, vuoto: non impedisce nulla, e "
                          "l'utente \"%3\", suo proprietario, lo eliminerà aprendo il lavoro.")
        .arg(Nativo(percorso), Nativo(giornale), ProprietarioFile(giornale));
}

#ifdef Q_OS_WIN

void InstallaGruppoGiornale() {}

std::optional<FileAltrui> GiornaleDiIntralcio(const QString&) {
    return std::nullopt;
}

bool GiornaleDaAnnullare(const QString& percorso) {
    return QFileInfo(FileGiornale(percorso)).size() > 0;
}

bool EliminaGiornaleInerte(const QString&) {
    return false;
}

bool GiornaleDaRiprendere(const QString&) {
    return false;
}

bool GiornaleRiordinabile(const QString&) {
    return false;
}

void TogliGiornaleNonScrivibile(const QString&) {}

bool ScrittoreAttivo(const QString&) {
    return false;
}

bool ScritturaImpedita(const QString&) {
    return false;
}

bool CartellaSenzaGiornale(const QString&) {
    return false;
}

ErroreDb RifiutoSolaLettura(const QString& percorso, const QString& testoSqlite) {
    return ErroreDb(ErroreDb::SolaLettura, percorso, testoSqlite);
}

#else

namespace {

using AperturaFile = int (*)(const char*, int, int);
using Rimozione = int (*)(const char*);

// The engine's own calls, or whatever stood in their place when the rules were put over them.
std::atomic<AperturaFile> AperturaSotto{nullptr};
std::atomic<Rimozione> RimozioneSotto{nullptr};

constexpr char CodaGiornale[] = "-journal";
constexpr std::size_t LunghezzaCoda = sizeof(CodaGiornale) - 1;

bool NomeDiGiornale(const char* nome, std::size_t lunghezza) {
    return lunghezza > LunghezzaCoda &&
           std::memcmp(nome + lunghezza - LunghezzaCoda, CodaGiornale, LunghezzaCoda) == 0;
}

bool Esiste(const QByteArray& nome, struct stat& info) {
    return ::lstat(nome.constData(), &info) == 0 && S_ISREG(info.st_mode);
}

// Whether this account may make and remove files beside `percorso`, where the engine makes them.
bool CartellaDiScrivibile(const QString& percorso) {
    return CartellaScrivibile(QFileInfo(PercorsoDelMotore(percorso)).absolutePath());
}

// Whether the journal `giornale` beside the database `percorso` is one this account may read
// but not write, and may replace by one of its own, with the database writable here.
bool Riprendibile(const QString& giornale, const QString& percorso) {
    const QByteArray nome = QFile::encodeName(giornale);
    struct stat info {};
    return Esiste(nome, info) && info.st_size > 0 && ::access(nome.constData(), R_OK) == 0 &&
           !FileScrivibile(giornale) && FileScrivibile(percorso) &&
           CartellaDiScrivibile(giornale) && !ProprietarioCheTrattiene(giornale);
}

// The engine's opening of a journal to play it back, read-write and without O_CREAT, refused
// with EACCES: the journal is another account's that this one may read but not write. The
// engine opens it so only with its exclusive lock on the database held (the pending byte and
// the whole shared range): no other process, of this program or any other, reads or writes the
// database or its journal until the playback ends. So the journal is taken over here
// (RiprendiFile) and opened again: the copy is whole, and nobody plays the journal back or adds
// to it between the copy and its rename. The database is not opened here: closing any
// descriptor of it would drop the engine's locks. Where it cannot be taken over, the engine is
// told EACCES as before, opens the journal for reading only and refuses the opening, and the
// refusal names the journal (GiornaleDiIntralcio).
int RiapertoDopoRipresa(const char* nome, std::size_t lunghezza, int flags, int modo) {
    const QString giornale = QFile::decodeName(nome);
    const QString database =
        QFile::decodeName(QByteArray(nome, static_cast<qsizetype>(lunghezza - LunghezzaCoda)));
    int fd = -1;
    if (Riprendibile(giornale, database) && RiprendiFile(giornale, database) == 0)
        fd = AperturaSotto.load()(nome, flags, modo);
    if (fd == -1)
        errno = EACCES;
    return fd;
}

// A journal just made by this process takes its database's group where this account is in it:
// every account that may write the database may then play it back after a kill. Another
// account's journal in a sticky folder that the kernel will not open with O_CREAT (its
// protected_regular rule) is opened as it is: the engine only means to make it if it is missing.
// A journal that the engine means to play back and this account may not write is taken over
// (RiapertoDopoRipresa).
int AperturaNelGruppo(const char* nome, int flags, int modo) {
    int fd = AperturaSotto.load()(nome, flags, modo);
    const std::size_t lunghezza = std::strlen(nome);
    if (!NomeDiGiornale(nome, lunghezza))
        return fd;
    if ((flags & O_CREAT) == 0) {
        if (fd == -1 && errno == EACCES && (flags & O_ACCMODE) == O_RDWR)
            return RiapertoDopoRipresa(nome, lunghezza, flags, modo);
        return fd;
    }
    struct stat giornale {};
    if (fd == -1 && errno == EACCES && (flags & O_EXCL) == 0 && ::lstat(nome, &giornale) == 0 &&
        S_ISREG(giornale.st_mode)) {
        fd = AperturaSotto.load()(nome, flags & ~O_CREAT, modo);
        if (fd == -1)
            errno = EACCES;
    }
    if (fd == -1)
        return fd;
    const int codice = errno;
    struct stat database {};
    const std::string nomeDatabase(nome, lunghezza - LunghezzaCoda);
    if (::fstat(fd, &giornale) == 0 && giornale.st_size == 0 && giornale.st_uid == ::geteuid() &&
        ::stat(nomeDatabase.c_str(), &database) == 0 && database.st_gid != giornale.st_gid &&
        ::fchown(fd, static_cast<uid_t>(-1), database.st_gid) != 0) {
        // Not a group of this account's: the journal stays in its own.
    }
    errno = codice;
    return fd;
}

// Empties the regular file `nome` to nothing and puts that on the disk; false when it cannot.
bool Svuota(const char* nome) {
    const int fd = ::open(nome, O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd == -1)
        return false;
    struct stat info {};
    const bool svuotato = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                          ::ftruncate(fd, 0) == 0 && ::fsync(fd) == 0;
    ::close(fd);
    return svuotato;
}

// The removal of a journal that ends a transaction or a playback. Where the folder keeps it
// (another account's in a sticky folder, a folder this account may not write) and this account
// may write it and its database, it is emptied instead: an empty journal holds nothing to undo,
// which is all its removal says, so the engine is told that it went. Its owner, or an account
// that may write the folder, removes it at its next opening.
int RimozioneOSvuotamento(const char* nome) {
    const Rimozione sotto = RimozioneSotto.load();
    const int esito = sotto != nullptr ? sotto(nome) : ::unlink(nome);
    if (esito == 0 || (errno != EACCES && errno != EPERM))
        return esito;
    const int codice = errno;
    const std::size_t lunghezza = std::strlen(nome);
    if (NomeDiGiornale(nome, lunghezza)) {
        const std::string database(nome, lunghezza - LunghezzaCoda);
        if (::access(database.c_str(), W_OK) == 0 && Svuota(nome))
            return 0;
    }
    errno = codice;
    return -1;
}

} // namespace

void InstallaGruppoGiornale() {
    static std::once_flag fatto;
    std::call_once(fatto, [] {
        sqlite3_vfs* vfs = sqlite3_vfs_find("unix");
        if (vfs == nullptr || vfs->iVersion < 3 || vfs->xSetSystemCall == nullptr)
            return;
        const sqlite3_syscall_ptr apertura = vfs->xGetSystemCall(vfs, "open");
        const sqlite3_syscall_ptr rimozione = vfs->xGetSystemCall(vfs, "unlink");
        if (apertura != nullptr) {
            AperturaSotto.store(reinterpret_cast<AperturaFile>(apertura));
            vfs->xSetSystemCall(vfs, "open",
                                reinterpret_cast<sqlite3_syscall_ptr>(&AperturaNelGruppo));
        }
        if (rimozione != nullptr) {
            RimozioneSotto.store(reinterpret_cast<Rimozione>(rimozione));
            vfs->xSetSystemCall(vfs, "unlink",
                                reinterpret_cast<sqlite3_syscall_ptr>(&RimozioneOSvuotamento));
        }
    });
}

// Asked through a connection of its own, which may only read and takes no lock: the engine
// keeps one descriptor of the file for all of this process's connections, so its close drops
// none of their locks, which closing a descriptor opened here would.
bool ScrittoreAttivo(const QString& percorso) {
    sqlite3* db = nullptr;
    int riservato = 0;
    if (sqlite3_open_v2(QFile::encodeName(percorso).constData(), &db, SQLITE_OPEN_READONLY,
                        nullptr) == SQLITE_OK) {
        sqlite3_file* file = nullptr;
        if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) == SQLITE_OK &&
            file != nullptr && file->pMethods != nullptr &&
            file->pMethods->xCheckReservedLock(file, &riservato) != SQLITE_OK)
            riservato = 0;
    }
    sqlite3_close_v2(db);
    return riservato != 0;
}

bool GiornaleDaAnnullare(const QString& percorso) {
    const QByteArray nome = QFile::encodeName(FileGiornale(percorso));
    struct stat info {};
    if (!Esiste(nome, info) || info.st_size == 0)
        return false;
    // The engine reads the first byte of the header; one it cannot read it takes as a write to
    // undo.
    const int fd = ::open(nome.constData(), O_RDONLY | O_CLOEXEC);
    if (fd == -1)
        return true;
    char primo = 0;
    const ssize_t letti = ::read(fd, &primo, 1);
    ::close(fd);
    return letti != 1 || primo != 0;
}

std::optional<FileAltrui> GiornaleDiIntralcio(const QString& percorso) {
    const QString giornale = FileGiornale(percorso);
    const QByteArray nome = QFile::encodeName(giornale);
    struct stat info {};
    if (!Esiste(nome, info))
        return std::nullopt;
    FileAltrui altrui{giornale, NomeAccount(info.st_uid), OstacoloGiornale::NonScrivibile,
                      ProprietarioFile(percorso)};
    const bool leggibile = ::access(nome.constData(), R_OK) == 0;
    if (!FileScrivibile(percorso)) {
        // A reader is stopped only by a write to undo, which only a writer of the job may undo;
        // a writer at work elsewhere is no interrupted write.
        if (!GiornaleDaAnnullare(percorso) || ScrittoreAttivo(percorso))
            return std::nullopt;
        altrui.ostacolo =
            leggibile ? OstacoloGiornale::LavoroNonScrivibile : OstacoloGiornale::NonLeggibile;
        return altrui;
    }
    // Played back, written and, where its folder keeps it, emptied in place of its removal. One
    // that a writer at work elsewhere holds goes at its commit, or is played back, and taken
    // over, at the first read after its kill: the job's writes wait their turn meanwhile.
    if (FileScrivibile(giornale) || ScrittoreAttivo(percorso))
        return std::nullopt;
    if (!leggibile)
        altrui.ostacolo = OstacoloGiornale::NonLeggibile;
    else if (ProprietarioCheTrattiene(giornale))
        altrui.ostacolo = OstacoloGiornale::NonScrivibileTrattenuto;
    else if (!CartellaDiScrivibile(giornale))
        altrui.ostacolo = OstacoloGiornale::NonScrivibileCartella;
    return altrui;
}

bool CartellaSenzaGiornale(const QString& percorso) {
    return FileScrivibile(percorso) && !CartellaDiScrivibile(percorso) &&
           !FileScrivibile(FileGiornale(percorso));
}

bool ScritturaImpedita(const QString& percorso) {
    return FileScrivibile(percorso) &&
           (GiornaleDiIntralcio(percorso) || CartellaSenzaGiornale(percorso));
}

bool EliminaGiornaleInerte(const QString& percorso) {
    InstallaGruppoGiornale();
    const QByteArray nome = QFile::encodeName(FileGiornale(percorso));
    struct stat info {};
    if (!Esiste(nome, info))
        return true;
    // The header is read only while no connection here holds the file's locks (see
    // DatabaseApertoNelProcesso); one that has it open has converted it already.
    if (!DatabaseApertoNelProcesso(percorso) && InGiornaleWal(percorso))
        return false;
    sqlite3* db = nullptr;
    // A connection that may only read the job takes no write lock, whatever it is granted.
    if (sqlite3_open_v2(QFile::encodeName(percorso).constData(), &db, SQLITE_OPEN_READWRITE,
                        nullptr) != SQLITE_OK ||
        sqlite3_db_readonly(db, "main") != 0) {
        sqlite3_close_v2(db);
        return false;
    }
    // No wait: a writer that holds the lock is using its journal, which stays.
    sqlite3_busy_timeout(db, 0);
    bool tolto = false;
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK) {
        // Granted: any write to undo was played back in getting it, and this connection has
        // written nothing yet, so the journal is no writer's. One that still looks as if it held
        // a write is left to the engine's next playback: only a writer that died between this
        // connection's read lock and its write lock leaves one.
        tolto = !GiornaleDaAnnullare(percorso) && RimozioneOSvuotamento(nome.constData()) == 0;
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    sqlite3_close_v2(db);
    return tolto;
}

bool GiornaleDaRiprendere(const QString& percorso) {
    return Riprendibile(FileGiornale(percorso), percorso);
}

bool GiornaleRiordinabile(const QString& percorso) {
    const QString giornale = FileGiornale(percorso);
    struct stat info {};
    if (!Esiste(QFile::encodeName(giornale), info) || FileScrivibile(giornale))
        return false;
    if (GiornaleDaAnnullare(percorso))
        return Riprendibile(giornale, percorso);
    return FileScrivibile(percorso) && CartellaDiScrivibile(giornale) &&
           !ProprietarioCheTrattiene(giornale);
}

void TogliGiornaleNonScrivibile(const QString& percorso) {
    const QByteArray nome = QFile::encodeName(FileGiornale(percorso));
    struct stat info {};
    if (Esiste(nome, info) && ::access(nome.constData(), W_OK) != 0)
        ::unlink(nome.constData());
}

ErroreDb RifiutoSolaLettura(const QString& percorso, const QString& testoSqlite) {
    if (FileConPiuNomi(percorso)) // opened for reading only, whatever its rights
        return ErroreDb::RifiutoDescritto(ErroreDb::SolaLettura,
                                          TestoScritturaConPiuNomi(percorso));
    if (!FileScrivibile(percorso))
        return ErroreDb(ErroreDb::SolaLettura, percorso, testoSqlite); // the file itself
    if (const std::optional<FileAltrui> giornale = GiornaleDiIntralcio(percorso))
        return ErroreDb::RifiutoDescritto(
            ErroreDb::SolaLettura,
            QStringLiteral("Impossibile aggiornare il database '%1': il file \"%2\" accanto ad "
                           "esso è dell'utente \"%3\", e questo utente %4. Chiedere all'utente "
                           "\"%3\" di aprire il lavoro una volta, oppure a chi gestisce la "
                           "cartella di eliminare il file.")
                .arg(percorso, Nativo(giornale->file), giornale->proprietario,
                     PerChiNonScrive(*giornale)));
    if (CartellaSenzaGiornale(percorso))
        return ErroreDb::RifiutoDescritto(
            ErroreDb::SolaLettura,
            QStringLiteral("Impossibile aggiornare il database '%1': ogni salvataggio ha bisogno "
                           "di creare accanto ad esso il file \"%2\", e la cartella \"%3\" non "
                           "consente a questo utente di creare file. Chiedere a chi gestisce la "
                           "cartella di concedere la scrittura, oppure copiare il lavoro in una "
                           "cartella propria con File > Salva come ... (Duplica Lavoro).")
                .arg(percorso, Nativo(FileGiornale(percorso)),
                     Nativo(QFileInfo(FileGiornale(percorso)).absolutePath())));
    return ErroreDb(ErroreDb::SolaLettura, percorso, testoSqlite);
}

#endif

} // namespace gravo::db
