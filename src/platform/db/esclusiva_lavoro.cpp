#include "platform/db/esclusiva_lavoro.h"

#include "platform/db/connessione.h"
#include "platform/db/db_engine.h"
#include "platform/db/errore_db.h"
#include "platform/db/giornale_lavoro.h"
#include "platform/db/istruzione.h"
#include "platform/file/temporanei_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <mutex>
#include <utility>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace gravo::db {

namespace {

QString Nativo(const QString& percorso) {
    return QDir::toNativeSeparators(percorso);
}

#ifndef Q_OS_WIN

// The engine tells a lock refused because someone holds it apart from a lock call that failed
// for another reason only where that reason is not ENOLCK, which it takes as a conflict (a
// network share's lock service that is busy). The engine's lock calls are seen here, as it
// makes them, and the last failure of this thread kept, so that the refusal can say which it
// was.
using Fcntl = int (*)(int, int, ...);
std::atomic<Fcntl> FcntlSotto{nullptr};
thread_local int erroreBlocco = 0;

bool ChiamataDiBlocco(int comando) {
    return comando == F_SETLK || comando == F_SETLKW || comando == F_GETLK
#ifdef F_OFD_SETLK
           || comando == F_OFD_SETLK || comando == F_OFD_SETLKW || comando == F_OFD_GETLK
#endif
        ;
}

// The engine hands every fcntl call a pointer or a small number; both travel as a pointer, as
// the C library's own fcntl reads them.
int FcntlOsservata(int fd, int comando, ...) {
    va_list argomenti;
    va_start(argomenti, comando);
    void* argomento = va_arg(argomenti, void*);
    va_end(argomenti);
    const int esito = FcntlSotto.load()(fd, comando, argomento);
    if (esito == -1 && ChiamataDiBlocco(comando))
        erroreBlocco = errno;
    return esito;
}

void OsservaBlocchi() {
    static std::once_flag fatto;
    std::call_once(fatto, [] {
        sqlite3_vfs* vfs = sqlite3_vfs_find("unix");
        if (vfs == nullptr || vfs->iVersion < 3 || vfs->xSetSystemCall == nullptr)
            return;
        const sqlite3_syscall_ptr sotto = vfs->xGetSystemCall(vfs, "fcntl");
        if (sotto == nullptr)
            return;
        FcntlSotto.store(reinterpret_cast<Fcntl>(sotto));
        vfs->xSetSystemCall(vfs, "fcntl", reinterpret_cast<sqlite3_syscall_ptr>(&FcntlOsservata));
    });
}

// A lock refused because another process holds the bytes, or a call interrupted: anything else
// is the system's failure.
bool Conflitto(int codice) {
    return codice == 0 || codice == EAGAIN || codice == EWOULDBLOCK || codice == EACCES ||
           codice == EINTR;
}

#else

thread_local int erroreBlocco = 0;
void OsservaBlocchi() {}
bool Conflitto(int) {
    return true;
}

#endif

// Whether another process holds the engine's write lock (its reserved byte) on the file of the
// connection, asked through the engine's own descriptor, which must not be closed meanwhile.
bool RiservatoAltrove(sqlite3* db) {
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK ||
        file == nullptr || file->pMethods == nullptr)
        return true;
    int riservato = 0;
    return file->pMethods->xCheckReservedLock(file, &riservato) != SQLITE_OK || riservato != 0;
}

int Esegui(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// Whether the connection reads the job in an earlier version's log: its opening converts such a
// job unless another program has it open meanwhile, and leaves it so.
bool NelLog(sqlite3* db) {
    sqlite3_stmt* modo = nullptr;
    bool log = false;
    if (sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &modo, nullptr) == SQLITE_OK &&
        sqlite3_step(modo) == SQLITE_ROW) {
        const auto* testo = reinterpret_cast<const char*>(sqlite3_column_text(modo, 0));
        log = testo != nullptr && std::strcmp(testo, "wal") == 0;
    }
    sqlite3_finalize(modo);
    return log;
}

} // namespace

void AzzeraBloccoFallito() {
    OsservaBlocchi();
    erroreBlocco = 0;
}

int BloccoFallito() {
    return Conflitto(erroreBlocco) ? 0 : erroreBlocco;
}

QString TestoLavoroInUsoAltroProgramma(const QString& percorso, const QString& azione) {
    return QStringLiteral("Il lavoro \"%1\" non può essere %2 ora: un altro programma, o un'altra "
                          "copia di questo, lo sta leggendo o scrivendo. Nulla è stato cambiato. "
                          "Riprovare quando avrà finito.")
        .arg(Nativo(percorso), azione);
}

QString TestoBloccoNonRiuscito(const QString& percorso, const QString& azione, const QString& file,
                               int errore) {
    return QStringLiteral("Il lavoro \"%1\" non può essere %2: il sistema ha rifiutato il blocco "
                          "del file \"%3\" (%4), senza il quale un altro programma potrebbe "
                          "leggere o scrivere il lavoro nel frattempo. Nulla è stato cambiato. "
                          "Riprovare; se si ripete, chiedere a chi gestisce il disco o la "
                          "cartella di rete.")
        .arg(Nativo(percorso), azione, Nativo(file), MotivoSistema(errore));
}

EsclusivaLavoro::EsclusivaLavoro(const QString& percorso) : percorso_(percorso) {
    if (!QFileInfo(percorso).isFile())
        return;
    // A file that is no database is said as the engine's opening says it, before it is opened.
    VerifyDatabase(percorso);
    OsservaBlocchi();
    const auto rifiuta = [this](int codice) {
        errore_ = codice;
        esito_ = Conflitto(codice) ? Esito::Occupata : Esito::Guasto;
        if (connessione_)
            connessione_->Chiudi();
        connessione_.reset();
    };
    // The opening reads the job, and plays back the journal of a killed writer under the
    // engine's lock.
    erroreBlocco = 0;
    try {
        connessione_ = std::make_shared<Connessione>(percorso);
    } catch (const ErroreDb& e) {
        if (e.numero() == ErroreDb::Bloccato || !Conflitto(erroreBlocco)) {
            rifiuta(erroreBlocco);
            return;
        }
        throw;
    }
    sqlite3* db = connessione_->Handle();
    // In the log another program's connection reads on beside any lock of the engine's taken
    // here, and the command's scratch files would be refused as in use: the job is refused as
    // that program's, before anything is done.
    if (NelLog(db)) {
        rifiuta(0);
        return;
    }
    erroreBlocco = 0;
    if (connessione_->SolaLettura()) {
        // Held for reading from the first read on; a writer that holds the write lock is
        // refused, one that comes later cannot commit.
        if (Esegui(db, "PRAGMA locking_mode=EXCLUSIVE") != SQLITE_OK ||
            Esegui(db, "BEGIN; SELECT count(*) FROM sqlite_schema; COMMIT") != SQLITE_OK ||
            RiservatoAltrove(db)) {
            rifiuta(erroreBlocco);
            return;
        }
    } else {
        // Taken in the usual mode, which plays back and removes a journal left meanwhile, then
        // kept: in the exclusive mode the engine lets go of nothing at the commit.
        const int rc = Esegui(db, "BEGIN EXCLUSIVE");
        if (rc != SQLITE_OK) {
            const int primario = rc & 0xff;
            if (primario == SQLITE_BUSY || primario == SQLITE_LOCKED || !Conflitto(erroreBlocco)) {
                rifiuta(erroreBlocco);
                return;
            }
            connessione_->Chiudi();
            connessione_.reset();
            LanciaErroreSqlite(nullptr, rc, percorso);
        }
        Esegui(db, "PRAGMA locking_mode=EXCLUSIVE");
        if (Esegui(db, "COMMIT") != SQLITE_OK) {
            rifiuta(erroreBlocco);
            return;
        }
        // As the opening does: another account's journal that this one may not write holds
        // nothing now, and would refuse the command's own write.
        TogliGiornaleNonScrivibile(percorso);
    }
    esito_ = Esito::Presa;
}

EsclusivaLavoro::~EsclusivaLavoro() {
    Rilascia();
}

EsclusivaLavoro::EsclusivaLavoro(EsclusivaLavoro&& altra) noexcept
    : percorso_(std::move(altra.percorso_)), connessione_(std::move(altra.connessione_)),
      esito_(std::exchange(altra.esito_, Esito::Assente)), errore_(altra.errore_) {}

EsclusivaLavoro& EsclusivaLavoro::operator=(EsclusivaLavoro&& altra) noexcept {
    if (this != &altra) {
        Rilascia();
        percorso_ = std::move(altra.percorso_);
        connessione_ = std::move(altra.connessione_);
        esito_ = std::exchange(altra.esito_, Esito::Assente);
        errore_ = altra.errore_;
    }
    return *this;
}

QString EsclusivaLavoro::TestoRifiuto(const QString& azione) const {
    if (esito_ == Esito::Guasto)
        return TestoBloccoNonRiuscito(percorso_, azione, PercorsoDelMotore(percorso_), errore_);
    return TestoLavoroInUsoAltroProgramma(percorso_, azione);
}

Connessione& EsclusivaLavoro::connessione() const {
    if (!connessione_)
        throw ErroreDb(ErroreDb::OggettoNonValido);
    return *connessione_;
}

Database EsclusivaLavoro::CediDatabase() {
    if (!connessione_)
        throw ErroreDb(ErroreDb::OggettoNonValido);
    esito_ = Esito::Assente;
    return Database(std::move(connessione_), percorso_);
}

Connessione& EsclusivaLavoro::ConnessioneCeduta(const Database& lavoro) {
    return lavoro.Aperta();
}

void EsclusivaLavoro::Rilascia() {
    if (connessione_)
        connessione_->Chiudi();
    connessione_.reset();
    if (esito_ == Esito::Presa)
        esito_ = Esito::Assente;
}

QStringList TemporaneiAbbandonati(const QString& percorso) {
    QStringList trovati;
    for (const QString& file : Abbandonati(PercorsoDelMotore(percorso), percorso)) {
        trovati.append(file);
        if (QFileInfo::exists(FileGiornale(file)))
            trovati.append(FileGiornale(file));
    }
    return trovati;
}

void RimuoviTemporaneiAbbandonati(const QString& percorso) {
    RimuoviAbbandonati(PercorsoDelMotore(percorso), percorso);
}

} // namespace gravo::db
