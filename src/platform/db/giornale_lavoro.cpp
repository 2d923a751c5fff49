#include "platform/db/giornale_lavoro.h"

#include "platform/db/connessione.h"
#include "platform/db/piu_nomi.h"
#include "platform/db/ripresa_file.h"
#include "platform/file/apertura_file.h"
#include "platform/file/file_blocco.h"
#include "platform/file/proprietario_file.h"
#include "platform/file/temporanei_file.h"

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
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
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

// Opened without waiting: a FIFO or a device at the job's name is no database, and is left to
// the opening's refusal, which names it.
bool InGiornaleWal(const QString& percorso) {
    QFile file(percorso);
    if (!ApriFileNormale(file, QIODevice::ReadOnly, Collegamento::Segui))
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

VoceGiornale EsaminaGiornale(const QString& file, const QString&) {
    const QFileInfo voce(file);
    if (!voce.exists() && !voce.isSymLink())
        return VoceGiornale::Assente;
    return voce.isFile() && !voce.isSymLink() ? VoceGiornale::DelLavoro : VoceGiornale::NonFile;
}

bool GiornaleEstraneo(const QString& percorso) {
    return EsaminaGiornale(FileGiornale(percorso), percorso) == VoceGiornale::NonFile;
}

QString TestoGiornaleEstraneo(const QString& percorso) {
    return VoceNonApribile(FileGiornale(percorso), Collegamento::Rifiuta);
}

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

std::optional<IdentitaFile> FileApertoDalMotore(const QString& percorso) {
    return IdentitaDi(percorso);
}

bool SvuotaGiornale(const QString& percorso) {
    QFile giornale(FileGiornale(percorso));
    return giornale.resize(0);
}

bool ScrittoreAttivo(const QString&) {
    return false;
}

bool ScritturaImpedita(const QString&) {
    return false;
}

bool CartellaSenzaGiornale(const QString&) {
    return false;
}

std::optional<ErroreDb> RifiutoSalvataggioInterrotto(const QString&) {
    return std::nullopt;
}

ErroreDb RifiutoSolaLettura(const QString& percorso, const QString& testoSqlite) {
    return ErroreDb(ErroreDb::SolaLettura, percorso, testoSqlite);
}

#else

namespace {

using AperturaFile = int (*)(const char*, int, int);
using Chiusura = int (*)(int);
using Rimozione = int (*)(const char*);
using Stato = int (*)(const char*, struct stat*);

// The engine's own calls, or whatever stood in their place when the rules were put over them.
std::atomic<AperturaFile> AperturaSotto{nullptr};
std::atomic<Chiusura> ChiusuraSotto{nullptr};
std::atomic<Rimozione> RimozioneSotto{nullptr};
std::atomic<Stato> StatoSotto{nullptr};

// The files the engine has open in this process (its databases, never a journal or a log), by
// descriptor, with the name it opened each by. A journal is judged against the file the engine
// plays it into, which may no longer be the one at that name.
struct FileDelMotore {
    int fd;
    std::string nome;
};

struct ApertiDalMotore {
    std::mutex mutex;
    std::vector<FileDelMotore> file;
};

ApertiDalMotore& Aperti() {
    static ApertiDalMotore aperti;
    return aperti;
}

void RegistraAperto(int fd, const char* nome) {
    ApertiDalMotore& aperti = Aperti();
    const std::lock_guard<std::mutex> tenuto(aperti.mutex);
    aperti.file.push_back({fd, nome});
}

void TogliAperto(int fd) {
    ApertiDalMotore& aperti = Aperti();
    const std::lock_guard<std::mutex> tenuto(aperti.mutex);
    std::erase_if(aperti.file, [fd](const FileDelMotore& f) { return f.fd == fd; });
}

// What the engine has open at the name `database`, seen through its own descriptors: 1 with the
// file in `info`, 0 when it has nothing open there, -1 when its descriptors at that name lead to
// more than one file (the name was given to another file between two openings).
int StatoDelMotore(const char* database, struct stat* info) {
    ApertiDalMotore& aperti = Aperti();
    const std::lock_guard<std::mutex> tenuto(aperti.mutex);
    int trovati = 0;
    for (const FileDelMotore& f : aperti.file) {
        struct stat visto {};
        if (f.nome != database || ::fstat(f.fd, &visto) != 0)
            continue;
        if (trovati > 0 && (visto.st_dev != info->st_dev || visto.st_ino != info->st_ino))
            return -1;
        *info = visto;
        trovati = 1;
    }
    return trovati;
}

constexpr char CodaGiornale[] = "-journal";
constexpr std::size_t LunghezzaCoda = sizeof(CodaGiornale) - 1;
constexpr char CodaLog[] = "-wal";
constexpr std::size_t LunghezzaCodaLog = sizeof(CodaLog) - 1;

bool NomeDiGiornale(const char* nome, std::size_t lunghezza) {
    return lunghezza > LunghezzaCoda &&
           std::memcmp(nome + lunghezza - LunghezzaCoda, CodaGiornale, LunghezzaCoda) == 0;
}

// The length of the database's name at the start of `nome` when `nome` names its journal or
// its log; 0 for any other file.
std::size_t DatabaseDi(const char* nome, std::size_t lunghezza) {
    if (NomeDiGiornale(nome, lunghezza))
        return lunghezza - LunghezzaCoda;
    if (lunghezza > LunghezzaCodaLog &&
        std::memcmp(nome + lunghezza - LunghezzaCodaLog, CodaLog, LunghezzaCodaLog) == 0)
        return lunghezza - LunghezzaCodaLog;
    return 0;
}

// Whether the account `utente` is in the group `gruppo`: this process's own groups for its own
// account, the system's list of accounts for another.
bool NelGruppo(uid_t utente, gid_t gruppo) {
    if (utente == ::geteuid()) {
        if (::getegid() == gruppo)
            return true;
        std::vector<gid_t> gruppi(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)));
        const int quanti = ::getgroups(static_cast<int>(gruppi.size()), gruppi.data());
        return quanti > 0 && std::find(gruppi.begin(), gruppi.begin() + quanti, gruppo) !=
                                 gruppi.begin() + quanti;
    }
    std::vector<char> spazio(16384);
    struct passwd voce {};
    struct passwd* trovata = nullptr;
    if (::getpwuid_r(utente, &voce, spazio.data(), spazio.size(), &trovata) != 0 ||
        trovata == nullptr)
        return false;
    if (voce.pw_gid == gruppo)
        return true;
    int quanti = 64;
    std::vector<gid_t> gruppi(static_cast<std::size_t>(quanti));
    while (::getgrouplist(voce.pw_name, voce.pw_gid, gruppi.data(), &quanti) == -1) {
        if (static_cast<std::size_t>(quanti) <= gruppi.size())
            quanti = static_cast<int>(gruppi.size()) * 2;
        gruppi.resize(static_cast<std::size_t>(quanti));
    }
    return std::find(gruppi.begin(), gruppi.begin() + quanti, gruppo) != gruppi.begin() + quanti;
}

// Whether the owner of the file seen as `visto`, beside the database `nomeDatabase` seen as
// `database`, is shown a member of the database's group by the file itself, where the system's
// list of accounts does not show it (a group given to a process alone): a process outside a group
// gives a file none but its own group, and makes no file in a folder that lets only its owner and
// its group make files. Neither holds where the folder hands its group down (set-group-ID) and
// lets anyone make files.
bool GruppoDalFile(const struct stat& visto, const struct stat& database,
                   const char* nomeDatabase) {
    const char* barra = std::strrchr(nomeDatabase, '/');
    const std::string nomeCartella =
        barra == nullptr
            ? std::string(".")
            : std::string(nomeDatabase, static_cast<std::size_t>(barra - nomeDatabase) +
                                            (barra == nomeDatabase ? 1 : 0));
    struct stat cartella {};
    if (::stat(nomeCartella.c_str(), &cartella) != 0)
        return false;
    const bool aTutti = (cartella.st_mode & S_IWOTH) != 0;
    if (visto.st_gid == database.st_gid)
        return !(aTutti && (cartella.st_mode & S_ISGID) != 0 && cartella.st_gid == database.st_gid);
    return !aTutti && (cartella.st_mode & S_IWGRP) != 0 && cartella.st_gid == database.st_gid &&
           visto.st_uid != cartella.st_uid;
}

// Whether the owner of the file seen as `visto` may write the database seen as `database`, as the
// system lets it.
bool PuoScrivere(const struct stat& visto, const struct stat& database, const char* nomeDatabase) {
    const uid_t utente = visto.st_uid;
    if (utente == 0)
        return true;
    if (utente == database.st_uid)
        return (database.st_mode & S_IWUSR) != 0;
    if (NelGruppo(utente, database.st_gid) || GruppoDalFile(visto, database, nomeDatabase))
        return (database.st_mode & S_IWGRP) != 0;
    return (database.st_mode & S_IWOTH) != 0;
}

// Whether the regular file seen as `visto` may be a journal of `database`: one name, an owner who
// may write the database. Judged against the file the engine has open at that name, into which
// it would play the journal back; only where the engine has none open there, against the file at
// the name. Where the engine's descriptors at that name lead to two files, against neither.
bool GiornaleDi(const struct stat& visto, const char* database) {
    if (!S_ISREG(visto.st_mode) || visto.st_nlink != 1)
        return false;
    struct stat info {};
    const int delMotore = StatoDelMotore(database, &info);
    if (delMotore < 0 || (delMotore == 0 && ::stat(database, &info) != 0))
        return false;
    return PuoScrivere(visto, info, database);
}

// The entry at `file` seen through a descriptor of the entry itself (O_PATH, which opens
// nothing and follows no link), and given in `visto`.
VoceGiornale Esamina(const char* file, const char* database, struct stat* visto = nullptr) {
    const int voce = ::open(file, O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (voce == -1)
        return VoceGiornale::Assente;
    struct stat info {};
    const bool visti = ::fstat(voce, &info) == 0;
    ::close(voce); // a descriptor O_PATH holds, and drops, no lock
    if (!visti)
        return VoceGiornale::Assente;
    if (visto != nullptr)
        *visto = info;
    if (!S_ISREG(info.st_mode))
        return VoceGiornale::NonFile;
    return GiornaleDi(info, database) ? VoceGiornale::DelLavoro : VoceGiornale::NonDelLavoro;
}

// Whether the journal beside `percorso` is one of it, there and regular.
bool GiornalePresente(const QString& percorso, struct stat* visto = nullptr) {
    return Esamina(QFile::encodeName(FileGiornale(percorso)).constData(),
                   QFile::encodeName(PercorsoDelMotore(percorso)).constData(),
                   visto) == VoceGiornale::DelLavoro;
}

// Whether this account may make and remove files beside `percorso`, where the engine makes them.
bool CartellaDiScrivibile(const QString& percorso) {
    return CartellaScrivibile(QFileInfo(PercorsoDelMotore(percorso)).absolutePath());
}

// The journal `giornale` beside the database `percorso`, opened for reading (without waiting or
// following a link) where it is one this account may read but not write, and may replace by one
// of its own, with the database writable here: judged through that descriptor, which the
// take-over then copies from. -1 otherwise.
int ApriRiprendibile(const QString& giornale, const QString& percorso) {
    const QByteArray nome = QFile::encodeName(giornale);
    const int fd = ApriFileNormale(nome, O_RDONLY | O_CLOEXEC, Collegamento::Rifiuta);
    if (fd == -1)
        return -1;
    struct stat info {};
    if (::fstat(fd, &info) == 0 &&
        GiornaleDi(info, QFile::encodeName(PercorsoDelMotore(percorso)).constData()) &&
        info.st_size > 0 && !FileScrivibile(giornale) && FileScrivibile(percorso) &&
        CartellaDiScrivibile(giornale) && !ProprietarioCheTrattiene(giornale))
        return fd;
    ::close(fd);
    return -1;
}

bool Riprendibile(const QString& giornale, const QString& percorso) {
    const int fd = ApriRiprendibile(giornale, percorso);
    if (fd == -1)
        return false;
    ::close(fd);
    return true;
}

// A journal or log opened by the engine: kept only where it is a regular file of one name whose
// owner may write the database, judged through that very descriptor (the name may have changed
// since it was looked at). Anything else is closed again, and the engine told EACCES: it is
// refused as a journal that cannot be opened. The descriptor, opened without waiting, waits
// again as the engine expects.
int Verificato(int fd, const char* database) {
    if (fd == -1)
        return fd;
    struct stat aperto {};
    if (::fstat(fd, &aperto) != 0 || !GiornaleDi(aperto, database)) {
        ::close(fd);
        errno = EACCES;
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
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
    const int giudicato = ApriRiprendibile(giornale, database);
    if (giudicato != -1) {
        const int errore = RiprendiFile(giudicato, giornale, database);
        ::close(giudicato);
        if (errore == 0)
            fd = AperturaSotto.load()(nome, flags, modo);
    }
    if (fd == -1)
        errno = EACCES;
    return fd;
}

// A database, or another file the engine opens that is no journal or log (the folder it syncs):
// opened without waiting, and kept only where it is a regular file or a folder. A FIFO, a device
// or a socket at a job's name is refused (EACCES), never waited on or read; the opening's refusal
// names it (VoceNonApribile). A database kept is noted with its name until its closing
// (ChiusuraDelMotore): its journal is judged against it.
int AperturaDatabase(const char* nome, int flags, int modo) {
    const int fd = AperturaSotto.load()(nome, flags | O_NONBLOCK, modo);
    if (fd == -1)
        return fd;
    // The engine takes /dev/null itself as a stand-in for a descriptor it will not use.
    struct stat aperto {};
    const bool visto = ::fstat(fd, &aperto) == 0;
    const bool ammesso = S_ISREG(aperto.st_mode) || S_ISDIR(aperto.st_mode) ||
                         (S_ISCHR(aperto.st_mode) && std::strcmp(nome, "/dev/null") == 0);
    if (!visto || !ammesso) {
        ::close(fd);
        errno = EACCES;
        return -1;
    }
    if ((flags & O_NONBLOCK) == 0)
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (S_ISREG(aperto.st_mode))
        RegistraAperto(fd, nome);
    return fd;
}

int ChiusuraDelMotore(int fd) {
    TogliAperto(fd);
    const Chiusura sotto = ChiusuraSotto.load();
    return sotto != nullptr ? sotto(fd) : ::close(fd);
}

// Every journal and log is opened without waiting and without following a link, and kept only
// where it may be one of its database (Verificato); what is no journal of it is not opened at
// all, and the engine never writes into it. A journal just made by this process takes its
// database's group where this account is in it: every account that may write the database may
// then play it back after a kill. Another account's journal in a sticky folder that the kernel
// will not open with O_CREAT (its protected_regular rule) is opened as it is: the engine only
// means to make it if it is missing. A journal that the engine means to play back and this
// account may not write is taken over (RiapertoDopoRipresa).
int AperturaNelGruppo(const char* nome, int flags, int modo) {
    const std::size_t lunghezza = std::strlen(nome);
    const std::size_t base = DatabaseDi(nome, lunghezza);
    if (base == 0)
        return AperturaDatabase(nome, flags, modo);
    const std::string nomeDatabase(nome, base);
    const VoceGiornale voce = Esamina(nome, nomeDatabase.c_str());
    if (voce == VoceGiornale::NonFile || voce == VoceGiornale::NonDelLavoro) {
        errno = EACCES;
        return -1;
    }
    const int cauti = flags | O_NOFOLLOW | O_NONBLOCK;
    int fd = AperturaSotto.load()(nome, cauti, modo);
    if (!NomeDiGiornale(nome, lunghezza))
        return Verificato(fd, nomeDatabase.c_str());
    if ((flags & O_CREAT) == 0) {
        if (fd == -1 && errno == EACCES && (flags & O_ACCMODE) == O_RDWR)
            fd = RiapertoDopoRipresa(nome, lunghezza, cauti, modo);
        return Verificato(fd, nomeDatabase.c_str());
    }
    struct stat giornale {};
    if (fd == -1 && errno == EACCES && (flags & O_EXCL) == 0 && ::lstat(nome, &giornale) == 0 &&
        S_ISREG(giornale.st_mode)) {
        fd = AperturaSotto.load()(nome, cauti & ~O_CREAT, modo);
        if (fd == -1)
            errno = EACCES;
    }
    fd = Verificato(fd, nomeDatabase.c_str());
    if (fd == -1)
        return fd;
    const int codice = errno;
    struct stat database {};
    if (::fstat(fd, &giornale) == 0 && giornale.st_size == 0 && giornale.st_uid == ::geteuid() &&
        ::stat(nomeDatabase.c_str(), &database) == 0 && database.st_gid != giornale.st_gid &&
        ::fchown(fd, static_cast<uid_t>(-1), database.st_gid) != 0) {
        // Not a group of this account's: the journal stays in its own.
    }
    errno = codice;
    return fd;
}

// The engine asks whether a journal or a log is there through this call before it opens it to
// play it back, or to read the log: what is no journal of the database is not there for it.
int StatoSenzaEstranei(const char* nome, struct stat* info) {
    const int esito = StatoSotto.load()(nome, info);
    if (esito != 0)
        return esito;
    const std::size_t lunghezza = std::strlen(nome);
    const std::size_t base = DatabaseDi(nome, lunghezza);
    if (base == 0 || Esamina(nome, std::string(nome, base).c_str()) == VoceGiornale::DelLavoro)
        return esito;
    errno = ENOENT;
    return -1;
}

// Empties the journal `nome` of the database `database` to nothing and puts that on the disk;
// false when it cannot, or when what is there is no journal of it (a link is not followed, and
// another file's second name is not emptied).
bool Svuota(const char* nome, const char* database) {
    const int fd = ::open(nome, O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd == -1)
        return false;
    struct stat info {};
    const bool svuotato = ::fstat(fd, &info) == 0 && GiornaleDi(info, database) &&
                          ::ftruncate(fd, 0) == 0 && ::fsync(fd) == 0;
    ::close(fd);
    return svuotato;
}

// The removal of a journal that ends a transaction or a playback. Where the folder keeps it
// (another account's in a sticky folder, a folder this account may not write) and this account
// may write it and its database, it is emptied instead: an empty journal holds nothing to undo,
// which is all its removal says, so the engine is told that it went. Its owner, or an account
// that may write the folder, removes it at its next opening. What is no journal of the database
// is neither removed nor emptied.
int RimozioneOSvuotamento(const char* nome) {
    const std::size_t lunghezza = std::strlen(nome);
    const std::size_t base = DatabaseDi(nome, lunghezza);
    const std::string database(nome, base);
    if (base != 0) {
        const VoceGiornale voce = Esamina(nome, database.c_str());
        if (voce == VoceGiornale::NonFile || voce == VoceGiornale::NonDelLavoro) {
            errno = EACCES;
            return -1;
        }
    }
    const Rimozione sotto = RimozioneSotto.load();
    const int esito = sotto != nullptr ? sotto(nome) : ::unlink(nome);
    if (esito == 0 || (errno != EACCES && errno != EPERM))
        return esito;
    const int codice = errno;
    if (NomeDiGiornale(nome, lunghezza) && ::access(database.c_str(), W_OK) == 0 &&
        Svuota(nome, database.c_str()))
        return 0;
    errno = codice;
    return -1;
}

QString Descritto(const QString& percorso) {
    return QDir::toNativeSeparators(percorso);
}

// What stands at `file`, a name of a journal or log that holds none of its database's
// journals, and who can remove it.
QString DescrizioneEstraneo(const QString& file) {
    const QString voce = VoceNonApribile(file, Collegamento::Rifiuta);
    if (!voce.isEmpty())
        return voce;
    struct stat info {};
    ::lstat(QFile::encodeName(file).constData(), &info);
    const QString proprietario = NomeAccount(info.st_uid);
    const QString perche =
        info.st_nlink > 1
            ? QStringLiteral("è un altro file, che ha anche quel nome")
            : QStringLiteral("l'utente \"%1\" non può scrivere il lavoro").arg(proprietario);
    return QStringLiteral("Lì c'è un file dell'utente \"%1\" che non è un file di salvataggio di "
                          "questo lavoro: %2. Il programma non lo legge, non lo usa e non lo "
                          "elimina. %3")
        .arg(proprietario, perche, ChiPuoEliminare(file));
}

bool Estraneo(VoceGiornale voce) {
    return voce == VoceGiornale::NonFile || voce == VoceGiornale::NonDelLavoro;
}

} // namespace

VoceGiornale EsaminaGiornale(const QString& file, const QString& database) {
    return Esamina(QFile::encodeName(file).constData(),
                   QFile::encodeName(PercorsoDelMotore(database)).constData());
}

bool GiornaleEstraneo(const QString& percorso) {
    return Estraneo(EsaminaGiornale(FileGiornale(percorso), percorso));
}

QString TestoGiornaleEstraneo(const QString& percorso) {
    const QString giornale = FileGiornale(percorso);
    if (Estraneo(EsaminaGiornale(giornale, percorso)))
        return QStringLiteral("Il lavoro \"%1\" viene aperto per la consultazione e non è stato "
                              "cambiato, ma importazioni, modifiche e salvataggi saranno "
                              "rifiutati finché resta ciò che c'è al nome \"%2\", di cui ogni "
                              "salvataggio ha bisogno per il proprio file. %3")
            .arg(Descritto(percorso), Descritto(giornale), DescrizioneEstraneo(giornale));
    const QString log = FileLog(percorso);
    if (Estraneo(EsaminaGiornale(log, percorso)))
        return QStringLiteral("Il lavoro \"%1\" non è stato cambiato da ciò che c'è al nome "
                              "\"%2\", che le versioni precedenti del programma davano al file "
                              "dei salvataggi: il programma non lo usa. %3")
            .arg(Descritto(percorso), Descritto(log), DescrizioneEstraneo(log));
    return {};
}

void InstallaGruppoGiornale() {
    static std::once_flag fatto;
    std::call_once(fatto, [] {
        sqlite3_vfs* vfs = sqlite3_vfs_find("unix");
        if (vfs == nullptr || vfs->iVersion < 3 || vfs->xSetSystemCall == nullptr)
            return;
        const sqlite3_syscall_ptr apertura = vfs->xGetSystemCall(vfs, "open");
        const sqlite3_syscall_ptr chiusura = vfs->xGetSystemCall(vfs, "close");
        const sqlite3_syscall_ptr rimozione = vfs->xGetSystemCall(vfs, "unlink");
        const sqlite3_syscall_ptr stato = vfs->xGetSystemCall(vfs, "stat");
        if (apertura != nullptr) {
            AperturaSotto.store(reinterpret_cast<AperturaFile>(apertura));
            vfs->xSetSystemCall(vfs, "open",
                                reinterpret_cast<sqlite3_syscall_ptr>(&AperturaNelGruppo));
        }
        if (chiusura != nullptr && apertura != nullptr) {
            ChiusuraSotto.store(reinterpret_cast<Chiusura>(chiusura));
            vfs->xSetSystemCall(vfs, "close",
                                reinterpret_cast<sqlite3_syscall_ptr>(&ChiusuraDelMotore));
        }
        if (rimozione != nullptr) {
            RimozioneSotto.store(reinterpret_cast<Rimozione>(rimozione));
            vfs->xSetSystemCall(vfs, "unlink",
                                reinterpret_cast<sqlite3_syscall_ptr>(&RimozioneOSvuotamento));
        }
        if (stato != nullptr) {
            StatoSotto.store(reinterpret_cast<Stato>(stato));
            vfs->xSetSystemCall(vfs, "stat",
                                reinterpret_cast<sqlite3_syscall_ptr>(&StatoSenzaEstranei));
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
    struct stat info {};
    if (!GiornalePresente(percorso, &info) || info.st_size == 0)
        return false;
    // The engine reads the first byte of the header; one it cannot read it takes as a write to
    // undo. One gone meanwhile holds nothing.
    const int fd =
        ApriFileNormale(QFile::encodeName(FileGiornale(percorso)), O_RDONLY, Collegamento::Rifiuta);
    if (fd == -1)
        return errno != ENOENT && errno != ErroreNonFileNormale && errno != ELOOP;
    char primo = 0;
    const ssize_t letti = ::read(fd, &primo, 1);
    ::close(fd);
    return letti != 1 || primo != 0;
}

namespace {

// The verdict of GiornaleDiIntralcio on the journal seen as `info`.
std::optional<FileAltrui> Intralcio(const QString& percorso, const struct stat& info) {
    const QString giornale = FileGiornale(percorso);
    const QByteArray nome = QFile::encodeName(giornale);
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

// Whether two looks at a name saw one file, unchanged between them.
bool FileImmutato(const struct stat& prima, const struct stat& dopo) {
    return prima.st_dev == dopo.st_dev && prima.st_ino == dopo.st_ino &&
           prima.st_size == dopo.st_size && prima.st_mtim.tv_sec == dopo.st_mtim.tv_sec &&
           prima.st_mtim.tv_nsec == dopo.st_mtim.tv_nsec &&
           prima.st_ctim.tv_sec == dopo.st_ctim.tv_sec &&
           prima.st_ctim.tv_nsec == dopo.st_ctim.tv_nsec;
}

} // namespace

// The verdict rests on several looks at the journal, and a writer at work removes its journal at
// its commit (or empties it, where the folder keeps it) between any two of them: its journal
// would then pass for an interrupted write that nobody can undo. So the verdict is given only
// where the journal is, once it is reached, the same file as before, unchanged; a journal gone
// meanwhile is no obstacle, and one that changed is looked at again. One that keeps changing is
// some writer's, at work.
std::optional<FileAltrui> GiornaleDiIntralcio(const QString& percorso) {
    for (int volta = 0; volta < 4; ++volta) {
        struct stat prima {};
        if (!GiornalePresente(percorso, &prima))
            return std::nullopt;
        std::optional<FileAltrui> verdetto = Intralcio(percorso, prima);
        struct stat dopo {};
        if (!verdetto || !GiornalePresente(percorso, &dopo))
            return std::nullopt;
        if (FileImmutato(prima, dopo))
            return verdetto;
    }
    return std::nullopt;
}

bool CartellaSenzaGiornale(const QString& percorso) {
    return FileScrivibile(percorso) && !CartellaDiScrivibile(percorso) &&
           !FileScrivibile(FileGiornale(percorso));
}

bool ScritturaImpedita(const QString& percorso) {
    return FileScrivibile(percorso) &&
           (GiornaleEstraneo(percorso) || GiornaleDiIntralcio(percorso) ||
            CartellaSenzaGiornale(percorso));
}

bool EliminaGiornaleInerte(const QString& percorso) {
    InstallaGruppoGiornale();
    const QByteArray nome = QFile::encodeName(FileGiornale(percorso));
    if (GiornaleEstraneo(percorso))
        return false; // none of the job's: it stays, and holds nothing of it
    if (!GiornalePresente(percorso))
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
    if (!GiornalePresente(percorso) || FileScrivibile(giornale))
        return false;
    if (GiornaleDaAnnullare(percorso))
        return Riprendibile(giornale, percorso);
    return FileScrivibile(percorso) && CartellaDiScrivibile(giornale) &&
           !ProprietarioCheTrattiene(giornale);
}

void TogliGiornaleNonScrivibile(const QString& percorso) {
    const QByteArray nome = QFile::encodeName(FileGiornale(percorso));
    if (GiornalePresente(percorso) && ::access(nome.constData(), W_OK) != 0)
        ::unlink(nome.constData());
}

std::optional<IdentitaFile> FileApertoDalMotore(const QString& percorso) {
    struct stat info {};
    if (StatoDelMotore(QFile::encodeName(PercorsoDelMotore(percorso)).constData(), &info) != 1)
        return std::nullopt;
    return IdentitaFile{static_cast<unsigned long long>(info.st_dev),
                        static_cast<unsigned long long>(info.st_ino)};
}

bool SvuotaGiornale(const QString& percorso) {
    return Svuota(QFile::encodeName(FileGiornale(percorso)).constData(),
                  QFile::encodeName(PercorsoDelMotore(percorso)).constData());
}

std::optional<ErroreDb> RifiutoSalvataggioInterrotto(const QString& percorso) {
    if (!GiornaleDaAnnullare(percorso))
        return std::nullopt;
    const std::optional<FileAltrui> giornale = GiornaleDiIntralcio(percorso);
    if (!giornale)
        return std::nullopt;
    return ErroreDb::RifiutoDescritto(ErroreDb::FileNonApribile,
                                      TestoGiornaleBloccante(percorso, *giornale));
}

ErroreDb RifiutoSolaLettura(const QString& percorso, const QString& testoSqlite) {
    if (FileConPiuNomi(percorso)) // opened for reading only, whatever its rights
        return ErroreDb::RifiutoDescritto(ErroreDb::SolaLettura,
                                          TestoScritturaConPiuNomi(percorso));
    if (!FileScrivibile(percorso))
        return ErroreDb(ErroreDb::SolaLettura, percorso, testoSqlite); // the file itself
    if (GiornaleEstraneo(percorso)) {
        const QString giornale = FileGiornale(percorso);
        return ErroreDb::RifiutoDescritto(
            ErroreDb::SolaLettura,
            QStringLiteral("Impossibile aggiornare il database '%1': nulla è stato scritto. Ogni "
                           "salvataggio ha bisogno del nome \"%2\" per il proprio file. %3")
                .arg(percorso, Descritto(giornale), DescrizioneEstraneo(giornale)));
    }
    if (std::optional<ErroreDb> interrotto = RifiutoSalvataggioInterrotto(percorso))
        return *interrotto;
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
