// Opening, creating, compacting and repairing database files.
#include "platform/db/db_engine.h"

#include "platform/db/connessione.h"
#include "platform/db/errore_db.h"
#include "platform/db/esclusiva_lavoro.h"
#include "platform/db/giornale_lavoro.h"
#include "platform/db/pragma_temporaneo.h"
#include "platform/db/ricostruzione.h"
#include "platform/file/apertura_file.h"
#include "platform/file/scrittura_file.h"
#include "platform/file/temporanei_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <optional>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <unistd.h>
#endif

namespace gravo::db {

namespace {

// Every SQLite database file starts with these 16 bytes.
const QByteArray IntestazioneSqlite("SQLite format 3\0", 16);

// The header is read through a descriptor of the file's own, which must not be opened (nor, so,
// closed) while a connection of this process holds a lock on it: a file open here has passed
// this check already at its opening.
void VerificaFileDatabase(const QString& percorso) {
    const QFileInfo info(percorso);
    if (!info.exists())
        throw ErroreDb(ErroreDb::FileNonTrovato, percorso);
    if (info.isFile() && DatabaseApertoNelProcesso(percorso))
        return;
    // Opened without waiting: a FIFO, a device or a socket at the name is refused at once, in
    // words that name it and its owner.
    QFile file(percorso);
    if (!ApriFileNormale(file, QIODevice::ReadOnly, Collegamento::Segui)) {
        const int errore = errno;
        if (const QString voce = VoceNonApribile(percorso, Collegamento::Segui); !voce.isEmpty())
            throw ErroreDb::RifiutoDescritto(ErroreDb::FileNonApribile, voce);
        throw ErroreDb(ErroreDb::FileNonApribile, percorso, qt_error_string(errore));
    }
    if (file.read(IntestazioneSqlite.size()) != IntestazioneSqlite)
        throw ErroreDb(ErroreDb::FormatoNonRiconosciuto, percorso);
}

void RimuoviDatabase(const QString& percorso) {
    QFile::remove(percorso);
    QFile::remove(FileGiornale(percorso));
}

// A new empty file beside `accanto`, under a temporary name of the program's own
// (NomeTemporaneo) held while it lives, removed with its journal unless kept: what a killed
// maker left goes at the next write beside `accanto`, and nothing else there ever does.
class FileTemporaneo {
public:
    explicit FileTemporaneo(const QString& accanto) {
        RimuoviAbbandonati(accanto, accanto);
        QString motivo;
        percorso_ = CreaTemporaneoTrattenuto(accanto, trattenuto_, &motivo);
        if (percorso_.isEmpty())
            throw ErroreDb(ErroreDb::FileNonApribile, accanto, motivo);
    }
    ~FileTemporaneo() {
        if (!tenuto_)
            RimuoviDatabase(percorso_);
    }
    FileTemporaneo(const FileTemporaneo&) = delete;
    FileTemporaneo& operator=(const FileTemporaneo&) = delete;

    const QString& percorso() const { return percorso_; }
    void tieni() { tenuto_ = true; }

private:
    FileTrattenuto trattenuto_;
    QString percorso_;
    bool tenuto_ = false;
};

// Makes the empty file of a FileTemporaneo an empty database of the program's: the file is never
// removed and made again, which would let its name go to another writer, and the file go from
// under its hold.
void CreaNelFileVuoto(const QString& percorso) {
    Connessione nuova(percorso);
    nuova.AssicuraMetadati();
    nuova.Chiudi();
}

// Runs the writing of a new database under a temporary name: a full or failing disk names the
// file the user asked for, not the temporary one.
template <class Scrittura>
auto NominaDestinazione(const QString& destinazione, Scrittura scrittura) {
    try {
        return scrittura();
    } catch (const ErroreDb& e) {
        if (e.numero() != ErroreDb::DiscoPieno && e.numero() != ErroreDb::ErroreDisco)
            throw;
        throw ErroreDb(static_cast<ErroreDb::Numero>(e.numero()),
                       QDir::toNativeSeparators(destinazione), e.testoSqlite());
    }
}

// Copies the database into the empty file `copia`: the copy holds every table and index
// written anew, and SQLite's counter table with them. The copy takes the cache and the disk
// settings of `origine`'s connection: it holds in memory no more of its pages than the engine's
// usual cache (filling a cache as large as the job page by page costs more than the writes it
// saves), and a `provvisoria` copy, a scratch file that is read back at once and whose loss
// loses nothing, is written without waiting for the disk.
void CopiaCompatta(Connessione& origine, const QString& copia, bool provvisoria) {
    sqlite3* db = origine.Handle();
    const PragmaTemporaneo memoria(db, "cache_spill", 1);
    std::optional<PragmaTemporaneo> senzaAttesa;
    if (provvisoria)
        senzaAttesa.emplace(db, "synchronous", 0);
    Istruzione vacuum = origine.PreparaUnica(QStringLiteral("VACUUM INTO ?"));
    vacuum.Lega({copia});
    vacuum.Esegui();
}

// The check of a new database before it is used. A compact copy, which the engine wrote itself
// from the job in one read, gets the check of every page, record and b-tree (`rapida`), which
// reads it once; a repaired one, whose every row was inserted by the program, also has each index
// matched to its table.
enum class Verifica { Rapida, Completa };

void VerificaIntegrita(const QString& percorso, Verifica verifica = Verifica::Completa) {
    Connessione copia(percorso);
    Istruzione controllo =
        copia.PreparaUnica(verifica == Verifica::Rapida ? QStringLiteral("PRAGMA quick_check")
                                                        : QStringLiteral("PRAGMA integrity_check"));
    const QString esito = controllo.Passo() ? controllo.Testo(0) : QString();
    if (esito != QLatin1String("ok"))
        throw ErroreDb(ErroreDb::DatabaseDanneggiato, percorso, esito);
}

// The new database, whole, takes its name, only where nothing has taken it meanwhile; a file
// that another program made there is left as it is.
void RinominaAlPosto(FileTemporaneo& copia, const QString& destinazione) {
    const int errore = RinominaSenzaSostituire(copia.percorso(), destinazione);
    if (errore == EEXIST || errore == ENOTEMPTY)
        throw ErroreDb(ErroreDb::DatabaseEsistente, destinazione);
    if (errore != 0)
        throw ErroreDb(ErroreDb::FileNonApribile, destinazione, MotivoSistema(errore));
    copia.tieni();
}

// Copies every page of `origine` into the new database `copia`, in one read transaction of the
// source: every write committed before it, none after. The copy keeps no journal of its own
// (nothing of it exists to protect until it is whole) and reaches the disk at its commit.
void CopiaPagine(sqlite3* origine, const QString& copia) {
    sqlite3* destinazione = nullptr;
    const QByteArray nome = QFile::encodeName(copia);
    int rc = sqlite3_open_v2(nome.constData(), &destinazione,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(destinazione, "PRAGMA journal_mode=OFF", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_backup* copiatura = sqlite3_backup_init(destinazione, "main", origine, "main");
        if (copiatura == nullptr) {
            rc = sqlite3_errcode(destinazione);
        } else {
            const int passo = sqlite3_backup_step(copiatura, -1);
            rc = sqlite3_backup_finish(copiatura);
            if (passo != SQLITE_DONE && rc == SQLITE_OK)
                rc = passo;
        }
    }
    if (rc != SQLITE_OK) {
        sqlite3_close_v2(destinazione);
        // A full or failing disk is the copy's; any other failure the source's (held by a
        // writer past the wait, unreadable).
        const int primario = rc & 0xff;
        const bool copiaInCausa = primario == SQLITE_FULL || primario == SQLITE_IOERR;
        LanciaErroreSqlite(nullptr, rc,
                           copiaInCausa ? copia
                                        : QString::fromUtf8(sqlite3_db_filename(origine, "main")));
    }
    if (sqlite3_close(destinazione) != SQLITE_OK)
        throw ErroreDb(ErroreDb::ErroreDisco, copia);
}

} // namespace

Database OpenDatabase(const QString& percorso) {
    VerificaFileDatabase(percorso);
    return Database(std::make_shared<Connessione>(percorso), percorso);
}

Database CreateDatabase(const QString& percorso) {
    QFile file(percorso);
    if (QFileInfo::exists(percorso) || QFileInfo(percorso).isSymLink())
        throw ErroreDb(ErroreDb::DatabaseEsistente, percorso);
    // NewOnly: should the file appear meanwhile, it is not ours to overwrite.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        if (QFileInfo::exists(percorso))
            throw ErroreDb(ErroreDb::DatabaseEsistente, percorso);
        throw ErroreDb(ErroreDb::FileNonApribile, percorso, file.errorString());
    }
    // Held while the engine opens it by its name: another program that took the new file for
    // a dead one's and put its own at the name meanwhile keeps its file, which this one is not.
    // Where the system takes no such lock the file goes on unheld, as before.
    FileTrattenuto proprio;
    const bool tenuto = proprio.trattieniAperto(file.handle(), percorso);
    const bool preso = !tenuto && (errno == ENOENT || errno == EWOULDBLOCK);
    file.close();
    if (preso)
        throw ErroreDb(ErroreDb::DatabaseEsistente, percorso);
    try {
        auto connessione = std::make_shared<Connessione>(percorso);
        connessione->AssicuraMetadati();
        return Database(std::move(connessione), percorso);
    } catch (const ErroreDb&) {
        if (!tenuto || proprio.eAncora(percorso))
            RimuoviDatabase(percorso); // the file is the one just created
        throw;
    }
}

void CreaDatabaseIntero(const QString& percorso, const std::function<void(Database&)>& riempi) {
    if (QFileInfo::exists(percorso) || QFileInfo(percorso).isSymLink())
        throw ErroreDb(ErroreDb::DatabaseEsistente, percorso);
    FileTemporaneo nuovo(percorso);
    NominaDestinazione(percorso, [&] {
        CreaNelFileVuoto(nuovo.percorso());
        Database database = OpenDatabase(nuovo.percorso());
        riempi(database);
        database.Close();
    });
    RinominaAlPosto(nuovo, percorso);
}

void CompactDatabase(const QString& origine, const QString& destinazione) {
    VerificaFileDatabase(origine);
    if (QFileInfo::exists(destinazione))
        throw ErroreDb(ErroreDb::DatabaseEsistente, destinazione);
    FileTemporaneo copia(destinazione);
    NominaDestinazione(destinazione, [&] {
        Connessione sorgente(origine);
        CopiaCompatta(sorgente, copia.percorso(), false);
    });
    VerificaIntegrita(copia.percorso(), Verifica::Rapida);
    RinominaAlPosto(copia, destinazione);
}

void CompactDatabase(const EsclusivaLavoro& origine, const QString& destinazione) {
    if (QFileInfo::exists(destinazione))
        throw ErroreDb(ErroreDb::DatabaseEsistente, destinazione);
    FileTemporaneo copia(destinazione);
    NominaDestinazione(destinazione,
                       [&] { CopiaCompatta(origine.connessione(), copia.percorso(), true); });
    VerificaIntegrita(copia.percorso(), Verifica::Rapida);
    RinominaAlPosto(copia, destinazione);
}

void VerifyDatabase(const QString& percorso) {
    VerificaFileDatabase(percorso);
}

QByteArray ImmagineDatabaseMarcato(quint32 marchio) {
    sqlite3* memoria = nullptr;
    QByteArray immagine;
    if (sqlite3_open_v2(":memory:", &memoria, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        const QByteArray imposta = "PRAGMA application_id = " + QByteArray::number(marchio);
        sqlite3_int64 dimensione = 0;
        unsigned char* dati = nullptr;
        if (sqlite3_exec(memoria, imposta.constData(), nullptr, nullptr, nullptr) == SQLITE_OK)
            dati = sqlite3_serialize(memoria, "main", &dimensione, 0);
        if (dati != nullptr)
            immagine =
                QByteArray(reinterpret_cast<const char*>(dati), static_cast<qsizetype>(dimensione));
        sqlite3_free(dati);
    }
    sqlite3_close(memoria);
    if (!IntestazioneMarcata(immagine, marchio))
        throw ErroreDb(ErroreDb::ErroreDisco, QStringLiteral(":memory:"));
    return immagine;
}

bool IntestazioneMarcata(const QByteArray& intestazione, quint32 marchio) {
    // The identifier is the big-endian word at byte 68 of the header.
    constexpr qsizetype Posizione = 68;
    if (intestazione.size() < Posizione + 4 || !intestazione.startsWith(IntestazioneSqlite))
        return false;
    quint32 letto = 0;
    for (qsizetype i = Posizione; i < Posizione + 4; ++i)
        letto = (letto << 8) | static_cast<quint8>(intestazione[i]);
    return letto == marchio;
}

Database CompletaDatabaseNuovo(const QString& percorso, const std::function<bool()>& proprio) {
    if (!proprio())
        throw ErroreDb(ErroreDb::DatabaseEsistente, percorso);
    auto connessione = std::make_shared<Connessione>(percorso);
    if (!proprio())
        throw ErroreDb(ErroreDb::DatabaseEsistente, percorso);
    connessione->AssicuraMetadati();
    return Database(std::move(connessione), percorso);
}

void CopyDatabase(const QString& origine, const QString& destinazione) {
    VerificaFileDatabase(origine);
    if (QFileInfo::exists(destinazione))
        throw ErroreDb(ErroreDb::DatabaseEsistente, destinazione);
    FileTemporaneo copia(destinazione);
    NominaDestinazione(destinazione, [&] {
        Connessione sorgente(origine);
        CopiaPagine(sorgente.Handle(), copia.percorso());
        // A source left in an earlier version's log (another copy had it) gives the copy its
        // header: the copy, nobody's yet, is converted.
        if (InGiornaleWal(copia.percorso()))
            Connessione(copia.percorso()).Chiudi();
    });
    RinominaAlPosto(copia, destinazione);
}

namespace {

// The new database at `destinazione` rebuilt row by row from `sorgente`, which nobody else may
// write meanwhile.
std::vector<RighePerse> Ricostruisci(Connessione& sorgente, const QString& destinazione) {
    if (QFileInfo::exists(destinazione))
        throw ErroreDb(ErroreDb::DatabaseEsistente, destinazione);
    FileTemporaneo copia(destinazione);
    const std::vector<RighePerse> perse = NominaDestinazione(destinazione, [&] {
        CreaNelFileVuoto(copia.percorso());
        auto nuova = std::make_shared<Connessione>(copia.percorso());
        return RicostruisciRigaPerRiga(sorgente, nuova);
    });
    VerificaIntegrita(copia.percorso());
    RinominaAlPosto(copia, destinazione);
    return perse;
}

} // namespace

std::vector<RighePerse> RepairDatabase(const QString& origine, const QString& destinazione) {
    VerificaFileDatabase(origine);
    if (QFileInfo::exists(destinazione))
        throw ErroreDb(ErroreDb::DatabaseEsistente, destinazione);
    // A connection of this process would read the file while it is rebuilt; one of another
    // process is kept out by the engine's lock, held until the new file is whole.
    if (DatabaseApertoNelProcesso(origine))
        throw ErroreDb(ErroreDb::FileInUso, origine);
    EsclusivaLavoro esclusiva(origine);
    if (!esclusiva.Presa())
        throw ErroreDb(ErroreDb::FileInUso, origine);
    return Ricostruisci(esclusiva.connessione(), destinazione);
}

std::vector<RighePerse> RepairDatabase(const EsclusivaLavoro& origine,
                                       const QString& destinazione) {
    return Ricostruisci(origine.connessione(), destinazione);
}

} // namespace gravo::db
