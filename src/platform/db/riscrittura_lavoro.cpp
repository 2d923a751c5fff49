#include "platform/db/riscrittura_lavoro.h"

#include "platform/db/connessione.h"
#include "platform/db/database.h"
#include "platform/db/db_engine.h"
#include "platform/db/errore_db.h"
#include "platform/db/esclusiva_lavoro.h"
#include "platform/db/giornale_lavoro.h"
#include "platform/db/istruzione.h"
#include "platform/db/pragma_temporaneo.h"
#include "platform/file/cartella_comando.h"
#include "platform/file/scrittura_file.h"

#include <QByteArray>
#include <algorithm>
#include <sqlite3.h>

namespace gravo::db {

namespace {

// The engine's own file of the job: reads through it use the descriptor that holds the lock.
sqlite3_file* FileDelMotore(sqlite3* db, const QString& percorso) {
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK ||
        file == nullptr || file->pMethods == nullptr)
        throw ErroreDb(ErroreDb::FileNonApribile, percorso);
    return file;
}

// A read failure of the job, said as the engine says it.
[[noreturn]] void LetturaFallita(int codice, const QString& percorso) {
    LanciaErroreSqlite(nullptr, codice, percorso);
}

// Copies `sorgente` into `lavoro` in one step of the backup interface: the destination's pager
// writes every page under its rollback journal and commits once, so the job is the old one or
// the new one whatever the moment of a kill.
int CopiaPagineNelLavoro(sqlite3* lavoro, sqlite3* sorgente) {
    sqlite3_backup* copiatura = sqlite3_backup_init(lavoro, "main", sorgente, "main");
    if (copiatura == nullptr)
        return sqlite3_errcode(lavoro);
    const int passo = sqlite3_backup_step(copiatura, -1);
    const int fine = sqlite3_backup_finish(copiatura);
    return passo != SQLITE_DONE ? passo : fine;
}

void CopiaRiserva(Connessione& connessione, const QString& riserva) {
    const QString& percorso = connessione.Percorso();
    sqlite3_file* file = FileDelMotore(connessione.Handle(), percorso);
    sqlite3_int64 dimensione = 0;
    if (const int rc = file->pMethods->xFileSize(file, &dimensione); rc != SQLITE_OK)
        LetturaFallita(rc, percorso);
    ScritturaFile copia(riserva);
    constexpr int Blocco = 1 << 20;
    QByteArray blocco(Blocco, Qt::Uninitialized);
    for (sqlite3_int64 letti = 0; letti < dimensione;) {
        const int quanti = static_cast<int>(std::min<sqlite3_int64>(Blocco, dimensione - letti));
        if (const int rc = file->pMethods->xRead(file, blocco.data(), quanti, letti);
            rc != SQLITE_OK)
            LetturaFallita(rc, percorso);
        copia.scrivi(QByteArrayView(blocco.constData(), quanti));
        letti += quanti;
    }
    copia.completa();
    // The backup is open to the same people as the job (a first backup has no rights to keep).
    CopiaPermessi(percorso, copia.temporaneo());
    copia.conferma();
}

// The job's cache during the write, in KiB. Holding every new page of the job in memory until
// the commit costs more in allocations than it saves: the pages go into the job's file as the
// cache fills, each batch only once the journal that can undo it is on the disk, so the write
// stays whole or nothing.
constexpr qint64 CacheScritturaKiB = 16 * 1024;

void Riscrivi(Connessione& connessione, sqlite3* sorgente) {
    sqlite3* lavoro = connessione.Handle();
    int rc = SQLITE_OK;
    {
        const PragmaTemporaneo cache(lavoro, "cache_size", -CacheScritturaKiB);
        const PragmaTemporaneo soglia(lavoro, "cache_spill", 1);
        rc = CopiaPagineNelLavoro(lavoro, sorgente);
    }
    if (rc != SQLITE_OK) {
        // A full or failing disk, or a job that may only be read, is the job's; any other
        // failure the source's (held by a writer past the wait, unreadable).
        const int primario = rc & 0xff;
        const bool lavoroInCausa =
            primario == SQLITE_FULL || primario == SQLITE_IOERR || primario == SQLITE_READONLY;
        LanciaErroreSqlite(nullptr, rc,
                           lavoroInCausa
                               ? connessione.Percorso()
                               : QString::fromUtf8(sqlite3_db_filename(sorgente, "main")));
    }
    // A source that an earlier version kept in the write-ahead log hands its header to the job:
    // the job is brought back to the rollback journal while the lock is still held.
    if (sqlite3_exec(lavoro, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr) != SQLITE_OK)
        LanciaErroreSqlite(lavoro, sqlite3_errcode(lavoro), connessione.Percorso());
}

void RiscriviDaFile(Connessione& connessione, const QString& nuovo) {
    Connessione sorgente(nuovo);
    Riscrivi(connessione, sorgente.Handle());
    sorgente.Chiudi();
}

void EseguiSu(sqlite3* db, const QByteArray& sql, const QString& percorso) {
    if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        LanciaErroreSqlite(db, sqlite3_errcode(db), percorso);
}

// The copy takes every page of the source, its header too: the source is given the job's own
// identifier first, once it has no name. Without a journal of its own: nothing of it is kept,
// and the engine writes a file whose name has gone only without one.
void RiscriviDaMarcato(Connessione& connessione, const QString& nuovo,
                       const std::optional<IdentitaFile>& proprio,
                       const std::function<void()>& togliNome) {
    qint64 identificativo = 0;
    {
        Istruzione lettura = connessione.PreparaUnica(QStringLiteral("PRAGMA application_id"));
        if (lettura.Passo())
            identificativo = lettura.Intero(0);
    }
    Connessione sorgente(nuovo);
    // The engine read the file by its name, which another account may have given to a file of
    // its own since the program checked it: what is written into the job comes only from the
    // file the engine holds, and that must be the program's own.
    if (!proprio || FileApertoDalMotore(nuovo) != proprio)
        throw ErroreDb(ErroreDb::DatabaseEsistente, nuovo);
    EseguiSu(sorgente.Handle(), "PRAGMA journal_mode=OFF", nuovo);
    togliNome();
    EseguiSu(sorgente.Handle(), "PRAGMA application_id = " + QByteArray::number(identificativo),
             nuovo);
    Riscrivi(connessione, sorgente.Handle());
    sorgente.Chiudi();
}

} // namespace

void CopiaRiservaLavoro(const EsclusivaLavoro& esclusiva, const QString& riserva) {
    CopiaRiserva(esclusiva.connessione(), riserva);
}

void CopiaRiservaLavoro(const Database& lavoro, const QString& riserva) {
    CopiaRiserva(EsclusivaLavoro::ConnessioneCeduta(lavoro), riserva);
}

void RiscriviLavoroDa(const EsclusivaLavoro& esclusiva, sqlite3* sorgente) {
    Riscrivi(esclusiva.connessione(), sorgente);
}

void RiscriviLavoro(const EsclusivaLavoro& esclusiva, const QString& nuovo) {
    RiscriviDaFile(esclusiva.connessione(), nuovo);
}

void RiscriviLavoro(const Database& lavoro, const QString& nuovo) {
    RiscriviDaFile(EsclusivaLavoro::ConnessioneCeduta(lavoro), nuovo);
}

void RiscriviLavoroDaMarcato(const Database& lavoro, const QString& nuovo,
                             const std::optional<IdentitaFile>& proprio,
                             const std::function<void()>& togliNome) {
    RiscriviDaMarcato(EsclusivaLavoro::ConnessioneCeduta(lavoro), nuovo, proprio, togliNome);
}

void CompattaLavoro(const EsclusivaLavoro& esclusiva, const QString& riserva) {
    const CartellaComando cartella;
    const QString compatto = cartella.file(QStringLiteral("compatto.mdb"));
    CompactDatabase(esclusiva, compatto);
    CopiaRiservaLavoro(esclusiva, riserva);
    RiscriviLavoro(esclusiva, compatto);
}

// The engine must open the job for its write, which the repair needs anyway: a file it cannot
// open at all is refused as no database, never put in place by a rename.
std::vector<RighePerse> RiparaLavoro(const EsclusivaLavoro& esclusiva, const QString& riserva) {
    const CartellaComando cartella;
    const QString riparato = cartella.file(QStringLiteral("riparato.mdb"));
    std::vector<RighePerse> perse = RepairDatabase(esclusiva, riparato);
    CopiaRiservaLavoro(esclusiva, riserva);
    RiscriviLavoro(esclusiva, riparato);
    return perse;
}

} // namespace gravo::db
