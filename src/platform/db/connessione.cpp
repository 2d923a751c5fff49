// Opening, statement cache and closing of the SQLite connection.
#include "platform/db/connessione.h"

#include "platform/db/apertura_giornali.h"
#include "platform/db/errore_db.h"
#include "platform/db/giornali_sola_lettura.h"
#include "platform/db/nomi_sql.h"

#include <QFile>
#include <sqlite3.h>

#include <optional>

namespace gravo::db {

namespace {

// Another connection (the viewers open the archive a second time) may hold the write lock for
// a moment; wait for it rather than fail at once.
constexpr int AttesaBloccoMs = 5000;

// SQLite takes UTF-8 names on Windows and hands the bytes to the file system elsewhere.
QByteArray NomeFile(const QString& percorso) {
#ifdef Q_OS_WIN
    return percorso.toUtf8();
#else
    return QFile::encodeName(percorso);
#endif
}

} // namespace

Connessione::Connessione(const QString& percorso, Apertura apertura)
    : percorso_(percorso), apertura_(apertura) {
    InstallaAperturaGiornali();
    const QByteArray nome = NomeFile(percorso);
    std::optional<GiornaliSolaLettura> giornali;
    if (apertura_ == Apertura::Nostra)
        giornali.emplace(percorso);
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(nome.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        const QString testo =
            QString::fromUtf8(db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close_v2(db);
        throw ErroreDb(ErroreDb::FileNonApribile, percorso, testo);
    }
    db_ = db;
    sqlite3_rollback_hook(
        db_, [](void* connessione) { static_cast<Connessione*>(connessione)->DopoAnnullamento(); },
        this);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, AttesaBloccoMs);
    if (apertura_ == Apertura::FileEstraneo)
        return;
    try {
        Istruzione wal = Prepara(QStringLiteral("PRAGMA journal_mode=WAL"));
        wal.Passo();
        giornali->DopoApertura(); // the statement read the file: the engine opened its logs
    } catch (const ErroreDb& e) {
        Chiudi();
        throw ErroreDb(static_cast<ErroreDb::Numero>(e.numero()), percorso, e.testoSqlite());
    }
}

Connessione::~Connessione() {
    Chiudi();
}

bool Connessione::Chiudi() {
    DimenticaDefinizioni();
    for (sqlite3_stmt* stmt : std::as_const(cache_))
        sqlite3_finalize(stmt);
    cache_.clear();
    bool intero = true;
    if (db_ != nullptr) {
        // The log folded into the file and emptied, even while another connection keeps the
        // database open: a closed job is one whole file that the user may copy alone. A
        // checkpoint that another reader holds back is left to the last close. One that fails
        // (the file cannot grow) leaves the log where it is, and the engine keeps it on close.
        // A connection that may only read the database has no log of its own to fold: the
        // log beside it is that of the copies that write it, which fold it themselves.
        if (apertura_ == Apertura::Nostra && !SolaLettura()) {
            const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE,
                                                     nullptr, nullptr);
            const int primario = rc & 0xff;
            intero = rc == SQLITE_OK || primario == SQLITE_BUSY || primario == SQLITE_LOCKED ||
                     primario == SQLITE_READONLY;
        }
        sqlite3_close_v2(db_);
    }
    db_ = nullptr;
    return intero;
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
