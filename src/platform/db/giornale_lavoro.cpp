#include "platform/db/giornale_lavoro.h"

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

bool InGiornaleWal(const QString& percorso) {
    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray testata = file.read(20); // bytes 18 and 19: the write and read versions
    return testata.size() == 20 && testata[18] == 2 && testata[19] == 2;
}

QString TestoGiornaleBloccante(const QString& percorso, const FileAltrui& giornale) {
    return QStringLiteral("Il lavoro \"%1\" non può essere aperto: accanto ad esso il file "
                          "\"%2\", dell'utente \"%3\", contiene un salvataggio interrotto (il "
                          "programma si è chiuso a metà della scrittura) che va annullato prima "
                          "di leggere il lavoro, e questo utente non può farlo perché non può "
                          "scrivere o eliminare quel file. Chiedere all'utente \"%3\" di aprire "
                          "il lavoro una volta, oppure a chi gestisce la cartella.")
        .arg(Nativo(percorso), Nativo(giornale.file), giornale.proprietario);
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
                          "questo utente non può scriverlo né eliminarlo: finché resta, ogni "
                          "importazione, modifica o salvataggio del lavoro sarà rifiutato. "
                          "Chiedere all'utente \"%3\" di aprire il lavoro una volta, oppure a "
                          "chi gestisce la cartella di eliminare il file.")
        .arg(Nativo(percorso), Nativo(giornale.file), giornale.proprietario);
}

#ifdef Q_OS_WIN

void InstallaGruppoGiornale() {}

std::optional<FileAltrui> GiornaleDiIntralcio(const QString&) {
    return std::nullopt;
}

bool GiornaleDaRiprendere(const QString&) {
    return false;
}

bool ScritturaImpedita(const QString&) {
    return false;
}

bool RiprendiGiornale(const QString&) {
    return false;
}

ErroreDb RifiutoSolaLettura(const QString& percorso, const QString& testoSqlite) {
    return ErroreDb(ErroreDb::SolaLettura, percorso, testoSqlite);
}

#else

namespace {

using Apertura = int (*)(const char*, int, int);

// The engine's own call, or whatever stood in its place when the rule was put over it.
std::atomic<Apertura> AperturaSotto{nullptr};

constexpr char CodaGiornale[] = "-journal";
constexpr std::size_t LunghezzaCoda = sizeof(CodaGiornale) - 1;

// A journal just made by this process takes its database's group where this account is in it:
// every account that may write the database may then play it back after a kill.
int AperturaNelGruppo(const char* nome, int flags, int modo) {
    const int fd = AperturaSotto.load()(nome, flags, modo);
    const std::size_t lunghezza = std::strlen(nome);
    if (fd == -1 || (flags & O_CREAT) == 0 || lunghezza <= LunghezzaCoda ||
        std::memcmp(nome + lunghezza - LunghezzaCoda, CodaGiornale, LunghezzaCoda) != 0)
        return fd;
    const int codice = errno;
    struct stat giornale {};
    struct stat database {};
    const std::string nomeDatabase(nome, lunghezza - LunghezzaCoda);
    if (::fstat(fd, &giornale) == 0 && giornale.st_size == 0 &&
        giornale.st_uid == ::geteuid() && ::stat(nomeDatabase.c_str(), &database) == 0 &&
        database.st_gid != giornale.st_gid && ::fchown(fd, static_cast<uid_t>(-1), database.st_gid) != 0) {
        // Not a group of this account's: the journal stays in its own.
    }
    errno = codice;
    return fd;
}

bool Esiste(const QByteArray& nome, struct stat& info) {
    return ::lstat(nome.constData(), &info) == 0 && S_ISREG(info.st_mode);
}

// Whether this account may make and remove files beside `percorso`, where the engine makes them.
bool CartellaDiScrivibile(const QString& percorso) {
    return CartellaScrivibile(QFileInfo(PercorsoDelMotore(percorso)).absolutePath());
}

} // namespace

void InstallaGruppoGiornale() {
    static std::once_flag fatto;
    std::call_once(fatto, [] {
        sqlite3_vfs* vfs = sqlite3_vfs_find("unix");
        if (vfs == nullptr || vfs->iVersion < 3 || vfs->xSetSystemCall == nullptr)
            return;
        const sqlite3_syscall_ptr sotto = vfs->xGetSystemCall(vfs, "open");
        if (sotto == nullptr)
            return;
        AperturaSotto.store(reinterpret_cast<Apertura>(sotto));
        vfs->xSetSystemCall(vfs, "open", reinterpret_cast<sqlite3_syscall_ptr>(&AperturaNelGruppo));
    });
}

std::optional<FileAltrui> GiornaleDiIntralcio(const QString& percorso) {
    const QString giornale = FileGiornale(percorso);
    const QByteArray nome = QFile::encodeName(giornale);
    struct stat info {};
    if (!Esiste(nome, info))
        return std::nullopt;
    if (FileScrivibile(giornale) && CartellaDiScrivibile(giornale) &&
        !ProprietarioCheTrattiene(giornale))
        return std::nullopt;
    return FileAltrui{giornale, NomeAccount(info.st_uid)};
}

bool ScritturaImpedita(const QString& percorso) {
    return FileScrivibile(percorso) &&
           (GiornaleDiIntralcio(percorso) || !CartellaDiScrivibile(percorso));
}

bool GiornaleDaRiprendere(const QString& percorso) {
    const QString giornale = FileGiornale(percorso);
    const QByteArray nome = QFile::encodeName(giornale);
    struct stat info {};
    return Esiste(nome, info) && info.st_size > 0 && ::access(nome.constData(), R_OK) == 0 &&
           !FileScrivibile(giornale) && FileScrivibile(percorso) && CartellaDiScrivibile(giornale) &&
           !ProprietarioCheTrattiene(giornale);
}

bool RiprendiGiornale(const QString& percorso) {
    const QString giornale = FileGiornale(percorso);
    QFile originale(giornale);
    struct stat database {};
    if (!originale.open(QIODevice::ReadOnly) ||
        ::stat(QFile::encodeName(percorso).constData(), &database) != 0)
        return false;
    const QByteArray contenuto = originale.readAll();
    if (originale.error() != QFileDevice::NoError)
        return false;
    QByteArray modello = QFile::encodeName(giornale) + ".XXXXXX";
    const int fd = ::mkstemp(modello.data());
    if (fd == -1)
        return false;
    if (::fchown(fd, static_cast<uid_t>(-1), database.st_gid) != 0) {
        // Not a group of this account's: the journal is this account's, in its own group.
    }
    ::fchmod(fd, database.st_mode & 0666);
    bool intero = true;
    for (qsizetype scritti = 0; intero && scritti < contenuto.size();) {
        const ssize_t n = ::write(fd, contenuto.constData() + scritti,
                                  static_cast<std::size_t>(contenuto.size() - scritti));
        intero = n > 0;
        scritti += intero ? n : 0;
    }
    intero = intero && ::fsync(fd) == 0;
    intero = ::close(fd) == 0 && intero;
    if (!intero || ::rename(modello.constData(), QFile::encodeName(giornale).constData()) != 0) {
        ::unlink(modello.constData());
        return false;
    }
    return true;
}

ErroreDb RifiutoSolaLettura(const QString& percorso, const QString& testoSqlite) {
    if (!FileScrivibile(percorso))
        return ErroreDb(ErroreDb::SolaLettura, percorso, testoSqlite); // the file itself
    if (const std::optional<FileAltrui> giornale = GiornaleDiIntralcio(percorso))
        return ErroreDb::RifiutoDescritto(
            ErroreDb::SolaLettura,
            QStringLiteral("Impossibile aggiornare il database '%1': il file \"%2\" accanto ad "
                           "esso è dell'utente \"%3\", e questo utente non può scriverlo né "
                           "eliminarlo. Chiedere all'utente \"%3\" di aprire il lavoro una "
                           "volta, oppure a chi gestisce la cartella di eliminare il file.")
                .arg(percorso, Nativo(giornale->file), giornale->proprietario));
    if (!CartellaDiScrivibile(percorso))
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
