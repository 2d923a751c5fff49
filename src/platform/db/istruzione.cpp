// Binding, stepping and reading SQLite statements; SQLite's result codes become ErroreDb.
#include "platform/db/istruzione.h"

#include "platform/db/attesa_lettura.h"
#include "platform/db/errore_db.h"
#include "platform/db/giornale_lavoro.h"
#include "platform/db/lettura.h"
#include "platform/file/scrittura_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <cerrno>
#include <optional>
#include <sqlite3.h>
#include <utility>

#ifndef Q_OS_WIN
#include <sys/statvfs.h>
#endif

namespace gravo::db {

namespace {

constexpr auto FormatoData = "yyyy-MM-dd HH:mm:ss";

ErroreDb::Numero NumeroPerCodice(int esteso) {
    switch (esteso) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_ROWID:
        return ErroreDb::ChiaveDuplicata;
    case SQLITE_CONSTRAINT_NOTNULL:
        return ErroreDb::ChiaveNull;
    default:
        break;
    }
    switch (esteso & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return ErroreDb::Bloccato;
    case SQLITE_READONLY:
        return ErroreDb::SolaLettura;
    case SQLITE_NOTADB:
        return ErroreDb::FormatoNonRiconosciuto;
    case SQLITE_CORRUPT:
        return ErroreDb::DatabaseDanneggiato;
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
        return ErroreDb::FileNonApribile;
    case SQLITE_ERROR:
        return ErroreDb::IstruzioneNonValida;
    default:
        return ErroreDb::ErroreMotore;
    }
}

// A full disk or a failing one, said as such and naming the database: SQLite says "disk I/O
// error" when the disk fills while it makes its journal or shared-memory file.
[[noreturn]] void LanciaErroreDisco(sqlite3* db, int esteso, const QString& argomento,
                                    const QString& testo) {
    QString file = FileDatabase(db);
    if (file.isEmpty())
        file = argomento;
    const bool pieno = (esteso & 0xff) == SQLITE_FULL ||
                       (db != nullptr && sqlite3_system_errno(db) == ENOSPC) ||
                       (!file.isEmpty() && DiscoSenzaSpazio(file));
    throw ErroreDb(pieno ? ErroreDb::DiscoPieno : ErroreDb::ErroreDisco,
                   QDir::toNativeSeparators(file), testo);
}

// A statement whose commit wrote the database and synced it, and whose journal could then not be
// removed: gone already (another program took it while the transaction was open), or kept by its
// folder and emptied. The transaction has ended and the journal holds nothing to undo, so no
// later opening takes the work back: it landed. A ROLLBACK that fails so has undone its work.
bool ScrittoSenzaTogliereGiornale(sqlite3* db, sqlite3_stmt* stmt) {
    const int esteso = sqlite3_extended_errcode(db);
    if ((esteso != SQLITE_IOERR_DELETE && esteso != SQLITE_IOERR_DELETE_NOENT) ||
        sqlite3_get_autocommit(db) == 0)
        return false;
    const char* sql = sqlite3_sql(stmt);
    if (sql == nullptr || QByteArray(sql).trimmed().toUpper().startsWith("ROLLBACK"))
        return false;
    const QString file = FileDatabase(db);
    return !file.isEmpty() && !GiornaleDaAnnullare(QDir::fromNativeSeparators(file));
}

// Whether the disk of the database `file` can take no new file: the journal's creation then
// fails for want of room, and the engine says only that it could not open it. A disk whose table
// of files is full still has bytes to spare.
bool SenzaPostoPerFileNuovi(const QString& file) {
#ifndef Q_OS_WIN
    struct statvfs disco {};
    const QString cartella =
        QFileInfo(FileGiornale(QDir::fromNativeSeparators(file))).absolutePath();
    if (::statvfs(QFile::encodeName(cartella).constData(), &disco) == 0 && disco.f_files > 0 &&
        disco.f_favail == 0)
        return true;
#endif
    return DiscoSenzaSpazio(file);
}

} // namespace

QString TestoGiornaleSenzaPosto(const QString& file) {
    return QStringLiteral("Disco pieno: impossibile scrivere il database '%1': sul disco non c'è "
                          "posto per il file \"%2\", che ogni salvataggio crea accanto ad esso "
                          "(lo spazio del disco, o il numero di file che può contenere, è "
                          "esaurito). Liberare spazio sul disco, eliminando i file che non "
                          "servono, e riprovare.")
        .arg(file, QDir::toNativeSeparators(FileGiornale(QDir::fromNativeSeparators(file))));
}

void LanciaErroreSqlite(sqlite3* db, int codice, const QString& argomento) {
    const QString testo = db != nullptr ? QString::fromUtf8(sqlite3_errmsg(db))
                                        : QString::fromUtf8(sqlite3_errstr(codice));
    const int esteso = db != nullptr ? sqlite3_extended_errcode(db) : codice;
    const int primario = esteso & 0xff;
    // A hot journal that this account may not play back stops a mere reading too: said as the
    // opening says it, whose interrupted save it is and who can undo it.
    if (esteso == SQLITE_READONLY_ROLLBACK && db != nullptr)
        if (std::optional<ErroreDb> rifiuto = RifiutoSalvataggioInterrotto(FileDatabase(db)))
            throw *rifiuto;
    // Inside a Lettura the engine refuses every write (query_only): a fault of the caller's,
    // whatever the file's rights.
    if (primario == SQLITE_READONLY && db != nullptr && InLettura(db))
        throw ScritturaInLettura(FileDatabase(db));
    // A journal that this account can neither write nor remove, or a folder that takes no
    // journal from it, refuses every write, as an I/O error of the journal or a refusal to open
    // it: said of that file and its owner, or of the folder.
    if (primario == SQLITE_IOERR || primario == SQLITE_CANTOPEN || primario == SQLITE_READONLY) {
        const QString file = FileDatabase(db);
        if (!file.isEmpty() && ScritturaImpedita(file))
            throw RifiutoSolaLettura(file, testo);
    }
    if (primario == SQLITE_CANTOPEN) {
        const QString file = FileDatabase(db);
        if (!file.isEmpty() && SenzaPostoPerFileNuovi(file))
            throw ErroreDb::RifiutoDescritto(ErroreDb::DiscoPieno, TestoGiornaleSenzaPosto(file));
    }
    if (primario == SQLITE_FULL || primario == SQLITE_IOERR)
        LanciaErroreDisco(db, esteso, argomento, testo);
    const QString nessunaTabella = QStringLiteral("no such table: ");
    if (testo.startsWith(nessunaTabella))
        throw ErroreDb(ErroreDb::TabellaNonTrovata, testo.mid(nessunaTabella.size()), testo);
    // A file that refuses every write, read-only or held by another copy of the program past
    // the wait, is named: the user must know which job it is, not which row was being written.
    // A table locked by this very connection (SQLITE_LOCKED) is no such refusal.
    if (argomento.isEmpty() && primario == SQLITE_READONLY)
        throw RifiutoSolaLettura(FileDatabase(db), testo);
    if (argomento.isEmpty() && primario == SQLITE_BUSY)
        throw ErroreDb(NumeroPerCodice(esteso), FileDatabase(db), testo);
    // Damage first met while stepping a statement is named by the job, as at its preparation.
    if (argomento.isEmpty() && (primario == SQLITE_CORRUPT || primario == SQLITE_NOTADB))
        throw ErroreDb(NumeroPerCodice(esteso), FileDatabase(db), testo);
    throw ErroreDb(NumeroPerCodice(esteso), argomento, testo);
}

QString FileDatabase(sqlite3* db) {
    const char* file = db != nullptr ? sqlite3_db_filename(db, "main") : nullptr;
    return file != nullptr ? QDir::toNativeSeparators(QString::fromUtf8(file)) : QString();
}

// ASCII, nearly every text of a job, is copied a character to a byte.
void Utf8In(const QString& testo, QByteArray& uscita) {
    const qsizetype n = testo.size();
    uscita.resize(n);
    char* byte = uscita.data();
    const QChar* caratteri = testo.constData();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = caratteri[i].unicode();
        if (c >= 0x80) {
            QStringEncoder utf8(QStringEncoder::Utf8);
            uscita.resize(utf8.requiredSpace(n));
            const char* fine = utf8.appendToBuffer(uscita.data(), testo);
            uscita.resize(fine - uscita.constData());
            return;
        }
        byte[i] = static_cast<char>(c);
    }
}

void LegaValore(sqlite3* db, sqlite3_stmt* stmt, int indice, const QVariant& valore) {
    int rc = SQLITE_OK;
    if (valore.isNull()) {
        rc = sqlite3_bind_null(stmt, indice);
    } else {
        switch (valore.typeId()) {
        case QMetaType::Bool:
            rc = sqlite3_bind_int(stmt, indice, valore.toBool() ? 1 : 0);
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::UChar:
        case QMetaType::SChar:
            rc = sqlite3_bind_int64(stmt, indice, valore.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(stmt, indice, valore.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray byte = valore.toByteArray();
            rc = byte.isEmpty() ? sqlite3_bind_zeroblob(stmt, indice, 0)
                                : sqlite3_bind_blob64(stmt, indice, byte.constData(),
                                                      static_cast<sqlite3_uint64>(byte.size()),
                                                      SQLITE_TRANSIENT);
            break;
        }
        default: {
            QString testo;
            if (valore.typeId() == QMetaType::QDateTime)
                testo = valore.toDateTime().toString(QLatin1String(FormatoData));
            else if (valore.typeId() == QMetaType::QDate)
                testo =
                    QDateTime(valore.toDate(), QTime(0, 0)).toString(QLatin1String(FormatoData));
            else if (valore.typeId() == QMetaType::QTime)
                testo = QDateTime(QDate(1899, 12, 30), valore.toTime())
                            .toString(QLatin1String(FormatoData));
            else
                testo = valore.toString();
            const QByteArray utf8 = testo.toUtf8();
            rc = sqlite3_bind_text64(stmt, indice, utf8.constData(),
                                     static_cast<sqlite3_uint64>(utf8.size()), SQLITE_TRANSIENT,
                                     SQLITE_UTF8);
        }
        }
    }
    if (rc != SQLITE_OK)
        LanciaErroreSqlite(db, rc);
}

Istruzione::Istruzione(sqlite3* db, sqlite3_stmt* stmt, bool possiede)
    : db_(db), stmt_(stmt), possiede_(possiede) {}

Istruzione::Istruzione(Istruzione&& altra) noexcept
    : db_(altra.db_), stmt_(std::exchange(altra.stmt_, nullptr)), possiede_(altra.possiede_) {}

Istruzione::~Istruzione() {
    if (stmt_ == nullptr)
        return;
    if (possiede_) {
        sqlite3_finalize(stmt_);
    } else {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
}

void Istruzione::Lega(const QVariantList& valori) {
    const int attesi = sqlite3_bind_parameter_count(stmt_);
    if (attesi != valori.size())
        throw ErroreDb(ErroreDb::ParametriErrati, QString::number(attesi));
    for (int i = 0; i < attesi; ++i)
        LegaValore(db_, stmt_, i + 1, valori.at(i));
}

void Istruzione::Lega(int indice, const QVariant& valore) {
    LegaValore(db_, stmt_, indice, valore);
}

void Istruzione::Lega(int indice, const QVariant& valore, QByteArray& appoggio) {
    if (valore.isNull() || valore.typeId() != QMetaType::QString) {
        LegaValore(db_, stmt_, indice, valore);
        return;
    }
    Utf8In(*static_cast<const QString*>(valore.constData()), appoggio);
    LegaUtf8(indice, appoggio);
}

void Istruzione::LegaIntero(int indice, qint64 numero) {
    const int rc = sqlite3_bind_int64(stmt_, indice, numero);
    if (rc != SQLITE_OK)
        LanciaErroreSqlite(db_, rc);
}

void Istruzione::LegaUtf8(int indice, const QByteArray& appoggio) {
    const int rc = sqlite3_bind_text64(stmt_, indice, appoggio.constData(),
                                       static_cast<sqlite3_uint64>(appoggio.size()), SQLITE_STATIC,
                                       SQLITE_UTF8);
    if (rc != SQLITE_OK)
        LanciaErroreSqlite(db_, rc);
}

bool Istruzione::Passo() {
    const int rc = sqlite3_step(stmt_);
    FineAttesaBlocchi();
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    if (ScrittoSenzaTogliereGiornale(db_, stmt_))
        throw SalvataggioConGiornale(
            TestoSalvataggioConGiornale(QDir::fromNativeSeparators(FileDatabase(db_))),
            QString::fromUtf8(sqlite3_errmsg(db_)));
    LanciaErroreSqlite(db_, rc);
}

void Istruzione::Esegui() {
    if (Passo())
        throw ErroreDb(ErroreDb::SelezioneInExecute);
    sqlite3_reset(stmt_); // after a step that succeeded: no error to report
}

int Istruzione::Colonne() const {
    return sqlite3_column_count(stmt_);
}

QVariant Istruzione::Colonna(int i) const {
    switch (sqlite3_column_type(stmt_, i)) {
    case SQLITE_INTEGER:
        return QVariant(static_cast<qint64>(sqlite3_column_int64(stmt_, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt_, i));
    case SQLITE_TEXT:
        return QVariant(Testo(i));
    case SQLITE_BLOB: {
        const void* dati = sqlite3_column_blob(stmt_, i);
        const int n = sqlite3_column_bytes(stmt_, i);
        return QVariant(n == 0 ? QByteArray("") : QByteArray(static_cast<const char*>(dati), n));
    }
    default:
        return {};
    }
}

qint64 Istruzione::Intero(int i) const {
    return sqlite3_column_int64(stmt_, i);
}

bool Istruzione::Nullo(int i) const {
    return sqlite3_column_type(stmt_, i) == SQLITE_NULL;
}

QByteArrayView Istruzione::TestoUtf8(int i) const {
    const auto* testo = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i));
    return QByteArrayView(testo, sqlite3_column_bytes(stmt_, i));
}

QString Istruzione::Testo(int i) const {
    const auto* testo = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i));
    return QString::fromUtf8(testo, sqlite3_column_bytes(stmt_, i));
}

QString Istruzione::NomeColonna(int i) const {
    return QString::fromUtf8(sqlite3_column_name(stmt_, i));
}

QString Istruzione::TipoColonna(int i) const {
    const char* tipo = sqlite3_column_decltype(stmt_, i);
    return tipo != nullptr ? QString::fromUtf8(tipo) : QString();
}

} // namespace gravo::db
