// Opening, statement cache and closing of the SQLite connection.
#include "platform/db/connessione.h"

#include "platform/db/attesa_lettura.h"
#include "platform/db/errore_db.h"
#include "platform/db/esclusiva_lavoro.h"
#include "platform/db/giornale_lavoro.h"
#include "platform/db/nomi_sql.h"
#include "platform/db/piu_nomi.h"
#include "platform/db/punto_salvataggio.h"
#include "platform/db/ripresa_file.h"
#include "platform/file/apertura_file.h"
#include "platform/file/proprietario_file.h"
#include "platform/file/temporanei_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <sqlite3.h>

#include <mutex>
#include <utility>

#ifndef Q_OS_WIN
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace gravo::db {

namespace {

// SQLite takes UTF-8 names on Windows and hands the bytes to the file system elsewhere.
QByteArray NomeFile(const QString& percorso) {
#ifdef Q_OS_WIN
    return percorso.toUtf8();
#else
    return QFile::encodeName(percorso);
#endif
}

// The files this process's connections have open, with how many connections each. A file is
// known by its device and inode, which every name of it shares: a hard link has a path of its
// own, and the engine's locks on the file go as well when a descriptor opened by that name is
// closed.
struct Registro {
    std::mutex mutex;
    QHash<QString, int> aperti;
};

Registro& FileAperti() {
    static Registro registro;
    return registro;
}

QString Chiave(const QString& percorso) {
#ifndef Q_OS_WIN
    struct stat info {};
    if (::stat(QFile::encodeName(percorso).constData(), &info) == 0)
        return QStringLiteral("%1:%2").arg(info.st_dev).arg(info.st_ino);
#endif
    const QString risolto = QFileInfo(percorso).canonicalFilePath();
    return risolto.isEmpty() ? QFileInfo(percorso).absoluteFilePath() : risolto;
}

// The log's index an earlier version kept beside a database, where the engine looks for it.
QString IndiceLog(const QString& percorso) {
    return PercorsoDelMotore(percorso) + QStringLiteral("-shm");
}

// An earlier version's log file beside the database that this account may not remove.
std::optional<FileAltrui> LogDiIntralcio(const QString& percorso) {
    for (const QString& file : {FileLog(percorso), IndiceLog(percorso)}) {
        if (const std::optional<FileNonRimovibile> ostacolo = OstacoloRimozione(file))
            return FileAltrui{file, ostacolo->proprietario};
    }
    return std::nullopt;
}

QString TestoConversioneImpedita(const QString& percorso, const QString& voce) {
    return QStringLiteral("Il lavoro \"%1\" è stato salvato da una versione precedente del "
                          "programma e va convertito alla prima apertura, ma non può essere "
                          "letto né convertito finché accanto ad esso resta ciò che segue. %2")
        .arg(QDir::toNativeSeparators(percorso), voce);
}

#ifndef Q_OS_WIN

// A log file that this account may remove but not write: the engine would open the log, or its
// index, for reading only, and every write, the conversion first, would be refused.
bool DaRiprendere(const QString& file) {
    return QFileInfo::exists(file) && !FileScrivibile(file) && !OstacoloRimozione(file);
}

// The engine's exclusive lock on a database, taken here as the unix VFS takes it: a write lock
// on the pending byte (0x40000000), then on the whole shared range (0x40000002, 510 bytes). Every
// connection of an earlier version's that has the database open in the write-ahead log holds a
// shared lock on that range for as long as it is open, and every new one asks the pending byte
// first: while this is held, none is open and none opens. Taken without waiting, on a descriptor
// of its own, whose close drops every lock of the process on the file: for a process with no
// connection on it.
class EsclusivaMotore {
public:
    explicit EsclusivaMotore(const QString& percorso)
        : fd_(::open(QFile::encodeName(percorso).constData(), O_RDWR | O_CLOEXEC)) {
        constexpr off_t BytePendente = 0x40000000;
        constexpr off_t InizioCondivisi = BytePendente + 2;
        constexpr off_t Condivisi = 510;
        preso_ = fd_ != -1 && Blocca(BytePendente, 1) && Blocca(InizioCondivisi, Condivisi);
    }
    ~EsclusivaMotore() {
        if (fd_ != -1)
            ::close(fd_); // the locks go with it
    }
    EsclusivaMotore(const EsclusivaMotore&) = delete;
    EsclusivaMotore& operator=(const EsclusivaMotore&) = delete;

    // False where another process holds a lock in the way, or the file or its locks could not
    // be had: the engine's own lock would fail there as busy.
    bool preso() const { return preso_; }

private:
    bool Blocca(off_t inizio, off_t lunghezza) const {
        struct flock blocco {};
        blocco.l_type = F_WRLCK;
        blocco.l_whence = SEEK_SET;
        blocco.l_start = inizio;
        blocco.l_len = lunghezza;
        return ::fcntl(fd_, F_SETLK, &blocco) == 0;
    }

    int fd_;
    bool preso_ = false;
};

QString TestoLogInUso(const QString& percorso, const FileAltrui& log) {
    return QStringLiteral("Il lavoro \"%1\" è stato salvato da una versione precedente del "
                          "programma e va convertito, ma in questo momento un altro programma "
                          "(ad esempio una copia di una versione precedente) lo tiene aperto, e "
                          "accanto ad esso il file \"%2\" è dell'utente \"%3\", che questo "
                          "utente non può scrivere. Chiudere il lavoro nell'altro programma e "
                          "riprovare.")
        .arg(QDir::toNativeSeparators(percorso), QDir::toNativeSeparators(log.file),
             log.proprietario);
}

QString TestoLogNonRipreso(const QString& percorso, const FileAltrui& log, int errore) {
    return QStringLiteral("Il lavoro \"%1\" è stato salvato da una versione precedente del "
                          "programma e va convertito, ma accanto ad esso il file \"%2\" è "
                          "dell'utente \"%3\", che questo utente non può scrivere, e non è "
                          "stato possibile sostituirlo con una copia propria (%4). Il lavoro "
                          "resta com'era.")
        .arg(QDir::toNativeSeparators(percorso), QDir::toNativeSeparators(log.file),
             log.proprietario, MotivoSistema(errore));
}

// Takes the log over from a descriptor opened without waiting or following a link, and judged
// through it once more (a regular file of one name): what is copied is what was judged.
int RiprendiLogAperto(const QString& log, const QString& percorso) {
    const int fd =
        ApriFileNormale(QFile::encodeName(log), O_RDONLY | O_CLOEXEC, Collegamento::Rifiuta);
    if (fd == -1)
        return errno == ErroreNonFileNormale || errno == ELOOP ? EACCES : errno;
    struct stat info {};
    int errore = ::fstat(fd, &info) != 0 ? errno : info.st_nlink != 1 ? EACCES : 0;
    if (errore == 0)
        errore = RiprendiFile(fd, log, percorso);
    ::close(fd);
    return errore;
}

// The log files of an earlier version's copy of another account, which this one may remove but
// not write (that account's own group, say, in a folder of the office's): the engine would open
// them for reading only, and the conversion would be refused. The log is copied whole into one
// of this account's, which takes its place, and the log's index, which the engine rebuilds from
// the log, is removed. All of it under the engine's exclusive lock on the database
// (EsclusivaMotore), the files judged again once it is held: nobody has the database open in the
// log, so nobody adds to the log or folds it into the database, and no copy that converts meanwhile
// is handed a stale log. The copy is made as a journal's is (RiprendiFile): held while it is made,
// so that a take-over killed meanwhile leaves a copy the next opening removes. ErroreGiornale,
// naming the file and why, where one stays. For a process with no connection on the database.
void RiprendiLog(const QString& percorso) {
    const QString log = FileLog(percorso);
    const QString indice = IndiceLog(percorso);
    if (!DaRiprendere(log) && !DaRiprendere(indice))
        return;
    const EsclusivaMotore esclusiva(PercorsoDelMotore(percorso));
    const bool logAltrui = DaRiprendere(log);
    const bool indiceAltrui = DaRiprendere(indice);
    const QString file = logAltrui || !indiceAltrui ? log : indice;
    const FileAltrui altrui{file, ProprietarioFile(file)};
    if (!esclusiva.preso())
        throw ErroreGiornale(TestoLogInUso(percorso, altrui));
    if (!logAltrui && !indiceAltrui)
        return; // gone with another copy's conversion before the lock was had
    int errore = logAltrui ? RiprendiLogAperto(log, percorso) : 0;
    if (errore == 0 && indiceAltrui && ::unlink(QFile::encodeName(indice).constData()) != 0)
        errore = errno;
    if (errore != 0)
        throw ErroreGiornale(TestoLogNonRipreso(percorso, altrui, errore));
}

#else

void RiprendiLog(const QString&) {}

#endif

} // namespace

bool DatabaseApertoNelProcesso(const QString& percorso) {
    Registro& registro = FileAperti();
    const QString chiave = Chiave(percorso);
    const std::lock_guard<std::mutex> tenuto(registro.mutex);
    return registro.aperti.value(chiave) > 0;
}

bool DaConvertire(const QString& percorso) {
    // The header is read only while no connection of this process holds a lock on the file;
    // one that has it open has converted it already, or could not for the other holders.
    return !DatabaseApertoNelProcesso(percorso) && InGiornaleWal(percorso);
}

void Connessione::ConvertiDaSola(const QString& percorso) {
    if (DaConvertire(percorso))
        Connessione(percorso, Apertura::Nostra, true).Chiudi();
}

Connessione::Connessione(const QString& percorso, Apertura apertura)
    : Connessione(percorso, apertura, false) {}

Connessione::Connessione(const QString& percorso, Apertura apertura, bool tenutaDaSola)
    : percorso_(percorso), apertura_(apertura) {
    InstallaGruppoGiornale();
    const bool daConvertire = apertura_ == Apertura::Nostra && DaConvertire(percorso);
    // A connection that may only read it would make the log files beside it.
    if (daConvertire && !FileScrivibile(percorso))
        throw ErroreGiornale(TestoConversioneAltrui(percorso, ProprietarioFile(percorso)));
    // What stands at the journal's name, or at the log's, and is no journal of the job is
    // never shown to the engine (InstallaGruppoGiornale): the job is read as it is, and opened
    // for reading only where the journal's name, which every write needs, is taken. A job still
    // in the log cannot be read without the log's name: it is refused, naming what is there.
    const QString estraneo =
        apertura_ == Apertura::Nostra ? TestoGiornaleEstraneo(percorso) : QString();
    if (daConvertire && !estraneo.isEmpty())
        throw ErroreGiornale(TestoConversioneImpedita(percorso, estraneo));
    if (daConvertire)
        RiprendiLog(percorso);
    if (apertura_ == Apertura::Nostra)
        RifiutaSalvataggioInterrottoAltroNome(percorso);
    const QByteArray nome = NomeFile(percorso);
    sqlite3* db = nullptr;
    const bool soloLettura = apertura_ == Apertura::Nostra && GiornaleEstraneo(percorso);
    const int rc = sqlite3_open_v2(
        nome.constData(), &db, soloLettura ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        const QString testo =
            QString::fromUtf8(db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close_v2(db);
        throw ErroreDb(ErroreDb::FileNonApribile, percorso, testo);
    }
    db_ = db;
    registrato_ = Chiave(percorso);
    {
        Registro& registro = FileAperti();
        const std::lock_guard<std::mutex> tenuto(registro.mutex);
        ++registro.aperti[registrato_];
    }
    Predisponi();
    if (apertura_ == Apertura::FileEstraneo)
        return;
    try {
        // Before the first read, which opens the log: the engine then keeps the log's index in
        // its own memory rather than in a file mapped as shared memory.
        if (daConvertire && tenutaDaSola)
            PreparaUnica(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE")).Passo();
        // The first read: a journal left by a killed write is played back here.
        AzzeraBloccoFallito();
        Prepara(QStringLiteral("PRAGMA schema_version")).Passo();
        if (daConvertire)
            ConvertiDaWal(tenutaDaSola);
        if (FileConPiuNomi(percorso))
            RiapriInLettura();
    } catch (const ErroreGiornale&) {
        Chiudi();
        throw;
    } catch (const ErroreDb& e) {
        Chiudi();
        if (const QString voce = TestoGiornaleEstraneo(percorso); !voce.isEmpty())
            throw ErroreGiornale(voce);
        if (const std::optional<FileAltrui> giornale = GiornaleDiIntralcio(percorso))
            throw ErroreGiornale(TestoGiornaleBloccante(percorso, *giornale));
        // Not held by anyone: the system failed the lock call.
        if (const int errore = BloccoFallito(); e.numero() == ErroreDb::Bloccato && errore != 0)
            throw ErroreDb::RifiutoDescritto(
                ErroreDb::Bloccato, TestoBloccoNonRiuscito(percorso, QStringLiteral("aperto"),
                                                           PercorsoDelMotore(percorso), errore));
        throw ErroreDb(static_cast<ErroreDb::Numero>(e.numero()), percorso, e.testoSqlite());
    }
}

void Connessione::Predisponi() {
    sqlite3_rollback_hook(
        db_, [](void* connessione) { static_cast<Connessione*>(connessione)->DopoAnnullamento(); },
        this);
    sqlite3_extended_result_codes(db_, 1);
    AttendiBlocchi(db_);
    LimitaPagineInMemoria(db_);
}

// A file with more than one name is only read (piu_nomi.h). The first read, through the
// connection that may write, has played back a journal beside this name already: a save killed
// through it is undone before anything is read. The file stays registered as open: the new
// connection is opened before the old one closes, so that the engine keeps every lock of the
// process on it.
void Connessione::RiapriInLettura() {
    sqlite3* lettura = nullptr;
    const int rc =
        sqlite3_open_v2(NomeFile(percorso_).constData(), &lettura, SQLITE_OPEN_READONLY, nullptr);
    if (rc != SQLITE_OK) {
        const QString testo =
            QString::fromUtf8(lettura != nullptr ? sqlite3_errmsg(lettura) : sqlite3_errstr(rc));
        sqlite3_close_v2(lettura);
        throw ErroreDb(ErroreDb::FileNonApribile, percorso_, testo);
    }
    DimenticaDefinizioni();
    for (sqlite3_stmt* stmt : std::as_const(cache_))
        sqlite3_finalize(stmt);
    cache_.clear();
    sqlite3_close_v2(std::exchange(db_, lettura));
    Predisponi();
}

// The conversion folds the log into the file and removes the log files: it needs the file
// alone, and fails at once, whatever the wait, while another connection has it.
void Connessione::ConvertiDaWal(bool tenutaDaSola) {
    sqlite3_busy_timeout(db_, 0);
    try {
        Istruzione converti = PreparaUnica(QStringLiteral("PRAGMA journal_mode=DELETE"));
        converti.Passo();
    } catch (const ErroreDb& e) {
        AttendiBlocchi(db_);
        if (e.numero() == ErroreDb::Bloccato)
            return; // converted by a later opening
        if (const std::optional<FileAltrui> log = LogDiIntralcio(percorso_))
            throw ErroreGiornale(TestoLogAltrui(percorso_, *log));
        throw;
    }
    AttendiBlocchi(db_);
    if (!tenutaDaSola)
        return;
    // The index the engine kept in its memory left the file of an earlier opening's as it was;
    // nobody uses it while this connection holds the file alone.
    QFile::remove(IndiceLog(percorso_));
    PreparaUnica(QStringLiteral("PRAGMA locking_mode=NORMAL")).Passo();
    Prepara(QStringLiteral("PRAGMA schema_version")).Passo(); // the locks go with this read
}

Connessione::~Connessione() {
    Chiudi();
}

void Connessione::Chiudi() {
    DimenticaDefinizioni();
    for (sqlite3_stmt* stmt : std::as_const(cache_))
        sqlite3_finalize(stmt);
    cache_.clear();
    if (db_ != nullptr) {
        sqlite3_close_v2(db_);
        Registro& registro = FileAperti();
        const std::lock_guard<std::mutex> tenuto(registro.mutex);
        if (--registro.aperti[registrato_] <= 0)
            registro.aperti.remove(registrato_);
    }
    db_ = nullptr;
}

bool Connessione::SolaLettura() const {
    return db_ != nullptr && sqlite3_db_readonly(db_, "main") == 1;
}

sqlite3* Connessione::Handle() const {
    if (db_ == nullptr)
        throw ErroreDb(ErroreDb::OggettoNonValido);
    return db_;
}

void Connessione::AnnullaTransazione() noexcept {
    if (db_ == nullptr || sqlite3_get_autocommit(db_) != 0)
        return;
    try {
        sqlite3_stmt* annulla = Preparata(QStringLiteral("ROLLBACK"));
        sqlite3_step(annulla);
        sqlite3_reset(annulla);
    } catch (...) {
        // Not even prepared: the close below ends it.
    }
    if (sqlite3_get_autocommit(db_) == 0)
        Chiudi();
}

Istruzione Connessione::Prepara(const QString& sql) {
    return Istruzione(Handle(), Preparata(sql), false);
}

sqlite3_stmt* Connessione::Preparata(const QString& sql) {
    sqlite3* db = Handle();
    if (const auto trovata = cache_.constFind(sql); trovata != cache_.constEnd())
        return trovata.value();
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v3(db, utf8.constData(), static_cast<int>(utf8.size()),
                                      SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (rc != SQLITE_OK)
        RifiutaPreparazione(rc);
    cache_.insert(sql, stmt);
    return stmt;
}

// The preparation reads the schema from the file's first page: a damaged file fails here, said
// of the database, which the engine's own words do not name.
void Connessione::RifiutaPreparazione(int rc) const {
    const int primario = sqlite3_extended_errcode(db_) & 0xff;
    const bool danneggiato = primario == SQLITE_CORRUPT || primario == SQLITE_NOTADB;
    LanciaErroreSqlite(db_, rc, danneggiato ? percorso_ : QString());
}

Istruzione Connessione::PreparaUnica(const QString& sql) {
    sqlite3* db = Handle();
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    const char* resto = nullptr;
    const int rc =
        sqlite3_prepare_v2(db, utf8.constData(), static_cast<int>(utf8.size()), &stmt, &resto);
    if (rc != SQLITE_OK)
        RifiutaPreparazione(rc);
    Istruzione istruzione(db, stmt, true);
    if (stmt == nullptr)
        throw ErroreDb(ErroreDb::IstruzioneNonValida);
    const qsizetype consumati = resto - utf8.constData();
    if (!QString::fromUtf8(utf8.mid(consumati)).trimmed().isEmpty())
        throw ErroreDb(ErroreDb::CaratteriDopoIstruzione);
    return istruzione;
}

Istruzione Connessione::PreparaRipetuta(const QString& sql) {
    const auto trovata = cache_.constFind(sql);
    if (trovata == cache_.constEnd())
        PreparaUnica(sql); // refuses a text of more than one statement before it is kept
    else if (sqlite3_stmt_busy(trovata.value()) != 0)
        return PreparaUnica(sql);
    return Prepara(sql);
}

void Connessione::Esegui(const QString& sql, const QVariantList& valori) {
    Istruzione istruzione = Prepara(sql);
    istruzione.Lega(valori);
    istruzione.Esegui();
}

qint64 Connessione::RigheModificate() const {
    return sqlite3_changes64(Handle());
}

bool Connessione::MetadatiPresenti() {
    Istruzione cerca = Prepara(QStringLiteral(
        "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name IN (?, ?)"));
    cerca.Lega({TabellaCampi, TabellaIndici});
    return cerca.Passo() && cerca.Intero(0) == 2;
}

void Connessione::AssicuraMetadati() {
    if (MetadatiPresenti())
        return;
    Esegui(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (tabella TEXT NOT NULL COLLATE NOCASE, "
                          "nome TEXT NOT NULL COLLATE NOCASE, tipo INTEGER NOT NULL, "
                          "dimensione INTEGER NOT NULL, attributi INTEGER NOT NULL, "
                          "vuoto_ammesso INTEGER NOT NULL, PRIMARY KEY (tabella, nome))")
               .arg(NomeSql(TabellaCampi)));
    Esegui(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (tabella TEXT NOT NULL COLLATE NOCASE, "
                          "indice TEXT NOT NULL COLLATE NOCASE, posizione INTEGER NOT NULL, "
                          "campo TEXT NOT NULL, primario INTEGER NOT NULL, "
                          "unico INTEGER NOT NULL, nome_sqlite TEXT, "
                          "PRIMARY KEY (tabella, indice, posizione))")
               .arg(NomeSql(TabellaIndici)));
}

} // namespace gravo::db
