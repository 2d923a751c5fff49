// Opening, statement cache and closing of the SQLite connection.
#include "platform/db/connessione.h"

#include "platform/db/errore_db.h"
#include "platform/db/giornale_lavoro.h"
#include "platform/db/nomi_sql.h"
#include "platform/db/punto_salvataggio.h"
#include "platform/file/proprietario_file.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <sqlite3.h>

#include <mutex>

namespace gravo::db {

namespace {

// Another copy of the program may hold the write lock for a moment; wait for it rather than
// fail at once.
constexpr int AttesaBloccoMs = 5000;

// SQLite takes UTF-8 names on Windows and hands the bytes to the file system elsewhere.
QByteArray NomeFile(const QString& percorso) {
#ifdef Q_OS_WIN
    return percorso.toUtf8();
#else
    return QFile::encodeName(percorso);
#endif
}

// The files this process's connections have open, by their resolved path, with how many
// connections each.
struct Registro {
    std::mutex mutex;
    QHash<QString, int> aperti;
};

Registro& FileAperti() {
    static Registro registro;
    return registro;
}

QString Chiave(const QString& percorso) {
    const QString risolto = QFileInfo(percorso).canonicalFilePath();
    return risolto.isEmpty() ? QFileInfo(percorso).absoluteFilePath() : risolto;
}

// An earlier version's log file beside the database that this account may not remove.
std::optional<FileAltrui> LogDiIntralcio(const QString& percorso) {
    for (const char* suffisso : {"-wal", "-shm"}) {
        const QString file = percorso + QLatin1String(suffisso);
        if (const std::optional<FileNonRimovibile> ostacolo = OstacoloRimozione(file))
            return FileAltrui{file, ostacolo->proprietario};
    }
    return std::nullopt;
}

} // namespace

bool DatabaseApertoNelProcesso(const QString& percorso) {
    Registro& registro = FileAperti();
    const QString chiave = Chiave(percorso);
    const std::lock_guard<std::mutex> tenuto(registro.mutex);
    return registro.aperti.value(chiave) > 0;
}

Connessione::Connessione(const QString& percorso, Apertura apertura)
    : percorso_(percorso), apertura_(apertura) {
    InstallaGruppoGiornale();
    // The header is read only while no connection of this process holds a lock on the file;
    // one that has it open has converted it already, or could not for the other holders.
    const bool daConvertire = apertura_ == Apertura::Nostra &&
                              !DatabaseApertoNelProcesso(percorso) && InGiornaleWal(percorso);
    // A connection that may only read it would make the log files beside it.
    if (daConvertire && !FileScrivibile(percorso))
        throw ErroreGiornale(TestoConversioneAltrui(percorso, ProprietarioFile(percorso)));
    const QByteArray nome = NomeFile(percorso);
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(nome.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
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
    sqlite3_rollback_hook(
        db_, [](void* connessione) { static_cast<Connessione*>(connessione)->DopoAnnullamento(); },
        this);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, AttesaBloccoMs);
    LimitaPagineInMemoria(db_);
    if (apertura_ == Apertura::FileEstraneo)
        return;
    try {
        // The first read: a journal left by a killed write is played back here.
        Prepara(QStringLiteral("PRAGMA schema_version")).Passo();
        if (daConvertire)
            ConvertiDaWal();
    } catch (const ErroreGiornale&) {
        Chiudi();
        throw;
    } catch (const ErroreDb& e) {
        Chiudi();
        if (const std::optional<FileAltrui> giornale = GiornaleDiIntralcio(percorso))
            throw ErroreGiornale(TestoGiornaleBloccante(percorso, *giornale));
        throw ErroreDb(static_cast<ErroreDb::Numero>(e.numero()), percorso, e.testoSqlite());
    }
}

// The conversion folds the log into the file and removes the log files: it needs the file
// alone, and fails at once, whatever the wait, while another connection has it.
void Connessione::ConvertiDaWal() {
    sqlite3_busy_timeout(db_, 0);
    try {
        Istruzione converti = PreparaUnica(QStringLiteral("PRAGMA journal_mode=DELETE"));
        converti.Passo();
    } catch (const ErroreDb& e) {
        sqlite3_busy_timeout(db_, AttesaBloccoMs);
        if (e.numero() == ErroreDb::Bloccato)
            return; // converted by a later opening
        if (const std::optional<FileAltrui> log = LogDiIntralcio(percorso_))
            throw ErroreGiornale(TestoLogAltrui(percorso_, *log));
        throw;
    }
    sqlite3_busy_timeout(db_, AttesaBloccoMs);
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
        LanciaErroreSqlite(db, rc);
    cache_.insert(sql, stmt);
    return stmt;
}

Istruzione Connessione::PreparaUnica(const QString& sql) {
    sqlite3* db = Handle();
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    const char* resto = nullptr;
    const int rc =
        sqlite3_prepare_v2(db, utf8.constData(), static_cast<int>(utf8.size()), &stmt, &resto);
    if (rc != SQLITE_OK)
        LanciaErroreSqlite(db, rc);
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
