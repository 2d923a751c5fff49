// Savepoints as SQLite statements; the outermost one is a transaction of its own.
#include "platform/db/punto_salvataggio.h"

#include "platform/db/attesa_lettura.h"
#include "platform/db/attesa_salvataggio.h"
#include "platform/db/connessione.h"
#include "platform/db/errore_db.h"
#include "platform/db/giornale_lavoro.h"
#include "platform/db/lettura.h"

#include <sqlite3.h>

#include <chrono>

namespace gravo::db {

namespace {

using std::chrono::milliseconds;

// The commit's first try waits unseen for as long as another copy's short read lasts; then
// the wait is shown and the commit asked again in rounds short enough for the view to answer
// its button at once.
constexpr int PrimoTentativoMs = 500;
constexpr int GiroMs = 100;

// About 0.31 KiB of pages a reading: an import of some 850 000 readings stays in memory.
constexpr qint64 MemoriaScritturaByte = 256LL * 1024 * 1024;

QString Nome(int numero) {
    return QStringLiteral("gravo_%1").arg(numero);
}

// A commit refused because a reader holds the file leaves its transaction open and whole; any
// other failure, or a transaction the engine has ended, is the engine's to say.
bool AttendeILettori(sqlite3* db) {
    return (sqlite3_extended_errcode(db) & 0xff) == SQLITE_BUSY && sqlite3_get_autocommit(db) == 0;
}

ErroreDb SalvataggioRinunciato(const QString& file) {
    return ErroreDb::RifiutoDescritto(
        ErroreDb::Bloccato,
        QStringLiteral("Salvataggio nel database '%1' annullato mentre attendeva la fine di una "
                       "lettura di un'altra copia del programma o di un altro programma: nel "
                       "database non è stato scritto nulla.")
            .arg(file));
}

ErroreDb AttesaEsaurita(const QString& file, milliseconds limite) {
    return ErroreDb::RifiutoDescritto(
        ErroreDb::Bloccato,
        QStringLiteral("Il database '%1' è stato letto da un'altra copia del programma o da un "
                       "altro programma per più di %2 secondi: il salvataggio è stato annullato "
                       "e nel database non è stato scritto nulla. Riprovare quando la lettura è "
                       "finita.")
            .arg(file)
            .arg((limite.count() + 999) / 1000));
}

} // namespace

// The engine reads the page size from the file's header as it opens it, before any lock. The
// pragma's number also switches spilling on or off by its lowest byte alone, which is 0 for
// every such count of pages: "ON" after it switches it on, keeping the count.
void LimitaPagineInMemoria(sqlite3* db) {
    sqlite3_stmt* pagina = nullptr;
    qint64 byte = 4096;
    if (sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &pagina, nullptr) == SQLITE_OK &&
        sqlite3_step(pagina) == SQLITE_ROW && sqlite3_column_int64(pagina, 0) > 0)
        byte = sqlite3_column_int64(pagina, 0);
    sqlite3_finalize(pagina);
    const QByteArray pragma = QByteArrayLiteral("PRAGMA cache_spill=") +
                              QByteArray::number(MemoriaScritturaByte / byte) +
                              QByteArrayLiteral("; PRAGMA cache_spill=ON");
    sqlite3_exec(db, pragma.constData(), nullptr, nullptr, nullptr);
}

PuntoSalvataggio::PuntoSalvataggio(std::shared_ptr<Connessione> connessione)
    : connessione_(std::move(connessione)), numero_(connessione_->ApriSavepoint()) {
    try {
        sqlite3* db = connessione_->Handle();
        // A read begun as a reader could not always become the writer (see below), and a
        // Lettura's end would keep what it wrote without a word from its command.
        if (connessione_->LetturaInCorso())
            throw ScritturaInLettura(FileDatabase(db));
        apreTransazione_ = sqlite3_get_autocommit(db) != 0;
        if (!apreTransazione_) {
            connessione_->Esegui(QStringLiteral("SAVEPOINT ") + Nome(numero_));
            return;
        }
        // The transaction takes the write lock as it begins, waiting its turn within the busy
        // wait while another copy of the program writes. A savepoint would begin as a reader,
        // and a reader that another connection's commit has overtaken can never become the
        // writer: its first write would fail at once, however long the wait. SQLite begins
        // even this on a file it opened read-only, so that refusal is said here, before the
        // command has read or written anything.
        if (sqlite3_db_readonly(db, "main") == 1)
            throw RifiutoSolaLettura(FileDatabase(db));
        connessione_->Esegui(QStringLiteral("BEGIN IMMEDIATE"));
        // A write larger than the connection's cache spills pages into the file, which needs
        // every other copy's read to have ended. One that finds a reader waits for nobody: its
        // pages stay in memory for now, and a later one, or the commit, writes them.
        // Waiting there would hold the write up for the whole wait at each of its rows.
        sqlite3_busy_timeout(db, 0);
    } catch (...) {
        connessione_->ChiudiSavepoint();
        throw;
    }
}

PuntoSalvataggio::~PuntoSalvataggio() {
    if (concluso_)
        return;
    connessione_->ChiudiSavepoint();
    if (!connessione_->Aperta())
        return;
    if (apreTransazione_) {
        // The transaction is this savepoint's alone: a plain rollback ends it and writes
        // nothing. Rolling back to the savepoint and then releasing it would commit, and a
        // commit needs room in the log even for pages put back as they were: on a full disk it
        // fails and leaves the transaction open, so that the commands after it would write into
        // a transaction that only the job's close ends, by undoing them all. The reads that
        // follow wait for a lock again as the connection's do.
        Annulla();
        return;
    }
    connessione_->DopoAnnullamento();
    // Kept prepared, as the savepoint's own statement is: an import refused in the middle pays
    // for no compilation. Neither statement writes to the disk. When one fails all the same, the
    // whole transaction is undone rather than left for its owner to commit half undone: the
    // owner's own commit then fails, its savepoint gone.
    const QString nome = Nome(numero_);
    for (const QString& sql :
         {QStringLiteral("ROLLBACK TO ") + nome, QStringLiteral("RELEASE ") + nome}) {
        int esito = SQLITE_ERROR;
        try {
            sqlite3_stmt* istruzione = connessione_->Preparata(sql);
            esito = sqlite3_step(istruzione);
            sqlite3_reset(istruzione);
        } catch (...) {
        }
        if (esito != SQLITE_DONE) {
            connessione_->AnnullaTransazione();
            return;
        }
    }
}

void PuntoSalvataggio::Conferma() {
    // A commit refused leaves the transaction open: the destructor then ends it.
    if (apreTransazione_)
        ConfermaTransazione();
    else
        connessione_->Esegui(QStringLiteral("RELEASE ") + Nome(numero_));
    concluso_ = true;
    connessione_->ChiudiSavepoint();
}

// A commit writes the file once every copy reading it has ended its read. A read that outlasts
// a round leaves the transaction open and whole: the commit is asked again, shown through the
// hook, until the limit or until the user gives it up; then the transaction is undone (the
// destructor) rather than the readers kept waiting.
void PuntoSalvataggio::ConfermaTransazione() {
    sqlite3* db = connessione_->Handle();
    const QString file = FileDatabase(db);
    const milliseconds limite = LimiteAttesaSalvataggio();
    const auto inizio = std::chrono::steady_clock::now();
    std::unique_ptr<AttesaSalvataggio> vista;
    sqlite3_busy_timeout(db, PrimoTentativoMs);
    for (;;) {
        try {
            connessione_->Esegui(QStringLiteral("COMMIT"));
            RipristinaAttesaBlocco();
            return;
        } catch (const ErroreDb&) {
            if (!AttendeILettori(db))
                throw;
        }
        const auto trascorso =
            std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - inizio);
        if (trascorso >= limite) {
            Annulla();
            throw AttesaEsaurita(file, limite);
        }
        if (!vista && AttesaSalvataggioImpostata())
            vista = AttesaSalvataggioImpostata()(file, limite);
        if (vista && !vista->Prosegui(trascorso)) {
            Annulla();
            throw SalvataggioRinunciato(file);
        }
        db = connessione_->Handle(); // the view may not close the job, but should it, 3420
        sqlite3_busy_timeout(db, GiroMs);
    }
}

// Undone before the command hears of it, so that what it says is already true, and every
// other copy may read the job again.
void PuntoSalvataggio::Annulla() {
    connessione_->AnnullaTransazione();
    RipristinaAttesaBlocco();
}

void PuntoSalvataggio::RipristinaAttesaBlocco() {
    if (connessione_->Aperta())
        AttendiBlocchi(connessione_->Handle());
}

} // namespace gravo::db
