#include "app/core/gestione_lavoro.h"

#include "app/core/cursore_attesa.h"
#include "app/core/duplicazione_interrotta.h"
#include "app/core/elenco_recenti.h"
#include "app/core/file_lavoro.h"
#include "app/core/finestra_lavoro.h"
#include "app/core/messaggio_stato.h"
#include "app/core/scegli_file.h"
#include "app/core/stato_programma.h"
#include "platform/db/connessione.h"
#include "platform/db/db_engine.h"
#include "platform/db/giornale_lavoro.h"
#include "platform/db/piu_nomi.h"
#include "platform/db/ripresa_file.h"
#include "platform/db/scarto_conversione.h"
#include "platform/db/transazione.h"
#include "platform/errore.h"
#include "platform/file/eliminazione_file.h"
#include "platform/file/file_blocco.h"
#include "platform/file/proprietario_file.h"
#include "platform/file/temporanei_file.h"
#include "platform/interazione/interazione.h"
#include "platform/percorso.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace gravo {

namespace {

const QString TabellaIdentificazione = QStringLiteral("Gravo");

// A file that is no job: no database, or one without the job's tables. Any other failure (a
// full disk, a file in use, a folder or a journal in the way) is said with its own cause.
bool NonUnLavoro(const Errore& errore) {
    switch (errore.numero()) {
    case db::ErroreDb::FileNonTrovato:
    case db::ErroreDb::FormatoNonRiconosciuto:
    case db::ErroreDb::DatabaseDanneggiato:
    case db::ErroreDb::TabellaNonTrovata:
        return true;
    default:
        return false;
    }
}

} // namespace

QString TestoLavoroNonCorretto(const QString& percorso) {
    return QStringLiteral("DATABASE \"") + percorso + QStringLiteral("\" NON CORRETTO");
}

QString TestoLavoroRecenteMancante(const QString& percorso) {
    return QStringLiteral("Il lavoro \"") + percorso +
           QStringLiteral("\" non esiste più: è stato spostato o eliminato. Viene tolto "
                          "dall'elenco dei lavori recenti.");
}

QString TestoNuovoLavoroEsistente(const QString& percorso) {
    return QStringLiteral("Il file \"") + percorso +
           QStringLiteral("\" esiste già: il nuovo lavoro non può sostituirlo. Indicare un "
                          "altro nome.");
}

QString TestoLavoroApertoAltrove(const QString& percorso) {
    return QStringLiteral("Il lavoro \"") + percorso +
           QStringLiteral("\" è aperto anche in un'altra copia del programma. Viene aperto anche "
                          "qui, ma finché resta aperto nell'altra copia non può essere eliminato, "
                          "compattato, riparato né sostituito.");
}

QString TestoDomandaGuardiaNonRiuscita(const QString& percorso, const QString& blocco, int errore) {
    return QStringLiteral("Il lavoro \"") + percorso +
           QStringLiteral("\" è stato aperto, ma il sistema ha rifiutato l'interrogazione del "
                          "blocco del file \"") +
           QDir::toNativeSeparators(blocco) + QStringLiteral("\" (") + MotivoSistema(errore) +
           QStringLiteral("): non si può sapere se è aperto anche in un'altra copia del "
                          "programma. Se si ripete, chiedere a chi gestisce il disco o la "
                          "cartella di rete.");
}

QString TestoLavoroSolaLettura(const QString& percorso) {
    return QStringLiteral("Questo utente può solo leggere il lavoro \"") + percorso +
           QStringLiteral("\": i permessi del file non gli consentono di scrivervi (oppure il "
                          "disco è di sola lettura). Il lavoro viene aperto per la consultazione, "
                          "ma importazioni, modifiche e salvataggi saranno rifiutati. Per "
                          "lavorarvi, chiedere al proprietario del file o a chi gestisce la "
                          "cartella di concedere la scrittura a questo utente.");
}

QString TestoLavoroInUsoAltrove(const QString& percorso, const QString& azione) {
    return QStringLiteral("Il lavoro \"") + percorso +
           QStringLiteral("\" è aperto in un'altra copia del programma: non può essere ") + azione +
           QStringLiteral(" finché vi resta aperto. Chiuderlo nell'altra copia e riprovare.");
}

QString TestoArchivioAperto(const QString& percorso, const QString& azione) {
    return QStringLiteral("Il file \"") + percorso +
           QStringLiteral("\" è l'archivio del programma, che resta aperto finché il programma "
                          "è in funzione: non può essere ") +
           azione + QStringLiteral(".");
}

QString TestoLavoroInManutenzione(const QString& percorso) {
    return QStringLiteral("Il lavoro \"") + percorso +
           QStringLiteral("\" non può essere aperto ora: un'altra copia del programma lo sta "
                          "eliminando, compattando, riparando o sostituendo. Riprovare tra "
                          "qualche istante.");
}

QString TestoLavoroSenzaGuardia(const QString& percorso) {
    return QStringLiteral("Il lavoro \"") + percorso +
           QStringLiteral("\" si trova su un disco che non gestisce i blocchi dei file (ad "
                          "esempio una cartella di rete senza il servizio dei blocchi): il "
                          "programma non "
                          "può sapere se è aperto anche in un'altra copia. Lo si usa come "
                          "sempre, ma non va eliminato, compattato, riparato né sostituito "
                          "mentre un'altra copia lo tiene aperto.");
}

namespace {

// The guard's lock file, as the messages name it.
QString FileGuardiaDescritto(const QString& blocco) {
    return QStringLiteral("file \"") + blocco +
           QStringLiteral("\" (con cui le copie del programma si dicono chi tiene aperto il "
                          "lavoro)");
}

} // namespace

QString TestoLavoroSenzaFileGuardia(const QString& percorso, bool discoPieno) {
    const QString blocco = BloccoFile::PercorsoBlocco(percorso);
    const QString conseguenza =
        QStringLiteral(": il programma non può sapere se il lavoro è aperto anche in un'altra "
                       "copia. Lo si usa come sempre, ma non va eliminato, compattato, riparato "
                       "né sostituito mentre un'altra copia lo tiene aperto.");
    if (!discoPieno)
        if (const std::optional<OstacoloBlocco> ostacolo =
                OstacoloFileBlocco(blocco, FileGuardiaDescritto(blocco), true))
            return QStringLiteral("Accanto al lavoro \"") + percorso + QStringLiteral("\", ") +
                   ostacolo->situazione + conseguenza + u' ' + ostacolo->rimedio;
    const QString situazione =
        discoPieno
            ? QStringLiteral("Disco pieno: accanto al lavoro \"") + percorso +
                  QStringLiteral("\" non c'è spazio per creare il file \"") + blocco +
                  QStringLiteral("\", con cui le copie del programma si dicono chi lo tiene "
                                 "aperto (il disco, o lo spazio concesso a questo utente, è "
                                 "esaurito)")
            : QStringLiteral("Accanto al lavoro \"") + percorso +
                  QStringLiteral("\" questo utente non può creare né aprire il file \"") + blocco +
                  QStringLiteral("\", con cui le copie del programma si dicono chi lo tiene "
                                 "aperto (permessi della cartella o del file)");
    return situazione + conseguenza;
}

QString TestoGuardiaRifiutata(const QString& percorso, int errore) {
    return QStringLiteral("Accanto al lavoro \"") + percorso +
           QStringLiteral("\" il sistema ha rifiutato il blocco del file \"") +
           BloccoFile::PercorsoBlocco(percorso) + QStringLiteral("\" (") + MotivoSistema(errore) +
           QStringLiteral("), con cui le copie del programma si dicono chi lo tiene aperto: il "
                          "programma non può sapere se il lavoro è aperto anche in un'altra "
                          "copia. Lo si usa come sempre, ma non va eliminato, compattato, "
                          "riparato né sostituito mentre un'altra copia lo tiene aperto. Se si "
                          "ripete, chiedere a chi gestisce il disco o la cartella di rete.");
}

QString TestoGuardiaNonDisponibile(const QString& percorso, const QString& azione,
                                   bool discoPieno) {
    const QString rifiuto =
        QStringLiteral("Il lavoro \"") + percorso + QStringLiteral("\" non può essere ") + azione;
    const QString blocco = BloccoFile::PercorsoBlocco(percorso);
    if (discoPieno)
        return rifiuto +
               QStringLiteral(": il disco è pieno (o lo spazio concesso a questo utente è "
                              "esaurito) e non si può creare il file \"") +
               blocco +
               QStringLiteral("\" con cui le copie del programma si dicono chi tiene aperto il "
                              "lavoro, e senza di esso non si può sapere se un'altra copia lo "
                              "tiene aperto. Nulla è stato cambiato: liberare spazio sul disco "
                              "e riprovare.");
    if (const std::optional<OstacoloBlocco> ostacolo =
            OstacoloFileBlocco(blocco, FileGuardiaDescritto(blocco), false))
        return rifiuto + QStringLiteral(": ") + ostacolo->situazione +
               QStringLiteral(", e senza di esso non si può sapere se un'altra copia lo tiene "
                              "aperto. Nulla è stato cambiato. ") +
               ostacolo->rimedio;
    return rifiuto +
           QStringLiteral(": questo utente non può creare né aprire per scrivervi il file \"") +
           blocco +
           QStringLiteral("\" con cui le copie del programma si dicono chi tiene aperto il "
                          "lavoro, e senza di esso non si può sapere se un'altra copia lo tiene "
                          "aperto. Controllare i permessi della cartella del lavoro e di quel "
                          "file.");
}

GestioneLavoro::GestioneLavoro(StatoProgramma& stato, ElencoRecenti& recenti,
                               Interazione& interazione, FinestraLavoro& finestra,
                               AgganciLavoro agganci)
    : stato_(stato), recenti_(recenti), interazione_(interazione), finestra_(finestra),
      agganci_(std::move(agganci)) {}

bool GestioneLavoro::VerificaLavoro(const QString& percorso) {
    try {
        db::Database database = db::OpenDatabase(percorso);
        database.OpenRecordset(TabellaIdentificazione, db::dbOpenTable).Close();
        database.Close();
        return true;
    } catch (const Errore& e) {
        interazione_.beep();
        interazione_.messaggio(NonUnLavoro(e) ? TestoLavoroNonCorretto(percorso) : e.descrizione());
        return false;
    }
}

void GestioneLavoro::ApriLavoro() {
    const QString percorso = ScegliFile(interazione_, QString::fromLatin1(TitoloApriLavoro),
                                        QString::fromLatin1(FiltroLavori), stato_.CartellaLavoro);
    if (!percorso.isEmpty())
        ApriScelto(percorso);
}

// The guard comes before the check: the check opens the database, which must not happen while
// another copy is replacing it.
void GestioneLavoro::ApriScelto(const QString& percorso) {
    BloccoFile guardia;
    if (!PrendiGuardia(percorso, guardia))
        return;
    SistemaGiornale(percorso, guardia);
    if (const QString errore = CompletaDuplicazioneInterrotta(percorso, &guardia);
        !errore.isEmpty())
        interazione_.messaggio(errore);
    ConvertiVersionePrecedente(percorso, guardia);
    if (VerificaLavoro(percorso))
        SostituisciLavoro(percorso, std::move(guardia));
}

// A journal beside the job is a write under way, in a copy of this program or in any other
// program that writes the job (another tool, a copy that could not take the guard), or one that
// a kill interrupted. The guard speaks only for the copies that hold it, so it never says that a
// journal is nobody's: the engine does. A live writer holds the engine's write lock
// (db::ScrittoreAttivo): its journal is left to it, and the job is read beside it. Otherwise the
// opening plays a write to undo back, taking over a journal this account may read but not write
// under the engine's own lock (db::GiornaleDaRiprendere), whoever else has the job open, and a
// journal left with nothing to undo goes (db::EliminaGiornaleInerte). Held alone, the copies that
// a killed take-over of the journal or of an earlier version's log left go (those a living
// take-over holds stay). What cannot be done here is said at the opening, naming it.
void GestioneLavoro::SistemaGiornale(const QString& percorso, BloccoFile& guardia) {
    const bool giornale = QFileInfo::exists(db::FileGiornale(percorso));
    if (!giornale && db::CopieDiRipresa(percorso).isEmpty())
        return;
    if (guardia.Preso() && guardia.Escludi() == BloccoFile::Esito::Preso) {
        db::RimuoviRipreseAbbandonate(percorso);
        guardia.Condividi();
    }
    if (giornale && !db::ScrittoreAttivo(percorso)) {
        try {
            db::OpenDatabase(percorso).Close(); // a write to undo is played back here
            db::EliminaGiornaleInerte(percorso);
        } catch (const Errore&) {
            // Said by the job check that follows.
        }
    }
}

// A job that an earlier version kept in the write-ahead log is converted here while the guard
// is held alone: the engine may then keep the log's index in its own memory, as a share that
// cannot map files as shared memory needs. What cannot be done here is said at the opening.
void GestioneLavoro::ConvertiVersionePrecedente(const QString& percorso, BloccoFile& guardia) {
    if (!guardia.Preso() || !db::DaConvertire(percorso) ||
        guardia.Escludi() != BloccoFile::Esito::Preso)
        return;
    try {
        db::Connessione::ConvertiDaSola(percorso);
    } catch (const Errore&) {
        // Said by the job check that follows.
    }
    guardia.Condividi();
}

void GestioneLavoro::LeggiRecent(int indiceMenu) {
    const int posto = indiceMenu - 11;
    Q_ASSERT(posto >= 0 && posto < ElencoRecenti::Posti);
    const QString percorso = recenti_.percorso(posto);
    if (percorso.isEmpty())
        return;
    if (!QFileInfo::exists(percorso)) {
        interazione_.messaggio(TestoLavoroRecenteMancante(percorso));
        recenti_.Togli(posto);
        finestra_.MostraRecenti();
        return;
    }
    ApriScelto(percorso);
}

// The open job closes first, its windows first of all; should the chosen database not open
// after all, no job is open.
void GestioneLavoro::SostituisciLavoro(const QString& percorso, BloccoFile guardia) {
    if (!ChiudiLavoro())
        return;
    AttivaLavoro(db::OpenDatabase(percorso), percorso, true, std::move(guardia));
}

BloccoFile GuardiaCondivisa(const QString& percorso, Interazione& interazione,
                            std::chrono::milliseconds attesa) {
    BloccoFile guardia(percorso, BloccoFile::Modo::Condiviso);
    if (guardia.esito() != BloccoFile::Esito::Occupato)
        return guardia;
    // Another copy holds it alone: its work usually ends within moments.
    CursoreAttesa(interazione);
    guardia = BloccoFile(percorso, BloccoFile::Modo::Condiviso, attesa);
    CursoreNormale(interazione);
    return guardia;
}

bool GestioneLavoro::PrendiGuardia(const QString& percorso, BloccoFile& guardia) {
    guardia = GuardiaCondivisa(percorso, interazione_, attesaGuardia_);
    if (guardia.esito() != BloccoFile::Esito::Occupato)
        return true;
    interazione_.messaggio(TestoLavoroInManutenzione(percorso));
    return false;
}

void GestioneLavoro::SegnalaSenzaGuardia(const BloccoFile& guardia, const QString& percorso) {
    const BloccoFile::Esito esito = guardia.esito();
    if (esito != BloccoFile::Esito::SenzaBlocchi && esito != BloccoFile::Esito::NonDisponibile)
        return;
    const QString blocco = BloccoFile::PercorsoBlocco(percorso);
    if (senzaGuardia_.contains(blocco))
        return;
    senzaGuardia_.append(blocco);
    // A lock call that failed on a lock file that was there is no matter of rights or room.
    interazione_.messaggio(esito == BloccoFile::Esito::SenzaBlocchi
                               ? TestoLavoroSenzaGuardia(percorso)
                           : guardia.erroreBlocco() != 0
                               ? TestoGuardiaRifiutata(percorso, guardia.erroreBlocco())
                               : TestoLavoroSenzaFileGuardia(percorso, guardia.DiscoPieno()));
}

bool GestioneLavoro::ChiudiLavoro() {
    if (!finestra_.ChiudiFinestreLavoro())
        return false;
    ChiudiDatabase();
    stato_.PercorsoLavoro.clear();
    finestra_.MostraLavoro(QString());
    // What the status bar said of the closed job ("23 letture importate") is no longer true.
    MessaggioStato(interazione_, QString(), false);
    return true;
}

void GestioneLavoro::ChiudiDatabase() {
    if (stato_.DbLavoro)
        stato_.DbLavoro->Close();
    stato_.DbLavoro.reset();
    stato_.PresaLavoro.Rilascia();
}

void GestioneLavoro::ChiudiAllaFine() {
    ChiudiDatabase();
    stato_.PercorsoLavoro.clear();
}

void GestioneLavoro::AttivaLavoro(db::Database database, const QString& percorso,
                                  bool controllaFormato, BloccoFile guardia) {
    stato_.DbLavoro = std::move(database);
    stato_.PercorsoLavoro = percorso;
    stato_.PresaLavoro = std::move(guardia);
    finestra_.MostraLavoro(percorso);
    // A job open in another copy opens here too, as the database engine allows; the user is
    // told, since neither copy may then delete or replace it. Asked now, not when the guard
    // was taken: the guard that this state held on the same job before has gone since.
    if (stato_.PresaLavoro.AltriUtenti())
        interazione_.messaggio(TestoLavoroApertoAltrove(percorso));
    else if (const int errore = stato_.PresaLavoro.erroreDomanda())
        interazione_.messaggio(
            TestoDomandaGuardiaNonRiuscita(percorso, BloccoFile::PercorsoBlocco(percorso), errore));
    // Said at each opening, before any command can fail for it. A job file with a second name
    // is opened for reading only (db/piu_nomi.h). A folder that takes no journal
    // from this account, or a journal of another account's that this one may not write, refuses
    // every write, although the job itself is writable; while another copy has the job, the
    // journal may be that copy's write under way.
    if (stato_.DbLavoro->SolaLettura() && db::FileConPiuNomi(percorso)) {
        interazione_.messaggio(db::TestoLavoroConPiuNomi(percorso));
    } else if (stato_.DbLavoro->SolaLettura() && db::GiornaleEstraneo(percorso) &&
               FileScrivibile(percorso)) {
        interazione_.messaggio(db::TestoGiornaleEstraneo(percorso));
    } else if (stato_.DbLavoro->SolaLettura()) {
        interazione_.messaggio(TestoLavoroSolaLettura(percorso));
    } else if (db::CartellaSenzaGiornale(percorso)) {
        interazione_.messaggio(db::TestoCartellaSenzaGiornale(percorso));
    } else if (!stato_.PresaLavoro.AltriUtenti()) {
        if (const std::optional<db::FileAltrui> giornale = db::GiornaleDiIntralcio(percorso))
            interazione_.messaggio(db::TestoGiornaleAltrui(percorso, *giornale));
    }
    SegnalaSenzaGuardia(stato_.PresaLavoro, percorso);
    stato_.CartellaLavoro = QDir::toNativeSeparators(QFileInfo(percorso).absolutePath());
    // What a killed rebuild of this account's left beside the job goes at its next opening,
    // not only at its next rebuild.
    db::RimuoviScartiAbbandonati(percorso);
    if (controllaFormato) {
        finestra_.EseguiEventi();
        if (agganci_.ControllaVersione)
            agganci_.ControllaVersione();
        // A rebuild that failed so badly that the old job could not be opened again leaves no
        // job open: there is nothing to show or to list.
        if (stato_.PercorsoLavoro.isEmpty()) {
            finestra_.MostraLavoro(QString());
            return;
        }
    }
    AggiornaRecent();
}

void GestioneLavoro::RiattivaLavoro(db::Database database, const QString& percorso,
                                    BloccoFile guardia) {
    stato_.DbLavoro = std::move(database);
    stato_.PercorsoLavoro = percorso;
    stato_.PresaLavoro = std::move(guardia);
    stato_.CartellaLavoro = QDir::toNativeSeparators(QFileInfo(percorso).absolutePath());
    finestra_.MostraLavoro(percorso);
    AggiornaRecent();
}

void GestioneLavoro::AggiornaRecent() {
    finestra_.EseguiEventi();
    recenti_.AggiornaRecent(stato_.PercorsoLavoro);
    finestra_.MostraRecenti();
    finestra_.EseguiEventi();
}

bool GestioneLavoro::RichiediLavoro() {
    if (stato_.PercorsoLavoro.isEmpty())
        ApriLavoro();
    if (stato_.PercorsoLavoro.isEmpty())
        return false;
    stato_.NomeLavoro = NomeBaseLavoro(stato_.PercorsoLavoro);
    return true;
}

bool GestioneLavoro::LavoroAperto(const QString& percorso) const {
    return !stato_.PercorsoLavoro.isEmpty() && StessoPercorso(percorso, stato_.PercorsoLavoro);
}

bool GestioneLavoro::ApertoAltrove(const QString& percorso) {
    if (LavoroAperto(percorso) && stato_.PresaLavoro.Preso())
        return stato_.PresaLavoro.AltriUtenti();
    return BloccoFile::Tenuto(percorso);
}

// The database with the tables of a job; a file that this command made and could not finish
// is removed, so no half-built job is left behind. The tables are made in one transaction,
// which writes the file to disk once rather than once per table.
db::Database GestioneLavoro::CreaLavoro(const QString& percorso) {
    db::Database database = db::CreateDatabase(percorso);
    try {
        db::Transazione transazione(database);
        agganci_.CreaTabelleBase(database);
        transazione.Commit();
        return database;
    } catch (...) {
        database.Close();
        EliminaFileNormale(percorso);
        EliminaFileNormale(db::FileGiornale(percorso));
        throw;
    }
}

bool GestioneLavoro::NuovoLavoro() {
    Q_ASSERT(PuoCreareLavori());
    QString percorso = ScegliFile(interazione_, QString::fromLatin1(TitoloNuovoLavoro),
                                  QString::fromLatin1(FiltroLavori), stato_.CartellaLavoro);
    if (percorso.isEmpty())
        return false;
    percorso = ConEstensioneLavoro(percorso);
    if (QFileInfo::exists(percorso) || QFileInfo(percorso).isSymLink()) {
        interazione_.messaggio(TestoNuovoLavoroEsistente(percorso));
        return false;
    }
    BloccoFile guardia;
    if (!PrendiGuardia(percorso, guardia) || !ChiudiLavoro())
        return false;
    CursoreAttesa(interazione_);
    MessaggioStato(interazione_, QStringLiteral("Creazione nuovo lavoro ") + percorso, true);
    AttivaLavoro(CreaLavoro(percorso), percorso, false, std::move(guardia));
    // The job is made: the general data wait for the user, not for the program.
    MessaggioStato(interazione_, QString(), false);
    CursoreNormale(interazione_);
    stato_.ValoreScambio = QStringLiteral("Parametri");
    if (agganci_.MostraDatiGenerali)
        agganci_.MostraDatiGenerali();
    stato_.ValoreScambio.clear();
    return true;
}

} // namespace gravo
